#pragma once
// The root of the on-screen driving controls. It shows the controls of the
// current control mode (ControlSettings) and hides the other modes' groups,
// routes the keyboard and the gamepad into the same on-screen controls, and
// gathers them into the driver input the vehicle reads:
// - steering from the wheel (mode 2), the left/right buttons (mode 0) or
//   the device's tilt (mode 1, where keys and the stick steer directly);
// - throttle from the accelerate pedal less the brake/reverse pedal (the
//   vehicle brakes on a throttle against its rolling direction and reverses
//   once stopped); handbrake from its button. The controls never set the
//   plain brake: only a hold does.
// A hidden or disabled control gives nothing; a hidden VehicleControls
// gives no input at all, held input included.
//
// Keys: up/w accelerate, down/s brake and reverse, left/a and right/d steer, space
// handbrake. Gamepad: left stick x steers, right trigger accelerates, left
// trigger brakes and reverses, button "b" is the handbrake.
#include <optional>

#include "engine/content/Reflection.h"
#include "engine/vehicle/DriverInput.h"
#include "engine/vehicle/OnScreenButton.h"
#include "engine/vehicle/OnScreenSteeringWheel.h"

namespace engine {

class VehicleControls : public DriverInputSource {
public:
    CompRef<OnScreenSteeringWheel> wheel;
    CompRef<OnScreenButton> steer_left;
    CompRef<OnScreenButton> steer_right;
    CompRef<OnScreenButton> accelerate;
    CompRef<OnScreenButton> brake;  // brake, then reverse
    CompRef<OnScreenButton> handbrake;
    // Shown only in their own mode.
    ObjectRef buttons_group;
    ObjectRef tilt_group;
    ObjectRef wheel_group;
    float tilt_full = 0.5f;        // sideways tilt (g) that gives full lock
    float tilt_dead_zone = 0.05f;  // sideways tilt (g) read as level
    float stick_dead_zone = 0.15f;

    DriverInput driver_input() const override;
    // Drives with a fixed input until release_hold, whatever the controls
    // say; values are clamped to their ranges.
    void hold(DriverInput input);
    void release_hold() { hold_.reset(); }
    bool holding() const { return hold_.has_value(); }

    void on_start() override { show_mode(); }
    void on_frame() override;
    static void describe(Describer<VehicleControls>& d);

private:
    void show_mode();
    void route_keys_and_gamepad(std::int32_t mode);
    // Hands the keys' and pad's reading to the on-screen controls of the mode.
    void route(std::int32_t mode, float throttle, float braking, float hand, float steer);
    float tilt_steer() const;

    std::optional<DriverInput> hold_;
    float direct_steer_ = 0.0f;  // keys or stick in tilt mode
};

}  // namespace engine
