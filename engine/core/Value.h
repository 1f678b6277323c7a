#pragma once
// A reflected value: what a field holds or a method takes, in a form the
// scene loader, the scenario runner and delayed calls can all handle.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
struct Template;

struct ComponentValue {
    ObjectRef object;
    Component* component = nullptr;
    Component* get() const { return object ? component : nullptr; }
};

struct Value;
using ValueList = std::vector<Value>;

struct Value {
    std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec3, ObjectRef, ComponentValue,
                 std::shared_ptr<const Template>, ValueList>
        data;

    Value() = default;
    template <class T>
    Value(T v) : data(std::move(v)) {}

    bool is_empty() const { return std::holds_alternative<std::monostate>(data); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(data);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&data);
    }
    // A number of either kind, for comparisons.
    bool as_number(double& out) const;
    std::string describe() const;
};

}  // namespace engine
