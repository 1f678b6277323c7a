#include "engine/content/Reflection.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Component.h"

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

const FieldInfo* TypeInfo::field_at(const Component& owner, const void* address, const std::type_index& type) const {
    // The type tells apart a field and the first member of a field stored at the same place.
    for (const auto& f : fields)
        if (f.value_type == type && f.address && f.address(owner) == address) return &f;
    return nullptr;
}

std::string type_display_name(const std::type_index& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // Drop namespaces: messages name types as scenes do.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
bool integral_value(const Value& in, std::int32_t& out) {
    if (auto* i = in.as<std::int32_t>()) {
        out = *i;
        return true;
    }
    if (auto* f = in.as<float>()) {
        if (std::isfinite(*f) && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
            out = static_cast<std::int32_t>(*f);
            return true;
        }
    }
    return false;
}
}  // namespace

bool FieldTraits<bool>::set(bool& v, const Value& in, std::string& error) {
    if (auto* b = in.as<bool>()) {
        v = *b;
        return true;
    }
    error = "expected true or false, got " + in.describe();
    return false;
}

bool FieldTraits<std::int32_t>::set(std::int32_t& v, const Value& in, std::string& error) {
    if (integral_value(in, v)) return true;
    error = "expected a 32-bit integer, got " + in.describe();
    return false;
}

bool FieldTraits<float>::set(float& v, const Value& in, std::string& error) {
    double d;
    if (in.as_number(d)) {
        v = static_cast<float>(d);
        return true;
    }
    error = "expected a number, got " + in.describe();
    return false;
}

bool FieldTraits<std::string>::set(std::string& v, const Value& in, std::string& error) {
    if (auto* s = in.as<std::string>()) {
        v = *s;
        return true;
    }
    error = "expected a string, got " + in.describe();
    return false;
}

bool FieldTraits<Vec3>::set(Vec3& v, const Value& in, std::string& error) {
    if (auto* p = in.as<Vec3>()) {
        v = *p;
        return true;
    }
    error = "expected a vector [x, y, z], got " + in.describe();
    return false;
}

bool FieldTraits<ObjectRef>::set(ObjectRef& v, const Value& in, std::string& error) {
    if (in.is_empty()) {
        v = ObjectRef();
        return true;
    }
    if (auto* r = in.as<ObjectRef>()) {
        v = *r;
        return true;
    }
    error = "expected an object reference, got " + in.describe();
    return false;
}

bool FieldTraits<TemplateRef>::set(TemplateRef& v, const Value& in, std::string& error) {
    if (in.is_empty()) {
        v = nullptr;
        return true;
    }
    if (auto* t = in.as<TemplateRef>()) {
        v = *t;
        return true;
    }
    error = "expected a template reference, got " + in.describe();
    return false;
}

bool coerce_argument(const Value& in, ArgKind kind, Value& out, std::string& error) {
    switch (kind) {
        case ArgKind::none:
            if (in.is_empty()) return out = Value(), true;
            error = "the method takes no argument";
            return false;
        case ArgKind::boolean:
            if (in.is<bool>()) return out = in, true;
            break;
        case ArgKind::integer: {
            std::int32_t i;
            if (integral_value(in, i)) return out = Value(i), true;
            break;
        }
        case ArgKind::number: {
            double d;
            if (in.as_number(d)) return out = Value(static_cast<float>(d)), true;
            break;
        }
        case ArgKind::string:
            if (in.is<std::string>()) return out = in, true;
            break;
    }
    error = std::string("the method takes ") + arg_kind_name(kind) + ", got " + in.describe();
    return false;
}

void start_returned_routine(Component& c, Routine routine) { c.start_routine(std::move(routine)); }

}  // namespace engine
