#pragma once
// What one runtime owns besides its scene: the state of each module that
// outlives a frame (input, control settings, volume, platform hooks, the
// physics world, the log, the component types). Modules above the core keep
// theirs in a slot made on first use, so two runtimes in one process share
// nothing and the core knows none of their types.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct TypeInfo;

// Where the core finds the description of a component type (the content
// module's registry implements it).
class TypeLookup {
public:
    virtual ~TypeLookup() = default;
    virtual const TypeInfo* find(const std::type_index& type) const = 0;
};

class Services {
public:
    Services() = default;
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // This runtime's T, default-made on first use; the slots go in the
    // reverse order of their making.
    template <class T>
    T& get() {
        if (T* found = find<T>()) return *found;
        auto slot = std::make_unique<Holder<T>>();
        T& made = slot->value;
        slots_.emplace_back(std::type_index(typeid(T)), std::move(slot));
        return made;
    }
    template <class T>
    T* find() const {
        for (const auto& [type, slot] : slots_)
            if (type == typeid(T)) return &static_cast<Holder<T>*>(slot.get())->value;
        return nullptr;
    }

    LogSink& log() { return log_; }
    const TypeLookup* types() const { return types_; }
    void set_types(const TypeLookup* types) { types_ = types; }

private:
    struct Slot {
        virtual ~Slot() = default;
    };
    template <class T>
    struct Holder : Slot {
        T value{};
    };
    LogSink log_;
    const TypeLookup* types_ = nullptr;
    std::vector<std::pair<std::type_index, std::unique_ptr<Slot>>> slots_;
};

}  // namespace engine
