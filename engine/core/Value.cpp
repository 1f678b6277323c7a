/*
 * Reads a reflected value in two ways: as a double, for comparing numbers of either kind, and as
 * text. The text comes from a visitor with one overload for each alternative of the variant, and a
 * list calls describe again for its elements. References are resolved during the call, so one that
 * yields nothing is worded as missing instead of being followed.
 */
#include "engine/core/Value.h"

#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

// On false `out` is left untouched. Both kinds fit a double exactly, so the integer 16777217 keeps
// its last digit, which a float would lose.
bool Value::as_number(double& out) const {
    if (auto* i = as<std::int32_t>()) {
        out = *i;
        return true;
    }
    if (auto* f = as<float>()) {
        out = *f;
        return true;
    }
    return false;
}

namespace {
std::string number_text(double v) {
    char buf[64];
    // Seven significant digits hide the noise of widening a float: 0.1f prints as 0.1, and 2.0f as
    // 2.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}
}  // namespace

std::string Value::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const { return number_text(f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const Vec3& v) const {
            return "(" + number_text(v.x) + ", " + number_text(v.y) + ", " + number_text(v.z) + ")";
        }
        std::string operator()(const ObjectRef& r) const {
            Object* o = r.get();
            return o ? "object '" + o->path() + "'" : "missing object";
        }
        std::string operator()(const ComponentValue& c) const {
            Component* comp = c.get();
            return comp ? comp->type_name() + " on '" + comp->object().path() + "'" : "missing component";
        }
        std::string operator()(const std::shared_ptr<const Template>& t) const {
            return t ? "template '" + t->name + "'" : "no template";
        }
        std::string operator()(const ValueList& list) const {
            std::string out = "[";
            // The separator precedes each element but the first: integers 1 and 2 give [1, 2], an
            // empty list [].
            for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + list[i].describe();
            return out + "]";
        }
    };
    return std::visit(Visitor{}, data);
}

}  // namespace engine
