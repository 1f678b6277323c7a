/*
 * Plays the walking clip on this object's own animator; without one, the call does nothing.
 */
#include "game/passengers/DropPassenger.h"

#include "engine/anim/Animator.h"

namespace game {

void DropPassenger::People_animation() {
    if (auto* animator = object().get<engine::Animator>()) animator->play("walking");
}

void DropPassenger::describe(engine::Describer<DropPassenger>& d) {
    d.method("People_animation", &DropPassenger::People_animation);
}

}  // namespace game
