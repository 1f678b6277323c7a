/*
 * Checks and converts loosely typed Values into the exact C++ types that reflected fields and
 * methods hold. The set() functions write the field only once the input has passed, and otherwise
 * fill error with a phrase that has no subject, so a caller can put the field's name in front.
 * coerce_argument() does the same for a method's argument but hands back a Value, ready for
 * arg_from_value() to read without converting.
 */
#include "engine/content/Reflection.h"

#include <cmath>
#include <limits>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Accepts an integer, or a float with no fractional part: 3.0f gives 3, while 2.5f and NaN are
// refused. out is untouched on failure, which lets the integer set() pass its field straight in.
bool integral_value(const Value& in, std::int32_t& out) {
    if (auto* i = in.as<std::int32_t>()) {
        out = *i;
        return true;
    }
    if (auto* f = in.as<float>()) {
        // The upper bound is exclusive because 2147483648 is one past the largest int32, and
        // casting a float outside the range is undefined.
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
    // An empty Value clears the reference instead of being an error.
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

// A case that matches assigns out and returns true through the comma operator; one that does not
// match breaks to the shared message at the end.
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
            // Stored as an integer even when a whole float came in, since arg_from_value() looks
            // for the method's exact type.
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
        case ArgKind::vec3:
            if (in.is<Vec3>()) return out = in, true;
            break;
    }
    error = std::string("the method takes ") + arg_kind_name(kind) + ", got " + in.describe();
    return false;
}

// Defined here because it needs the full Component, which the header only declares.
void start_returned_routine(Component& c, Routine routine) { c.start_routine(std::move(routine)); }

}  // namespace engine
