#pragma once
// What the driver asks of the bus this frame. The on-screen controls (and
// the keyboard and gamepad, which feed them) produce it; the vehicle reads it.
#include "engine/core/Component.h"

namespace engine {

struct DriverInput {
    float throttle = 0.0f;  // -1..1; negative reverses
    float steer = 0.0f;     // -1 full left .. 1 full right
    float brake = 0.0f;     // 0..1
    bool handbrake = false;
};

// A component that produces driver input. Hiding its object (or disabling
// it) must stop all driving input: the vehicle reads only sources that are
// enabled on active objects.
class DriverInputSource : public Component {
public:
    virtual DriverInput driver_input() const = 0;
};

}  // namespace engine
