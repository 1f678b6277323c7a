#pragma once
// Configuration faults of a menu component's scene: a reference that is not
// set or a list that is too short is logged once, and the step that needed
// it is skipped, so a half-built menu stays usable.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SceneFaults {
public:
    // Logs "MENU: <type> on '<path>': <what>" the first time only; faults
    // that share a key are logged once between them.
    void report(const engine::Component& owner, const std::string& what) { report(owner, what, what); }
    void report(const engine::Component& owner, const std::string& what, const std::string& key);

    // The object, or nullptr after reporting the field as not set.
    engine::Object* object(const engine::Component& owner, const engine::ObjectRef& ref, const char* field);
    template <class T>
    T* component(const engine::Component& owner, const engine::CompRef<T>& ref, const char* field) {
        T* c = ref.get();
        if (!c) report(owner, std::string(field) + " is not set");
        return c;
    }
    // Shows or hides the referenced object.
    void show(const engine::Component& owner, const engine::ObjectRef& ref, const char* field, bool shown);

    // Element i of a list field, or nullptr after reporting it as missing.
    template <class E>
    const E* element(const engine::Component& owner, const std::vector<E>& list, std::size_t i, const char* field) {
        if (i < list.size()) return &list[i];
        // A short list is one fault, however many of its levels it misses.
        report(owner,
               std::string(field) + " has " + std::to_string(list.size()) + " elements; element " + std::to_string(i) +
                   " is needed",
               std::string(field) + " is short");
        return nullptr;
    }
    void show_element(const engine::Component& owner, const std::vector<engine::ObjectRef>& list, std::size_t i,
                      const char* field, bool shown);

private:
    std::set<std::string> reported_;
};

}  // namespace game
