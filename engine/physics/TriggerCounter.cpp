/*
 * Counts each trigger entry whose object passes the tag filter, remembers the latest one and logs
 * it.
 */
#include "engine/physics/TriggerCounter.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

void TriggerCounter::on_trigger_enter(Object& other) {
    // A filtered object leaves the count and the last name and tag untouched. One that enters
    // twice counts twice.
    if (!only_tag.empty() && other.tag() != only_tag) return;
    ++entered;
    last_name = other.name();
    last_tag = other.tag();
    Log::info("PHYSICS: '" + other.path() + "' entered '" + object().path() + "'");
}

void TriggerCounter::describe(Describer<TriggerCounter>& d) {
    d.field("only_tag", &TriggerCounter::only_tag);
    d.field("entered", &TriggerCounter::entered);
    d.field("last_name", &TriggerCounter::last_name);
    d.field("last_tag", &TriggerCounter::last_tag);
}

}  // namespace engine
