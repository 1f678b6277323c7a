/*
 * Moves and turns walkers directly through their transforms, one frame at a time.
 */
#include "game/passengers/PassengerWalk.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game::passengers {

void step_towards(engine::Object& mover, const engine::Vec3& target, float speed_setting, float dt) {
    const engine::Vec3 from = mover.position();
    const engine::Vec3 gap = target - from;
    const float distance = glm::length(gap);
    const float step = walking_speed(speed_setting) * dt;
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(step > 0.0f) || !std::isfinite(distance)) return;
    // With setting 10 and dt 0.02 the step is 0.02, so a gap of 4 shrinks by 0.005 of itself.
    mover.set_position(step >= distance ? target : from + gap * (step / distance));
}

void face(engine::Object& mover, const engine::Vec3& target) {
    engine::Vec3 flat = target - mover.position();
    flat.y = 0.0f;
    if (glm::length(flat) < 1e-4f) return;
    mover.set_yaw(engine::yaw_of_direction(flat));
}

void play_walking(engine::Object& walker) {
    if (auto* animator = walker.get_in_children<engine::Animator>()) animator->play("walking");
}

}  // namespace game::passengers
