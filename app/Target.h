#pragma once
// Targets of scenario commands: a head (an object path, tag:NAME or a
// registered component type) followed by steps: .field through object and
// component references, [i] into list fields, #Type for a component of the
// current object.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Value.h"

namespace engine {
class Component;
class Object;
class Registry;
class Runtime;
}  // namespace engine

namespace app {

struct TargetStep {
    enum class Kind { field, index, type };
    Kind kind = Kind::field;
    std::string name;       // field and type
    std::size_t index = 0;  // index
};

struct TargetExpr {
    enum class Head { path, tag, type };
    Head head = Head::path;
    std::string name;  // the path, the tag or the type name
    std::vector<TargetStep> steps;
};

// Syntax only, but the head's kind depends on the registered types.
bool parse_target(const std::string& text, const engine::Registry& types, TargetExpr& out, std::string& error);
// The expression as written, with only its first `steps` steps.
std::string target_text(const TargetExpr& expr, std::size_t steps);

// An object, or a component and its object.
struct TargetRef {
    engine::Object* object = nullptr;
    engine::Component* component = nullptr;
};

// A value field of one component, or one element of a list field.
struct FieldRef {
    engine::Component* component = nullptr;
    const engine::FieldInfo* field = nullptr;
    bool element = false;
    std::size_t index = 0;
    std::string label;  // the target text, for messages

    engine::FieldKind kind() const { return element ? field->element : field->kind; }
    engine::Value get() const;
    bool set(const engine::Value& value, std::string& error) const;
};

class TargetResolver {
public:
    explicit TargetResolver(engine::Runtime& runtime) : runtime_(runtime) {}

    // The thing named by the head and the first `steps` steps.
    bool resolve(const TargetExpr& expr, std::size_t steps, TargetRef& out, std::string& error) const;
    // A whole target that names an object (a component names its object).
    bool object(const std::string& text, engine::Object*& out, std::string& error) const;
    // A target whose last step is .FIELD, or .FIELD[i].
    bool field(const std::string& text, FieldRef& out, std::string& error) const;
    // A target whose last step is .METHOD.
    bool method(const std::string& text, engine::Component*& component, const engine::MethodInfo*& method,
                std::string& error) const;

private:
    bool head(const TargetExpr& expr, TargetRef& out, std::string& error) const;
    engine::Runtime& runtime_;
};

// The field named `name` on the target's component, or on the first of the
// object's components that has one.
bool find_field(const TargetRef& at, const std::string& name, engine::Component*& component,
                const engine::FieldInfo*& field);
std::string describe(const TargetRef& at);
// "an integer field", "a list field".
std::string kind_phrase(engine::FieldKind kind);

}  // namespace app
