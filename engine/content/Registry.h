#pragma once
// The component registry: every component type a scene may name, by name
// and by C++ type. Modules register their types from one function each, at
// start-up, not from static initialisers.
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Services.h"

namespace engine {

template <class T>
constexpr std::uint8_t hook_mask_of();

template <class T, class = void>
struct HasDescribe : std::false_type {};
template <class T>
struct HasDescribe<T, std::void_t<decltype(T::describe(std::declval<Describer<T>&>()))>> : std::true_type {};

class Runtime;

// The component types a runtime knows by name. Each module registers its
// own types into it (register_*_components), in layer order.
class Registry : public TypeLookup {
public:
    // The registry of a runtime (made on first use).
    static Registry& of(Runtime& runtime);

    // Registering the same name twice keeps the first registration.
    template <class T>
    const TypeInfo& add(const std::string& name) {
        if (const TypeInfo* existing = find(name)) return *existing;
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->hooks = hook_mask_of<T>();
        if constexpr (HasDescribe<T>::value) {
            Describer<T> d(*info);
            T::describe(d);
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(const std::type_index& type) const override;
    template <class T>
    const TypeInfo* find() const {
        return find(std::type_index(typeid(T)));
    }
    std::vector<std::string> names() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>> by_name_;
    std::map<std::type_index, const TypeInfo*> by_type_;
};

}  // namespace engine
