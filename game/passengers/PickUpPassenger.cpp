/*
 * Finds the bus's entry point by tag once, at start, then each frame plays the walking clip and
 * steps the passenger towards that point. The heading is never changed here.
 */
#include "game/passengers/PickUpPassenger.h"

#include "engine/core/Runtime.h"
#include "game/passengers/PassengerWalk.h"
#include "game/state/Tags.h"

namespace game {

void PickUpPassenger::on_start() { pos = engine::ObjectRef(find_with_tag(tags::bus_enter_point)); }

void PickUpPassenger::on_frame() { People_animation(); }

void PickUpPassenger::People_animation() {
    // Played before the checks, so the clip runs even when the walker or the target is missing.
    passengers::play_walking(object());
    engine::Object* body = man.get();
    engine::Object* target = pos.get();
    if (!body || !target) {
        if (!body)
            faults_.missing(*this, &PickUpPassenger::man);
        else
            faults_.scene(*this, "no active \"BusEnterPoint\" found");
        return;
    }
    // The target's position is read every frame, so the walk follows an entry point that moves.
    passengers::step_towards(*body, target->position(), movementSpeed, runtime().dt());
}

void PickUpPassenger::describe(engine::Describer<PickUpPassenger>& d) {
    d.field("movementSpeed", &PickUpPassenger::movementSpeed);
    d.field("man", &PickUpPassenger::man);
    d.field("pos", &PickUpPassenger::pos);
    d.method("People_animation", &PickUpPassenger::People_animation);
}

}  // namespace game
