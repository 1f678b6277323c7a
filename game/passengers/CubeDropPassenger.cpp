/*
 * Finds the destination by its tag once, at start, then each frame steps the walker towards it and
 * turns him to face it.
 */
#include "game/passengers/CubeDropPassenger.h"

#include "engine/core/Runtime.h"
#include "game/passengers/PassengerWalk.h"
#include "game/state/Tags.h"

namespace game {

// This overwrites any pos set in the scene.
void CubeDropPassenger::on_start() { pos = engine::ObjectRef(find_with_tag(tags::passenger_destination)); }

void CubeDropPassenger::on_frame() { People_animation(); }

void CubeDropPassenger::People_animation() {
    engine::Object* body = man.get();
    engine::Object* target = pos.get();
    if (!body || !target) {
        if (!body)
            faults_.missing(*this, &CubeDropPassenger::man);
        else
            faults_.scene(*this, "no active \"PassengerDestination\" found");
        return;
    }
    // The heading is taken after the step, from the new position; once the walker stands on the
    // target, face leaves it unchanged.
    passengers::step_towards(*body, target->position(), movementSpeed, runtime().dt());
    passengers::face(*body, target->position());
}

void CubeDropPassenger::describe(engine::Describer<CubeDropPassenger>& d) {
    d.field("movementSpeed", &CubeDropPassenger::movementSpeed);
    d.field("man", &CubeDropPassenger::man);
    d.field("pos", &CubeDropPassenger::pos);
    d.method("People_animation", &CubeDropPassenger::People_animation);
}

}  // namespace game
