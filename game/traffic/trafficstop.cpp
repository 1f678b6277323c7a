/*
 * Once a tagged car enters, the bus is looked up by tag at that moment; without a bus or a path
 * mover on it, nothing happens.
 */
#include "game/traffic/trafficstop.h"

#include "engine/path/PathMover.h"
#include "game/state/Tags.h"

namespace game {

void trafficstop::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::traffic_car)) return;
    engine::Object* bus = find_with_tag(tags::traffic_bus);
    if (!bus) return;
    if (auto* mover = bus->get<engine::PathMover>()) mover->set_enabled(false);
}

void trafficstop::describe(engine::Describer<trafficstop>&) {}

}  // namespace game
