/*
 * Sets the referenced group active when a collider tagged as the player enters; a repeat entry
 * sets the same flag, and a null group is skipped.
 */
#include "game/traffic/TrafficActivator.h"

#include "game/state/Tags.h"

namespace game {

void TrafficActivator::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::player)) return;
    if (engine::Object* group = faults_.object(*this, &TrafficActivator::traffic)) group->set_active(true);
}

void TrafficActivator::describe(engine::Describer<TrafficActivator>& d) {
    d.field("traffic", &TrafficActivator::traffic);
}

}  // namespace game
