/*
 * Counts and logs each collision with the bus, then halts the car's path mover if it has one.
 */
#include "game/traffic/TrafficCarCrash.h"

#include "engine/core/Log.h"
#include "engine/path/PathMover.h"
#include "game/traffic/BusContact.h"

namespace game {

void TrafficCarCrash::on_collision_enter(engine::Object& other) {
    if (!part_of_bus(other)) return;
    hits.value += 1;
    engine::Log::info("TRAFFIC: '" + object().path() + "' was hit by the bus");
    if (auto* mover = object().get<engine::PathMover>()) {
        mover->tween().pause();
        // TrafficLightStop::release plays only enabled movers, so a car hit while queueing stays
        // put when the light turns green.
        mover->set_enabled(false);
    }
}

void TrafficCarCrash::describe(engine::Describer<TrafficCarCrash>& d) { d.field("hits", &TrafficCarCrash::hits); }

}  // namespace game
