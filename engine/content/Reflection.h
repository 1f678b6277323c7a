/*
 * Turns C++ members into entries that can be read, set and called through a plain Component and a
 * Value. Describer fills a TypeInfo while a type's describe() runs; each entry holds lambdas that
 * cast the component back to T and leave the conversion to FieldTraits for the member's type.
 * Method arguments are expected to pass through coerce_argument() first, because the call itself
 * does not convert. field_of() and reflected_field_name() go the other way, from a member pointer
 * back to its described entry.
 */
#pragma once
// What a component type lets scenes configure and call. Each field and
// method is declared once, in the type's static describe():
//
//   static void describe(engine::Describer<Door>& d) {
//       d.field("speed", &Door::speed);
//       d.method("Open", &Door::Open);
//   }
//
// The same description serves the scene loader, delayed calls by name and
// the scenario runner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Component;
class Object;
struct Template;
using TemplateRef = std::shared_ptr<const Template>;

// Converts an integer, number, boolean or string to what a method takes.
bool coerce_argument(const Value& in, ArgKind kind, Value& out, std::string& error);

// How one field type maps to a Value.
template <class F, class Enable = void>
struct FieldTraits;

// Every specialisation offers the same three functions: describe() records the kind, get() wraps
// the field in a Value, and set() returns false with a message if the Value does not fit.
// Describer needs all three, so a new field type needs a full specialisation.
template <>
struct FieldTraits<bool> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::boolean; }
    static Value get(const bool& v) { return v; }
    static bool set(bool& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<std::int32_t> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::integer; }
    static Value get(const std::int32_t& v) { return v; }
    static bool set(std::int32_t& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<float> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::number; }
    static Value get(const float& v) { return v; }
    static bool set(float& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<std::string> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::string; }
    static Value get(const std::string& v) { return v; }
    static bool set(std::string& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<Vec3> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::vec3; }
    static Value get(const Vec3& v) { return v; }
    static bool set(Vec3& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<ObjectRef> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::object; }
    static Value get(const ObjectRef& v) { return v; }
    static bool set(ObjectRef& v, const Value& in, std::string& error);
};
template <>
struct FieldTraits<TemplateRef> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::templ; }
    static Value get(const TemplateRef& v) { return v; }
    static bool set(TemplateRef& v, const Value& in, std::string& error);
};

template <>
struct FieldTraits<Event> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::event; }
    // Reading an event gives the number of its bindings; listeners added by code are not counted.
    static Value get(const Event& v) { return static_cast<std::int32_t>(v.bindings().size()); }
    static bool set(Event&, const Value&, std::string& error) {
        error = "an event is bound in the scene file, not set";
        return false;
    }
};

// A reference to a component of type T. Setting it checks the real type of the component, so a
// CompRef<Door> cannot end up pointing at another kind.
template <class T>
struct FieldTraits<CompRef<T>> {
    static void describe(FieldInfo& f) {
        f.kind = FieldKind::component;
        // The auto parameter puts off the lookup of get<T>() until the lambda is used, so Object
        // may stay a forward declaration here.
        f.pick_component = [](auto& o) -> Component* { return o.template get<T>(); };
        f.component_type = type_display_name(typeid(T));
    }
    static Value get(const CompRef<T>& v) {
        T* c = v.get();
        // A null reference still yields a ComponentValue, with a null object and component, not an
        // empty Value.
        return ComponentValue{ObjectRef(c ? &c->object() : nullptr), c};
    }
    static bool set(CompRef<T>& v, const Value& in, std::string& error) {
        if (in.is_empty()) {
            v = CompRef<T>();
            return true;
        }
        const ComponentValue* cv = in.as<ComponentValue>();
        if (!cv) {
            error = "expected a component reference, got " + in.describe();
            return false;
        }
        T* typed = dynamic_cast<T*>(cv->get());
        // A ComponentValue that holds no component passes this test and clears the reference; only
        // a live component of the wrong type is refused.
        if (cv->get() && !typed) {
            error = "the component is not a " + type_display_name(typeid(T));
            return false;
        }
        v = CompRef<T>(typed);
        return true;
    }
};

// Lists work for any element type that has FieldTraits itself, since describing, reading and
// setting all go through the element's traits.
template <class E>
struct FieldTraits<std::vector<E>> {
    static void describe(FieldInfo& f) {
        // The element describes itself into a scratch FieldInfo, because its kind belongs in
        // f.element while f.kind must say list.
        FieldInfo element;
        FieldTraits<E>::describe(element);
        f.kind = FieldKind::list;
        f.element = element.kind;
        f.pick_component = element.pick_component;
        f.component_type = element.component_type;
    }
    static Value get(const std::vector<E>& v) {
        ValueList out;
        out.reserve(v.size());
        for (const E& e : v) out.push_back(FieldTraits<E>::get(e));
        return out;
    }
    static bool set(std::vector<E>& v, const Value& in, std::string& error) {
        const ValueList* list = in.as<ValueList>();
        if (!list) {
            error = "expected a list, got " + in.describe();
            return false;
        }
        // Built apart and moved in at the end, so one bad element leaves the old list whole. For a
        // list of integers, [1, 2, "x"] fails with "element 2: expected a 32-bit integer, got
        // ...".
        std::vector<E> result;
        result.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Through a plain element: std::vector<bool> has no element references.
            E element{};
            if (!FieldTraits<E>::set(element, (*list)[i], error)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
            result.push_back(std::move(element));
        }
        v = std::move(result);
        return true;
    }
};

// Maps a parameter type to its ArgKind at compile time. References and const are dropped first, so
// const std::string& counts as a string.
template <class A>
constexpr ArgKind arg_kind_of() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::boolean;
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return ArgKind::integer;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::number;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::string;
    else if constexpr (std::is_same_v<D, Vec3>)
        return ArgKind::vec3;
    else
        static_assert(sizeof(A) == 0, "a reflected method takes nothing, bool, int, float, std::string or Vec3");
}

// Reads the argument without converting it: a Value of another type, or an empty one, gives a
// default such as 0 or an empty string. Run coerce_argument() beforehand if a mismatch should be
// reported.
template <class A>
std::decay_t<A> arg_from_value(const Value& v) {
    using D = std::decay_t<A>;
    const D* p = v.as<D>();
    return p ? *p : D{};
}

void start_returned_routine(Component& c, Routine routine);

// Collects the fields and methods of T into a TypeInfo. The lambdas it stores capture member
// pointers and not the Describer, so it can be a short-lived local, but the TypeInfo must outlive
// it.
template <class T>
class Describer {
public:
    explicit Describer(TypeInfo& info) : info_(info) {}

    template <class F>
    void field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        FieldTraits<F>::describe(f);
        // The cast is unchecked, here and in the lambdas below: the component passed in must
        // really be a T.
        f.get = [member](Component& c) { return FieldTraits<F>::get(static_cast<T&>(c).*member); };
        f.set = [member](Component& c, const Value& v, std::string& e) {
            return FieldTraits<F>::set(static_cast<T&>(c).*member, v, e);
        };
        // Gives access to the Event itself, since its get() yields only a count and its set()
        // refuses. Other field types leave this unset.
        if constexpr (std::is_same_v<F, Event>)
            f.event = [member](Component& c) { return &(static_cast<T&>(c).*member); };
        // The address within a given component, together with the value type, is what field_of()
        // searches by.
        f.address = [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); };
        f.value_type = typeid(F);
        info_.fields.push_back(std::move(f));
    }

    // A class-wide field, shared by every component of the type.
    template <class F>
    void field(const char* name, F* shared) {
        // The component handed to these lambdas is ignored, and the shared pointer is kept in
        // them, so it must stay valid as long as the TypeInfo is used.
        FieldInfo f;
        f.name = name;
        FieldTraits<F>::describe(f);
        f.get = [shared](Component&) { return FieldTraits<F>::get(*shared); };
        f.set = [shared](Component&, const Value& v, std::string& e) { return FieldTraits<F>::set(*shared, v, e); };
        f.address = [shared](const Component&) -> const void* { return shared; };
        f.value_type = typeid(F);
        info_.fields.push_back(std::move(f));
    }

    template <class R>
    void method(const char* name, R (T::*fn)()) {
        add_method(name, ArgKind::none,
                   [fn](Component& c, const Value&) { finish<R>(c, [&] { return (static_cast<T&>(c).*fn)(); }); });
    }
    template <class R, class A>
    void method(const char* name, R (T::*fn)(A)) {
        // The kind recorded here tells callers what to coerce to; the argument itself is unpacked
        // at each call.
        add_method(name, arg_kind_of<A>(), [fn](Component& c, const Value& v) {
            finish<R>(c, [&] { return (static_cast<T&>(c).*fn)(arg_from_value<A>(v)); });
        });
    }

private:
    // A method that returns a routine is started as one.
    template <class R, class Call>
    static void finish(Component& c, Call&& call) {
        // Decided at compile time from the return type. Any result other than a Routine is
        // dropped.
        if constexpr (std::is_same_v<R, Routine>)
            start_returned_routine(c, call());
        else
            call();
    }
    void add_method(const char* name, ArgKind arg, std::function<void(Component&, const Value&)> call) {
        info_.methods.push_back(MethodInfo{name, arg, std::move(call)});
    }
    TypeInfo& info_;
};

// The reflected field behind a member of T (`&Door::speed`), looked up in
// `info` through the component `owner`; nullptr when T does not describe it.
template <class T, class C, class F>
const FieldInfo* field_of(const TypeInfo& info, const T& owner, F C::*member) {
    // C may be a base of T, so members inherited by the owner's type can be looked up too.
    static_assert(std::is_base_of_v<C, T>, "the member belongs to the owner's type");
    return info.field_at(owner, &(owner.*member), typeid(F));
}

// The same for a component whose type may not be registered: its own
// description is read when the registry has none. Meant for messages, not for
// every frame. Empty when T does not describe the field.
template <class T, class C, class F>
std::string reflected_field_name(const T& owner, F C::*member) {
    // Falls through to T's own description both when the owner has no registered type and when
    // that type does not list the member.
    if (const TypeInfo* info = owner.type())
        if (const FieldInfo* f = field_of(*info, owner, member)) return f->name;
    TypeInfo own;
    Describer<T> d(own);
    T::describe(d);
    // f points into the local TypeInfo, so the name has to be returned as a copy.
    const FieldInfo* f = field_of(own, owner, member);
    return f ? f->name : std::string();
}

}  // namespace engine
