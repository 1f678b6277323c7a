#pragma once
// Configuration faults of a component's scene, for the developer log: a
// reference that is not set, a list that is too short, a saved value the
// scene cannot play. Each is logged once, as a warning, in the scene
// loader's shape, with the field named as the scene file names it:
//
//   PICKDROP: GamePlayPickDrop 'Controller'.levelFailPanel: is not set
//   MENU: PickDropLevelUnlocker 'Levels'.lvlLocks[1]: is not set
//   PICKDROP: FreeMode 'Course': no GamePlayPickDrop in the scene
//
// The step that needed the value is skipped, so a half-built scene stays
// usable. A component keeps one reporter, so "once" is per component.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class ConfigFaults {
public:
    // `subsystem` is the log prefix without its colon ("MENU", "PICKDROP").
    explicit ConfigFaults(const char* subsystem) : subsystem_(subsystem) {}

    // A fault of one reflected field, the first time for that field.
    template <class T, class C, class F>
    void field(const T& owner, F C::*member, const std::string& problem) {
        report(owner, name_of(owner, member), problem);
    }
    template <class T, class C, class F>
    void missing(const T& owner, F C::*member) {
        field(owner, member, "is not set");
    }
    // A fault of the scene around the component, the first time for that text.
    void scene(const engine::Component& owner, const std::string& problem);

    // The referenced object or component, or nullptr after reporting the field.
    template <class T, class C>
    engine::Object* object(const T& owner, engine::ObjectRef C::*member) {
        engine::Object* o = (owner.*member).get();
        if (!o) missing(owner, member);
        return o;
    }
    template <class T, class C, class U>
    U* component(const T& owner, engine::CompRef<U> C::*member) {
        U* c = (owner.*member).get();
        if (!c) missing(owner, member);
        return c;
    }
    template <class T, class C>
    void show(const T& owner, engine::ObjectRef C::*member, bool shown) {
        if (engine::Object* o = object(owner, member)) o->set_active(shown);
    }

    // Element i of a list field, or nullptr after reporting the list as short.
    template <class T, class C, class E>
    const E* element(const T& owner, std::vector<E> C::*member, std::size_t i) {
        const std::vector<E>& list = owner.*member;
        if (i < list.size()) return &list[i];
        field(owner, member,
              "has " + std::to_string(list.size()) + " elements; element " + std::to_string(i) + " is needed");
        return nullptr;
    }
    // The object of element i, or nullptr after reporting the list or the element.
    template <class T, class C>
    engine::Object* object_at(const T& owner, std::vector<engine::ObjectRef> C::*member, std::size_t i) {
        const engine::ObjectRef* ref = element(owner, member, i);
        engine::Object* o = ref ? ref->get() : nullptr;
        if (ref && !o) element_fault(owner, member, i, "is not set");
        return o;
    }
    template <class T, class C>
    void show_element(const T& owner, std::vector<engine::ObjectRef> C::*member, std::size_t i, bool shown) {
        if (engine::Object* o = object_at(owner, member, i)) o->set_active(shown);
    }
    // A fault of element i of a list field, the first time for that element.
    template <class T, class C, class E>
    void element_fault(const T& owner, std::vector<E> C::*member, std::size_t i, const std::string& problem) {
        report(owner, name_of(owner, member) + "[" + std::to_string(i) + "]", problem);
    }

    // Whether anything has been reported (tests, inspectors).
    bool any() const { return !reported_.empty(); }

private:
    template <class T, class C, class F>
    static std::string name_of(const T& owner, F C::*member) {
        std::string name = engine::reflected_field_name(owner, member);
        // A member the type does not describe is named as such, not left blank.
        return name.empty() ? "(unreflected field)" : name;
    }
    void report(const engine::Component& owner, const std::string& place, const std::string& problem);

    const char* subsystem_;
    std::set<std::string> reported_;
};

}  // namespace game
