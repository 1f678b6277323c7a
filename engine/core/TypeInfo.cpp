/*
 * Looks up the fields and methods of a described component type, and puts kinds and types into
 * words for messages. The lookups walk the vectors in order and give the first match or nullptr. A
 * result points into its vector, so it lasts only while that vector stays unchanged.
 */
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>
#include <cstdlib>

namespace engine {

const char* field_kind_name(FieldKind kind) {
    switch (kind) {
        case FieldKind::boolean: return "boolean";
        case FieldKind::integer: return "integer";
        case FieldKind::number: return "number";
        case FieldKind::string: return "string";
        case FieldKind::vec3: return "vector";
        case FieldKind::object: return "object reference";
        case FieldKind::component: return "component reference";
        case FieldKind::templ: return "template reference";
        case FieldKind::list: return "list";
        case FieldKind::event: return "event";
    }
    return "?";
}

const char* arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "no argument";
        case ArgKind::boolean: return "a boolean";
        case ArgKind::integer: return "an integer";
        case ArgKind::number: return "a number";
        case ArgKind::string: return "a string";
        case ArgKind::vec3: return "a vector [x, y, z]";
    }
    return "?";
}

const FieldInfo* TypeInfo::field(const std::string& field_name) const {
    for (const auto& f : fields)
        if (f.name == field_name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(const std::string& method_name) const {
    for (const auto& m : methods)
        if (m.name == method_name) return &m;
    return nullptr;
}

// Compares the address each field's function gives for this very owner; a field described without
// such a function is passed over, not called.
const FieldInfo* TypeInfo::field_at(const Component& owner, const void* address, const std::type_index& type) const {
    // The type tells apart a field and the first member of a field stored at the same place.
    for (const auto& f : fields)
        if (f.value_type == type && f.address && f.address(owner) == address) return &f;
    return nullptr;
}

std::string type_display_name(const std::type_index& type) {
    int status = 0;
    // The demangled text is allocated with malloc, so it is copied and then freed here. On failure
    // the raw name serves instead, and freeing null does nothing.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces: messages name types as scenes do.
    const auto colon = name.rfind("::");
    // In "engine::Button" the last colons start at 6, so the name is taken from 8: "Button".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
