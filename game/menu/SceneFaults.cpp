/*
 * Looks up scene references for menu components and switches their objects on or off, passing each
 * missing one to report. The keys in reported_ keep checks that run every frame from filling the
 * log.
 */
#include "game/menu/SceneFaults.h"

#include "engine/core/Log.h"

namespace game {

void SceneFaults::report(const engine::Component& owner, const std::string& what, const std::string& key) {
    // insert returns false in second for a known key. The key does not include the owner, so
    // components sharing one SceneFaults would also share their reports.
    if (!reported_.insert(key).second) return;
    engine::Log::warning("MENU: " + owner.type_name() + " on '" + owner.object().path() + "': " + what);
}

engine::Object* SceneFaults::object(const engine::Component& owner, const engine::ObjectRef& ref, const char* field) {
    engine::Object* o = ref.get();
    if (!o) report(owner, std::string(field) + " is not set");
    return o;
}

void SceneFaults::show(const engine::Component& owner, const engine::ObjectRef& ref, const char* field, bool shown) {
    if (engine::Object* o = object(owner, ref, field)) o->set_active(shown);
}

void SceneFaults::show_element(const engine::Component& owner, const std::vector<engine::ObjectRef>& list,
                               std::size_t i, const char* field, bool shown) {
    // A null result was already reported by element, so it needs no second message.
    const engine::ObjectRef* ref = element(owner, list, i, field);
    if (!ref) return;
    if (engine::Object* o = ref->get())
        o->set_active(shown);
    else
        report(owner, std::string(field) + "[" + std::to_string(i) + "] is not set");
}

}  // namespace game
