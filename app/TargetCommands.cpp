/*
 * Runs the scenario commands that act on or check one thing picked by a target string. Nearly
 * every handler resolves its first argument through the context's TargetResolver, parses the
 * second if there is one, and then acts or compares. Writes pass from literal to engine value
 * through field_value and reference_value before the field is set, while checks read the value
 * back. A failure means that the command could not be carried out or compared; a mismatch means
 * that the comparison was made and came out different. Pointer commands share send_pointer.
 */
#include "app/StandardCommands.h"

#include <cfloat>
#include <cmath>

#include "app/CommandArgs.h"
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace app {

namespace {

using Result = CommandResult;
using engine::FieldKind;

// Without ARG, `given` stays an empty value and still goes through coerce_argument, so that one
// call decides whether the method accepts what it was given, or accepts nothing at all.
Result call(ScenarioContext& c) {
    engine::Component* component = nullptr;
    const engine::MethodInfo* method = nullptr;
    std::string error;
    if (!c.resolver().method(c.arg(0).text, component, method, error)) return Result::failure(error);
    engine::Value given;
    if (c.args().size() == 2) {
        Literal literal;
        if (!parse_literal(c.arg(1), literal, error)) return Result::failure(error);
        switch (literal.kind) {
            case Literal::Kind::integer:
            case Literal::Kind::number:
                if (!number_value(literal, given, error)) return Result::failure(error);
                break;
            case Literal::Kind::boolean: given = literal.boolean; break;
            case Literal::Kind::string: given = literal.text; break;
            case Literal::Kind::null: return Result::failure("null is not a method argument");
        }
    }
    engine::Value argument;
    // Only the converted `argument` reaches the method. The type and method names go in front of
    // the message because coerce_argument is handed neither of them.
    if (!engine::coerce_argument(given, method->arg, argument, error))
        return Result::failure(component->type_name() + "." + method->name + ": " + error);
    // Success says that the method was called, not that the call had any effect; a scenario checks
    // the effect with an expect- command.
    method->call(*component, argument);
    return Result::success();
}

// What a reference field should hold: the object (or its component) that a
// target string names, or nothing for null.
bool reference_value(ScenarioContext& c, const FieldRef& f, const Literal& literal, engine::Value& out,
                     std::string& error) {
    // Tested before the field's kind, so null clears object, component and template fields alike.
    if (literal.kind == Literal::Kind::null) {
        out = engine::Value();
        return true;
    }
    if (literal.kind != Literal::Kind::string) {
        error = f.label + " is " + kind_phrase(f.kind()) + ": give a \"path\" or null";
        return false;
    }
    // Templates are looked up by name in the runtime, so their string must not go through the
    // target parser below, which reads object paths, tags and steps.
    if (f.kind() == FieldKind::templ) {
        auto tmpl = c.runtime().find_template(literal.text);
        if (!tmpl) {
            error = "no template " + quote(literal.text) + " is registered";
            return false;
        }
        out = engine::Value(std::move(tmpl));
        return true;
    }
    // All the steps are resolved, so the string may end at an object or at a component. In both
    // cases `at.object` is set, and the code below depends on that.
    TargetExpr expr;
    TargetRef at;
    if (!parse_target(literal.text, engine::Registry::of(c.runtime()), expr, error) ||
        !c.resolver().resolve(expr, expr.steps.size(), at, error))
        return false;
    // An object field accepts a target that names a component too: it takes the component's
    // object.
    if (f.kind() == FieldKind::object) {
        out = engine::Value(engine::ObjectRef(at.object));
        return true;
    }
    // A component named outright by the target is taken as it is. Only when the target stops at an
    // object does the field's own pick_component choose one from it, and a field without that
    // function then has nothing to pick.
    engine::Component* picked = at.component;
    if (!picked && f.field->pick_component) picked = f.field->pick_component(*at.object);
    if (!picked) {
        error = "'" + at.object->path() + "' has no " + f.field->component_type;
        return false;
    }
    out = engine::Value(engine::ComponentValue{engine::ObjectRef(at.object), picked});
    return true;
}

// Turns a literal into a value for the field. A `break` means that the literal's kind does not
// suit the field and leads to the shared message at the end; the other ways out return directly.
bool field_value(ScenarioContext& c, const FieldRef& f, const Literal& literal, engine::Value& out,
                 std::string& error) {
    switch (f.kind()) {
        case FieldKind::boolean:
            if (literal.kind != Literal::Kind::boolean) break;
            out = literal.boolean;
            return true;
        case FieldKind::integer:
        // number_value is not told the field's kind, so an integer field given 2.5 is not turned
        // down for its kind here; the value goes on to FieldRef::set.
        case FieldKind::number:
            if (literal.kind != Literal::Kind::integer && literal.kind != Literal::Kind::number) break;
            return number_value(literal, out, error);
        case FieldKind::string:
            if (literal.kind != Literal::Kind::string) break;
            out = literal.text;
            return true;
        case FieldKind::object:
        case FieldKind::component:
        case FieldKind::templ: return reference_value(c, f, literal, out, error);
        // Reached only when the target names the list itself: with [INDEX], FieldRef::kind()
        // reports the kind of the element instead.
        case FieldKind::list: error = f.label + " is a list: name one element with [INDEX]"; return false;
        case FieldKind::vec3:
        case FieldKind::event:
            error = f.label + " is " + kind_phrase(f.kind()) + ", which scenarios cannot set";
            return false;
    }
    error = "'" + literal.text + "' does not fit " + f.label + ", " + kind_phrase(f.kind());
    return false;
}

// The chain stops at the first step that fails, so `error` describes that step, and the field is
// not written unless target, literal and conversion have all succeeded.
Result set_field(ScenarioContext& c) {
    FieldRef f;
    Literal literal;
    engine::Value value;
    std::string error;
    if (!c.resolver().field(c.arg(0).text, f, error) || !parse_literal(c.arg(1), literal, error) ||
        !field_value(c, f, literal, value, error) || !f.set(value, error))
        return Result::failure(error);
    return Result::success();
}

// The path of what a reference holds, or "" when it holds nothing.
std::string reference_path(const engine::Value& v) {
    // A reference whose get() is null gives the same empty text as a value holding no reference. A
    // component is reduced to the path of its object, so two components of one object look alike
    // here; a template gives its name.
    if (const auto* r = v.as<engine::ObjectRef>()) return r->get() ? r->get()->path() : "";
    if (const auto* cv = v.as<engine::ComponentValue>()) return cv->get() ? cv->get()->object().path() : "";
    if (const auto* t = v.as<engine::TemplateRef>()) return *t ? (*t)->name : "";
    return "";
}

// Compares by the field's kind, not the literal's. A literal of an unsuitable kind is a failure,
// so a mistake in the scenario does not read as a wrong value in the game.
Result expect_field(ScenarioContext& c) {
    FieldRef f;
    Literal literal;
    std::string error;
    if (!c.resolver().field(c.arg(0).text, f, error) || !parse_literal(c.arg(1), literal, error))
        return Result::failure(error);
    const engine::Value found = f.get();
    // Used only in the mismatch message. Strings are quoted there, so that the string "5" can be
    // told from the number 5.
    const std::string expected = literal.kind == Literal::Kind::string ? quote(literal.text) : literal.text;
    bool equal = false;
    switch (f.kind()) {
        case FieldKind::boolean: {
            if (literal.kind != Literal::Kind::boolean)
                return Result::failure(f.label + " is a boolean: write true or false");
            // as<bool>() gives null when the value holds another type; that counts as unequal and
            // is not dereferenced.
            const bool* b = found.as<bool>();
            equal = b && *b == literal.boolean;
            break;
        }
        case FieldKind::integer:
        case FieldKind::number:
        // An event is compared through the number its value converts to. field_value refuses
        // events, so they can be checked but not set.
        case FieldKind::event: {
            if (literal.kind != Literal::Kind::integer && literal.kind != Literal::Kind::number)
                return Result::failure(f.label + " is " + kind_phrase(f.kind()) + ": give a number");
            double d = 0.0;
            // A value that does not convert to a number is unequal. The comparison allows a small
            // difference, since a decimal literal need not match a stored binary number exactly.
            equal = found.as_number(d) && nearly_equal(d, literal.number);
            break;
        }
        case FieldKind::string: {
            if (literal.kind != Literal::Kind::string)
                return Result::failure(f.label + " is a string: give a \"string\"");
            const std::string* s = found.as<std::string>();
            equal = s && *s == literal.text;
            break;
        }
        case FieldKind::object:
        case FieldKind::component:
        case FieldKind::templ:
            // The string is compared with the object's path as written and is not resolved. After
            // set-field with "tag:Player" finds the object Town/Bus, the check must name
            // "Town/Bus". A reference that holds nothing matches null only, which is why the path
            // must also be non-empty.
            if (literal.kind == Literal::Kind::null)
                equal = reference_path(found).empty();
            else if (literal.kind == Literal::Kind::string)
                equal = !reference_path(found).empty() && reference_path(found) == literal.text;
            else
                return Result::failure(f.label + " is " + kind_phrase(f.kind()) + ": give a \"path\" or null");
            break;
        case FieldKind::list: return Result::failure(f.label + " is a list: compare one element with [INDEX]");
        case FieldKind::vec3: return Result::failure(f.label + " is a vector field, which scenarios cannot compare");
    }
    if (!equal) return Result::mismatch(expected, found.describe());
    return Result::success();
}

// Serves two commands: expect-active-self passes true and checks the object's own flag,
// expect-active passes false and checks active().
Result expect_active(ScenarioContext& c, bool self) {
    engine::Object* object = nullptr;
    bool expected = false;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error) || !bool_arg(c.arg(1), expected, error))
        return Result::failure(error);
    const bool found = self ? object->active_self() : object->active();
    if (found != expected) return Result::mismatch(expected ? "true" : "false", found ? "true" : "false");
    return Result::success();
}

// An object removed from the scene (a pedestrian the bus touched) is gone
// from its path, not merely hidden.
Result expect_missing(ScenarioContext& c) {
    // The argument goes to find_object as a plain path, so tag: heads and steps have no meaning
    // here. The resolver would report an absent object as an error, which is the very outcome
    // wanted. An inactive object still counts as present.
    const std::string& path = c.arg(0).text;
    if (engine::Object* o = c.runtime().find_object(path))
        return Result::mismatch("no object at '" + path + "'", std::string("'") + o->path() + "'" + (o->active() ? "" : " (inactive)"));
    return Result::success();
}

// The text must match exactly, including case and blanks; both sides are quoted in the message so
// that blanks at the ends show.
Result expect_text(ScenarioContext& c) {
    engine::Object* object = nullptr;
    std::string expected, error;
    if (!c.resolver().object(c.arg(0).text, object, error) || !string_arg(c.arg(1), expected, error))
        return Result::failure(error);
    const auto* text = object->get<engine::Text>();
    if (!text) return Result::failure("'" + object->path() + "' has no text element");
    if (text->text != expected) return Result::mismatch(quote(expected), quote(text->text));
    return Result::success();
}

// Which half of a press to send: tap sends both, press and release one each.
enum class Pointer { down, up };

// Sends the event to every component that is enabled when its turn comes; a
// handler may change the object, so its list is read afresh each time.
void send_pointer(engine::Object* object, Pointer which) {
    // A handler may also destroy the object. The reference is tested before each use of the raw
    // pointer, so the loop ends there instead of reading a dead object.
    const engine::ObjectRef ref(object);
    const engine::PointerEvent event;
    for (std::size_t i = 0; ref.get() && i < object->components().size(); ++i) {
        engine::Component* c = object->components()[i].get();
        if (!c->enabled()) continue;
        if (which == Pointer::down)
            c->on_pointer_down(event);
        else
            c->on_pointer_up(event);
    }
}

// Needs no button, unlike tap, so it reaches any component that handles pointer events. Since
// press and release are separate commands, others can run while the pointer is held; the object
// must still be active at the release.
Result pointer(ScenarioContext& c, Pointer which) {
    engine::Object* object = nullptr;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error)) return Result::failure(error);
    if (!object->active()) return Result::failure("'" + object->path() + "' is not active");
    send_pointer(object, which);
    return Result::success();
}

// All checks come before the first event, so a refused tap sends nothing. Their order decides the
// message: an inactive object is reported as such even if its button is disabled too.
Result tap(ScenarioContext& c) {
    engine::Object* object = nullptr;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error)) return Result::failure(error);
    const auto* button = object->get<engine::Button>();
    if (!button) return Result::failure("'" + object->path() + "' has no button");
    if (!object->active()) return Result::failure("the button '" + object->path() + "' is not active");
    if (!button->enabled()) return Result::failure("the button '" + object->path() + "' is disabled");
    if (!button->can_use()) return Result::failure("the button '" + object->path() + "' is not interactable");
    send_pointer(object, Pointer::down);
    send_pointer(object, Pointer::up);
    return Result::success();
}

Result slide(ScenarioContext& c) {
    engine::Object* object = nullptr;
    double value = 0.0;
    std::string error;
    if (!c.resolver().object(c.arg(0).text, object, error) || !number_arg(c.arg(1), value, error))
        return Result::failure(error);
    // Converting a double beyond the float range is undefined in C++, so 1e39 or -1e39 is refused
    // before the cast below.
    if (std::fabs(value) > FLT_MAX) return Result::failure(c.arg(1).text + " is out of the range of a 32-bit number");
    auto* slider = object->get<engine::Slider>();
    if (!slider) return Result::failure("'" + object->path() + "' has no slider");
    if (!object->active()) return Result::failure("the slider '" + object->path() + "' is not active");
    // For a slider, one can_use() test stands for both the disabled and the not interactable case,
    // hence the joint message.
    if (!slider->can_use())
        return Result::failure("the slider '" + object->path() + "' is disabled or not interactable");
    slider->set_value(static_cast<float>(value));
    return Result::success();
}

}  // namespace

// The two numbers are the fewest and most arguments, matching the usage text; the flag is true for
// the expect- commands and false for those that act. Handlers read c.arg(1) mostly without
// counting, so a changed count must still cover what the handler reads.
void add_target_commands(ScenarioCommands& commands) {
    commands.add("call", {"call TARGET.METHOD [ARG]", 1, 2, false, call});
    commands.add("set-field", {"set-field TARGET.FIELD VALUE", 2, 2, false, set_field});
    commands.add("expect-field", {"expect-field TARGET.FIELD VALUE", 2, 2, true, expect_field});
    commands.add("expect-active", {"expect-active TARGET true|false", 2, 2, true,
                                   [](ScenarioContext& c) { return expect_active(c, false); }});
    commands.add("expect-active-self", {"expect-active-self TARGET true|false", 2, 2, true,
                                        [](ScenarioContext& c) { return expect_active(c, true); }});
    commands.add("expect-text", {"expect-text TARGET \"TEXT\"", 2, 2, true, expect_text});
    commands.add("expect-missing", {"expect-missing PATH", 1, 1, true, expect_missing});
    commands.add("tap", {"tap TARGET", 1, 1, false, tap});
    commands.add("press", {"press TARGET", 1, 1, false, [](ScenarioContext& c) { return pointer(c, Pointer::down); }});
    commands.add("release",
                 {"release TARGET", 1, 1, false, [](ScenarioContext& c) { return pointer(c, Pointer::up); }});
    commands.add("slide", {"slide TARGET VALUE", 2, 2, false, slide});
}

}  // namespace app
