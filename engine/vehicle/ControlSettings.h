#pragma once
// The driving controls' settings: which on-screen controls the player
// drives with. One for each runtime; scene loads leave it alone.
#include <cstdint>

namespace engine {

class Runtime;

class ControlSettings {
public:
    static constexpr std::int32_t kDirectionButtons = 0;
    static constexpr std::int32_t kTilt = 1;
    static constexpr std::int32_t kSteeringWheel = 2;

    static ControlSettings& of(Runtime& runtime);

    // The mobile control mode: 0 direction buttons, 1 tilt, 2 steering wheel.
    // The controls read any other value as the steering wheel.
    std::int32_t mode = kSteeringWheel;

    // The mode the controls use: `mode`, or the steering wheel when it is not one of the three.
    std::int32_t effective_mode() const;
};

}  // namespace engine
