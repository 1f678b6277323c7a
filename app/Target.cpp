/*
 * Turns the text by which a scenario names something in the running scene into the object, field
 * or method meant. Parsing yields a head (an object path, a tag or a component type) and a list of
 * steps, and needs only the type registry. Resolving then finds the head in the current scene and
 * walks the steps, following references from object to object. Fields and methods are looked up in
 * two parts: the steps before the last name are walked, and the name itself is sought on the place
 * reached. Each failure leaves a message that quotes the part of the target concerned.
 */
#include "app/Target.h"

#include "app/ScenarioSyntax.h"
#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace app {

namespace {

// Below the 32-bit maximum of 4294967295, so the cast to size_t in parse_target keeps the value
// even where size_t has 32 bits.
constexpr std::uint64_t kMaxIndex = 1000000000;

bool is_delimiter(char c) { return c == '.' || c == '[' || c == '#'; }

// Returns `i` itself when a delimiter or the end of the text is there, which callers see as an
// empty name.
std::size_t name_end(const std::string& text, std::size_t i) {
    while (i < text.size() && !is_delimiter(text[i])) ++i;
    return i;
}

// The target cut after its first `steps` steps, so a message about step i passes i + 1 to include
// it and i to stop just before it.
std::string element_text(const TargetExpr& expr, std::size_t steps) { return "'" + target_text(expr, steps) + "'"; }

}  // namespace

// Reads "tag:Player#Health.items[3]" as the tag head "Player" and three steps: type Health, field
// items, index 3. `out` is reset first and may be partly filled when this returns false.
bool parse_target(const std::string& text, const engine::Registry& types, TargetExpr& out, std::string& error) {
    out = TargetExpr();
    static const std::string tag_prefix = "tag:";
    std::size_t i = 0;
    if (text.compare(0, tag_prefix.size(), tag_prefix) == 0) {
        out.head = TargetExpr::Head::tag;
        i = tag_prefix.size();
    }
    const std::size_t head_end = name_end(text, i);
    out.name = text.substr(i, head_end - i);
    if (out.name.empty()) {
        error = out.head == TargetExpr::Head::tag
                    ? "'" + text + "': tag: needs a tag name"
                    : "'" + text + "': a target starts with an object path, tag:NAME or a component type";
        return false;
    }
    // A registered type name wins over an object path of the same spelling. A head written with
    // tag: is not looked up as a type.
    if (out.head == TargetExpr::Head::path && types.find(out.name)) out.head = TargetExpr::Head::type;
    i = head_end;
    while (i < text.size()) {
        TargetStep step;
        // After the increment `i` equals the delimiter's column counted from 1, which the messages
        // print: in "A[x]" the bracket is at offset 1 and is reported as column 2.
        const char c = text[i++];
        if (c == '[') {
            const std::size_t close = text.find(']', i);
            // Read as 64 bits: size_t is narrower where memory is 32-bit.
            std::uint64_t index = 0;
            // The missing bracket is tested first, so the substring is only taken with a real end.
            // Signs are refused, as parse_count takes digits only.
            if (close == std::string::npos || !parse_count(text.substr(i, close - i), kMaxIndex, index)) {
                error = "'" + text + "': expected [INDEX] with a whole number at column " + std::to_string(i);
                return false;
            }
            step.kind = TargetStep::Kind::index;
            step.index = static_cast<std::size_t>(index);
            i = close + 1;
        } else {
            step.kind = c == '.' ? TargetStep::Kind::field : TargetStep::Kind::type;
            const std::size_t end = name_end(text, i);
            step.name = text.substr(i, end - i);
            if (step.name.empty()) {
                error = "'" + text + "': '" + c + "' needs a " + (c == '.' ? "field" : "component type") +
                        " name at column " + std::to_string(i);
                return false;
            }
            i = end;
        }
        out.steps.push_back(std::move(step));
    }
    return true;
}

// Writes the parsed form back as text, stopping after `steps` steps or at the last one, whichever
// comes first. For "tag:Player#Health.items[3]" and 2 steps it gives "tag:Player#Health.items".
std::string target_text(const TargetExpr& expr, std::size_t steps) {
    std::string out = (expr.head == TargetExpr::Head::tag ? "tag:" : "") + expr.name;
    for (std::size_t i = 0; i < steps && i < expr.steps.size(); ++i) {
        const TargetStep& s = expr.steps[i];
        switch (s.kind) {
            case TargetStep::Kind::field: out += "." + s.name; break;
            case TargetStep::Kind::index: out += "[" + std::to_string(s.index) + "]"; break;
            case TargetStep::Kind::type: out += "#" + s.name; break;
        }
    }
    return out;
}

// Reads the field anew at each call. An element is checked against the list's present size, since
// the list may have shrunk after the target was resolved; an index now outside it gives an empty
// value.
engine::Value FieldRef::get() const {
    engine::Value value = field->get(*component);
    if (!element) return value;
    const engine::ValueList* list = value.as<engine::ValueList>();
    if (!list || index >= list->size()) return engine::Value();
    return (*list)[index];
}

bool FieldRef::set(const engine::Value& value, std::string& error) const {
    if (!element) return field->set(*component, value, error);
    // `list` points into `whole`, so `whole` has to stay alive until the copy is made.
    engine::Value whole = field->get(*component);
    const engine::ValueList* list = whole.as<engine::ValueList>();
    if (!list || index >= list->size()) {
        error = "index " + std::to_string(index) + " is outside the list";
        return false;
    }
    // An element is written by replacing the whole list: with index 1 and value 9, a list 1, 2, 3
    // is copied, becomes 1, 9, 3 and goes back through the field's own setter, which can still
    // refuse it.
    engine::ValueList changed = *list;
    changed[index] = value;
    return field->set(*component, changed, error);
}

// With a component chosen, only that one is searched; otherwise the object's components are tried
// in order and the first with such a field wins. Use the two outputs only after true, because a
// failed search can leave `component` on the last one tried.
bool find_field(const TargetRef& at, const std::string& name, engine::Component*& component,
                const engine::FieldInfo*& field) {
    auto try_one = [&](engine::Component* c) {
        if (!c || !c->type()) return false;
        field = c->type()->field(name);
        component = c;
        return field != nullptr;
    };
    if (at.component) return try_one(at.component);
    for (const auto& c : at.object->components())
        if (try_one(c.get())) return true;
    return false;
}

// Picks the article by the first letter of the kind's name, for use inside messages.
std::string kind_phrase(engine::FieldKind kind) {
    const std::string name = engine::field_kind_name(kind);
    const bool vowel = name.find_first_of("aeiou") == 0;
    return (vowel ? "an " : "a ") + name + " field";
}

std::string describe(const TargetRef& at) {
    if (at.component) return at.component->type_name() + " on '" + at.object->path() + "'";
    return "'" + at.object->path() + "'";
}

// Finds where the walk starts. A type head sets the component as well as its object, so a field
// named next is sought on that component alone; a path or tag leaves the component unset. Success
// is judged by the object, which stays null in each failing case.
bool TargetResolver::head(const TargetExpr& expr, TargetRef& out, std::string& error) const {
    engine::Scene* scene = runtime_.scene();
    if (!scene) {
        error = "no scene is running";
        return false;
    }
    switch (expr.head) {
        case TargetExpr::Head::path:
            out.object = runtime_.find_object(expr.name);
            if (!out.object) error = "no object at path '" + expr.name + "' in scene '" + scene->name() + "'";
            break;
        case TargetExpr::Head::tag:
            out.object = runtime_.find_with_tag(expr.name);
            if (!out.object) error = "no active object with tag '" + expr.name + "' in scene '" + scene->name() + "'";
            break;
        case TargetExpr::Head::type:
            out.component = runtime_.find_component_by_type_name(expr.name, true);
            if (out.component)
                out.object = &out.component->object();
            else
                error = "no " + expr.name + " component in scene '" + scene->name() + "'";
            break;
    }
    return out.object != nullptr;
}

// Walks the first `steps` steps, which must not exceed the number parsed. It works on a local
// place and writes `out` only at the end, so a failed walk leaves `out` as it was.
bool TargetResolver::resolve(const TargetExpr& expr, std::size_t steps, TargetRef& out, std::string& error) const {
    TargetRef at;
    if (!head(expr, at, error)) return false;
    for (std::size_t i = 0; i < steps; ++i) {
        const TargetStep& step = expr.steps[i];
        if (step.kind == TargetStep::Kind::type) {
            // Looked up on the object, not on the component chosen before, so a second type step
            // moves to another component of the same object.
            engine::Component* c = at.object->get_by_type_name(step.name);
            if (!c) {
                error =
                    "'" + at.object->path() + "' (" + element_text(expr, i) + ") has no " + step.name + " component";
                return false;
            }
            at.component = c;
            continue;
        }
        // An index that belongs to a list field is consumed together with that field below, so one
        // met here follows something else.
        if (step.kind == TargetStep::Kind::index) {
            error = element_text(expr, i) + " is not a list field: [INDEX] follows a list field";
            return false;
        }
        engine::Component* owner = nullptr;
        const engine::FieldInfo* field = nullptr;
        if (!find_field(at, step.name, owner, field)) {
            error = describe(at) + " has no field '" + step.name + "'";
            return false;
        }
        engine::Value value = field->get(*owner);
        if (field->kind == engine::FieldKind::list) {
            // The index has to lie within the steps being walked, not merely in the expression,
            // because a list as a whole cannot be followed.
            if (i + 1 >= steps || expr.steps[i + 1].kind != TargetStep::Kind::index) {
                error = element_text(expr, i + 1) + " is a list: pick an element with [INDEX]";
                return false;
            }
            const engine::ValueList* list = value.as<engine::ValueList>();
            // Moves `i` onto the index step, so the loop goes on after it. The message below then
            // names the list without its index, while later ones, using i + 1, include the index.
            const std::size_t index = expr.steps[++i].index;
            const std::size_t size = list ? list->size() : 0;
            if (index >= size) {
                error = "index " + std::to_string(index) + " is outside " + element_text(expr, i) + ", which has " +
                        std::to_string(size) + " elements";
                return false;
            }
            // Taken out into its own value first: `list` points into `value`, and assigning the
            // element straight over `value` could destroy it while it is being read.
            engine::Value element = (*list)[index];
            value = std::move(element);
        }
        if (const auto* ref = value.as<engine::ObjectRef>()) {
            if (!ref->get()) {
                error = element_text(expr, i + 1) + " is empty (no object)";
                return false;
            }
            // An object reference drops the chosen component, so the next field is sought on all
            // components of the new object; a component reference keeps its component.
            at = TargetRef{ref->get(), nullptr};
        } else if (const auto* cv = value.as<engine::ComponentValue>()) {
            if (!cv->get()) {
                error = element_text(expr, i + 1) + " is empty (no component)";
                return false;
            }
            at = TargetRef{&cv->get()->object(), cv->get()};
        } else {
            // For a list the kind of its elements is reported, since the value at hand is one
            // element.
            const engine::FieldKind kind = field->kind == engine::FieldKind::list ? field->element : field->kind;
            error = element_text(expr, i + 1) + " is " + kind_phrase(kind) + ", not a reference to follow";
            return false;
        }
    }
    out = at;
    return true;
}

// Walks every step, so a target ending in a field must end in a reference. One ending in a
// component gives the object that holds it.
bool TargetResolver::object(const std::string& text, engine::Object*& out, std::string& error) const {
    TargetExpr expr;
    TargetRef at;
    if (!parse_target(text, engine::Registry::of(runtime_), expr, error) ||
        !resolve(expr, expr.steps.size(), at, error))
        return false;
    out = at.object;
    return true;
}

bool TargetResolver::field(const std::string& text, FieldRef& out, std::string& error) const {
    TargetExpr expr;
    if (!parse_target(text, engine::Registry::of(runtime_), expr, error)) return false;
    const std::size_t n = expr.steps.size();
    // "Door.items[2]" has two steps, so `element` is true and the field is step 0; "Door.hp" has
    // one step, and the field is again step 0.
    const bool element = n >= 2 && expr.steps[n - 1].kind == TargetStep::Kind::index &&
                         expr.steps[n - 2].kind == TargetStep::Kind::field;
    const std::size_t field_step = element ? n - 2 : n - 1;
    // With no steps `field_step` has wrapped round to a huge number, so n == 0 must be tested
    // before it is used as an index.
    if (n == 0 || expr.steps[field_step].kind != TargetStep::Kind::field) {
        error = "'" + text + "' names no field: write TARGET.FIELD";
        return false;
    }
    TargetRef at;
    // Stops just before the field, which therefore need not hold a reference. A list field without
    // an index is accepted here and stands for the whole list.
    if (!resolve(expr, field_step, at, error)) return false;
    // Clears an element flag and index left from an earlier use of the same FieldRef.
    out = FieldRef();
    out.label = text;
    const std::string& name = expr.steps[field_step].name;
    if (!find_field(at, name, out.component, out.field)) {
        error = describe(at) + " has no field '" + name + "'";
        return false;
    }
    if (element) {
        if (out.field->kind != engine::FieldKind::list) {
            error = element_text(expr, field_step + 1) + " is not a list field";
            return false;
        }
        out.element = true;
        out.index = expr.steps[n - 1].index;
        const engine::Value whole = out.field->get(*out.component);
        const engine::ValueList* list = whole.as<engine::ValueList>();
        const std::size_t size = list ? list->size() : 0;
        // Refuses a bad index when the target is resolved; get() and set() test it again because
        // the list can change in between.
        if (out.index >= size) {
            error = "index " + std::to_string(out.index) + " is outside " + element_text(expr, field_step + 1) +
                    ", which has " + std::to_string(size) + " elements";
            return false;
        }
    }
    return true;
}

bool TargetResolver::method(const std::string& text, engine::Component*& component, const engine::MethodInfo*& method,
                            std::string& error) const {
    TargetExpr expr;
    if (!parse_target(text, engine::Registry::of(runtime_), expr, error)) return false;
    const std::size_t n = expr.steps.size();
    // A method is written like a field, as .NAME, so the parser delivers it as a field step; only
    // the lookup below tells the two apart.
    if (n == 0 || expr.steps[n - 1].kind != TargetStep::Kind::field) {
        error = "'" + text + "' names no method: write TARGET.METHOD";
        return false;
    }
    TargetRef at;
    if (!resolve(expr, n - 1, at, error)) return false;
    const std::string& name = expr.steps[n - 1].name;
    auto try_one = [&](engine::Component* c) {
        if (!c || !c->type()) return false;
        method = c->type()->method(name);
        component = c;
        return method != nullptr;
    };
    // The same order as for fields: the chosen component alone, or else the first component of the
    // object whose type has the method. Components without type information are skipped.
    if (at.component) {
        if (try_one(at.component)) return true;
    } else {
        for (const auto& c : at.object->components())
            if (try_one(c.get())) return true;
    }
    error = describe(at) + " has no method '" + name + "'";
    return false;
}

}  // namespace app
