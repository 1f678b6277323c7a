#pragma once
// The reflected description of a component type: its name, how to make one,
// and the fields and methods that scenes, delayed calls and scenarios reach
// by name. The core calls methods by name from it; engine/content fills it
// (see Describer in engine/content/Reflection.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

class Component;
class Object;
class Event;

enum class FieldKind { boolean, integer, number, string, vec3, object, component, templ, list, event };
const char* field_kind_name(FieldKind kind);

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::integer;
    FieldKind element = FieldKind::integer;  // for lists
    // For component references: the component of the right type on an object.
    std::function<Component*(Object&)> pick_component;
    std::string component_type;  // for messages
    std::function<Value(Component&)> get;
    std::function<bool(Component&, const Value&, std::string& error)> set;
    // For events: the event itself, which scene files bind to methods.
    std::function<Event*(Component&)> event;
    // Where the field lives in a component, and its C++ type: together they
    // find a field's reflected name from its member (see field_of).
    std::function<const void*(const Component&)> address;
    std::type_index value_type = typeid(void);
};

enum class ArgKind { none, boolean, integer, number, string, vec3 };
const char* arg_kind_name(ArgKind kind);

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    // The argument must already be of the method's kind (see coerce_argument).
    std::function<void(Component&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::uint8_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(const std::string& field_name) const;
    const MethodInfo* method(const std::string& method_name) const;
    // The field stored at `address` in `owner` with that C++ type, or nullptr.
    const FieldInfo* field_at(const Component& owner, const void* address, const std::type_index& type) const;
};

std::string type_display_name(const std::type_index& type);

}  // namespace engine
