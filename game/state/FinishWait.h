#pragma once
// The wait at a finish point, shared by the modes that end a level there:
// the bus is held where it stopped, the countdown is put away and the
// parking progress shows for three seconds of game time before the level
// completes (pausing holds the wait).
#include "engine/core/Handle.h"

namespace game::finish {

inline constexpr float kWaitSeconds = 3.0f;

// The first step of the wait. False when the bus has no body to hold.
bool hold(const engine::ObjectRef& bus, const engine::ObjectRef& countdown, const engine::ObjectRef& progress);

}  // namespace game::finish
