#pragma once
// The 15-second cycle both traffic light heads share. A head of one road and
// the head of the crossing road run it in opposite order and show yellow
// together, so a pair stands at the two roads of a crossing.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

enum class Lamp { none, green, yellow, red };

inline constexpr float kLightCycleSeconds = 15.0f;

// The lamp a head shows with this much of the countdown left; none on a
// window's bound (15, 10, 6.5) and at or below 0, where nothing changes.
// `crossing` is the head of the crossing road, red while the other is green.
Lamp lamp_for_countdown(float countdown, bool crossing);

struct LightLamps {
    engine::ObjectRef red, green, yellow;
};

// Switches the three lamps for one window, in the order green, yellow, red;
// false for Lamp::none, which changes nothing.
bool show_lamp(const LightLamps& lamps, Lamp lit);

// What a head last showed, and the count of active-flag changes right
// after (Object::active_self_changes). While no object's own flag changed
// since and the lamps are the same three distinct objects, they all stand
// as showing that lamp again would leave them, so it is not shown again.
struct ShownLamps {
    Lamp lamp = Lamp::none;
    std::uint64_t changes = 0;
    LightLamps lamps;
};

// One frame of a head's countdown: counts down by dt, shows the window the
// new value falls in, and restarts at 15 once it reaches 0. Returns the lamp
// shown this frame (none outside every window). Every frame of a window
// leaves the lamps as showing it does, also after other code switched one.
Lamp run_light_frame(float& countdown, float dt, bool crossing, const LightLamps& lamps, ShownLamps& shown);

}  // namespace game
