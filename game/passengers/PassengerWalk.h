#pragma once
// How every passenger walks: straight towards a target by at most its speed
// setting × 0.1 world units per second, never past the target.
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game::passengers {

// World units covered per second for a walker's speed setting.
inline float walking_speed(float speed_setting) { return speed_setting * 0.1f; }

// Moves `mover` towards `target` by one frame of dt seconds.
void step_towards(engine::Object& mover, const engine::Vec3& target, float speed_setting, float dt);
// Turns `mover` about the vertical axis to look at `target`; standing on it, it keeps its heading.
void face(engine::Object& mover, const engine::Vec3& target);
// Plays "walking" on the object's animator, when it has one.
void play_walking(engine::Object& walker);

}  // namespace game::passengers
