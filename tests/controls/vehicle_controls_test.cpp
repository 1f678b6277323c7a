// VehicleControls: the current mode's controls only, pedals and buttons,
// tilt, keyboard and gamepad through the same controls, holds, and no input
// at all once the controls are hidden.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/vehicle/ControlSettings.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::ControlsTest;
using controlstest::kAccelerate;
using controlstest::kBrake;
using controlstest::kHandbrake;
using controlstest::kLeft;
using controlstest::kRight;
using controlstest::kWheel;
using engine::ControlSettings;
using engine::DriverInput;
using engine::Vec2;

// The values follow DriverInput's order: throttle, steer, brake, handbrake. The brake pedal shows
// up as a throttle of -1, not in the brake value. A NaN in the result fails the comparison.
void expect_input(const DriverInput& d, float throttle, float steer, float brake, bool handbrake,
                  const std::string& where) {
    EXPECT_NEAR(d.throttle, throttle, 1e-5f) << where;
    EXPECT_NEAR(d.steer, steer, 1e-5f) << where;
    EXPECT_NEAR(d.brake, brake, 1e-5f) << where;
    EXPECT_EQ(d.handbrake, handbrake) << where;
}

// Mode 0 shows the buttons, 1 the tilt group and 2 the wheel. Any other number, such as 7 or -1
// below, is expected to show the wheel.
struct ModeCase {
    std::int32_t mode;
    bool buttons, tilt, wheel;
};

class ModeGroups : public ControlsTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeGroups, OnlyTheCurrentModesControlsAreShown) {
    const ModeCase& c = GetParam();
    ControlSettings::of(*runtime).mode = c.mode;
    // The groups are switched during a frame, so writing the mode alone changes nothing on screen
    // yet.
    frames();
    EXPECT_EQ(find("Canvas/Controls/ButtonsGroup")->active(), c.buttons);
    EXPECT_EQ(find("Canvas/Controls/TiltGroup")->active(), c.tilt);
    EXPECT_EQ(find("Canvas/Controls/WheelGroup")->active(), c.wheel);
    EXPECT_TRUE(find("Canvas/Controls/Pedals")->active());
    // A hidden group's controls take no presses.
    press(1, kLeft);
    frames();
    // In wheel mode the same point lies inside the wheel's rectangle, so this checks that the
    // hidden button does not take the press as well.
    EXPECT_EQ(button("ButtonsGroup/Left")->pressed, c.buttons);
}

// Named by position in the list and not by mode, since the minus sign of -1 is not allowed in a
// test name. Mode 7 is therefore mode_3.
INSTANTIATE_TEST_SUITE_P(Controls, ModeGroups,
                         ::testing::Values(ModeCase{0, true, false, false}, ModeCase{1, false, true, false},
                                           ModeCase{2, false, false, true}, ModeCase{7, false, false, true},
                                           ModeCase{-1, false, false, true}),
                         [](const auto& info) { return "mode_" + std::to_string(info.index); });

TEST_F(ControlsTest, StartsWithTheWheelAndFollowsModeChanges) {
    // Nothing has set a mode yet, so this checks the default as left by the frames in SetUp.
    EXPECT_FALSE(find("Canvas/Controls/ButtonsGroup")->active());
    EXPECT_TRUE(find("Canvas/Controls/WheelGroup")->active());
    ControlSettings::of(*runtime).mode = 0;
    frames();
    EXPECT_TRUE(find("Canvas/Controls/ButtonsGroup")->active());
    EXPECT_FALSE(find("Canvas/Controls/WheelGroup")->active());
}

TEST_F(ControlsTest, PedalsAndHandbrakeHeldByFingers) {
    press(1, kAccelerate);
    press(2, kHandbrake);
    frames();
    expect_input(drive(), 1, 0, 0, true, "accelerate and handbrake held");
    lift(1, kAccelerate);
    lift(2, kHandbrake);
    // Two lifts and a new press arrive before the same frame, and all of them must count in it.
    press(3, kBrake);
    frames();
    expect_input(drive(), -1, 0, 0, false, "brake held");
    // Sliding off the pedal keeps it held until the finger lifts.
    move(3, {640, 100});
    frames();
    EXPECT_TRUE(button("Pedals/Brake")->pressed);
    lift(3, {640, 100});
    frames();
    expect_input(drive(), 0, 0, 0, false, "all lifted");
}

TEST_F(ControlsTest, DirectionButtonsSteerInButtonMode) {
    ControlSettings::of(*runtime).mode = ControlSettings::kDirectionButtons;
    frames();
    press(1, kRight);
    frames();
    EXPECT_FLOAT_EQ(drive().steer, 1.0f);
    press(2, kLeft);
    frames();
    // Both buttons are held, so right and left add up to 1 - 1 = 0. Neither wins by being pressed
    // later.
    EXPECT_FLOAT_EQ(drive().steer, 0.0f);
    lift(1, kRight);
    frames();
    EXPECT_FLOAT_EQ(drive().steer, -1.0f);
    // Switching away hides the held button, which lets go.
    ControlSettings::of(*runtime).mode = ControlSettings::kSteeringWheel;
    frames();
    EXPECT_FALSE(button("ButtonsGroup/Left")->pressed);
    EXPECT_EQ(drive().steer, 0.0f);
    // Finger 2 is still down on kLeft. Coming back into view must not press the button again,
    // because a hold lost by hiding needs a new press.
    ControlSettings::of(*runtime).mode = ControlSettings::kDirectionButtons;
    frames();
    EXPECT_FALSE(button("ButtonsGroup/Left")->pressed);
    EXPECT_EQ(drive().steer, 0.0f);
}

// Going from above the centre to its right is a quarter turn clockwise, and 90 of 450 degrees
// gives 0.2. The frame between press and move fixes the angle the turn is measured from.
TEST_F(ControlsTest, WheelSteersOnlyInWheelMode) {
    press(1, kWheel + Vec2(0, -100));
    frames();
    move(1, kWheel + Vec2(100, 0));
    frames();
    EXPECT_NEAR(drive().steer, 0.2f, 1e-5f);
    // The finger stays on the wheel, so the zero comes from the mode change and not from a
    // release.
    ControlSettings::of(*runtime).mode = ControlSettings::kTilt;
    frames();
    EXPECT_EQ(drive().steer, 0.0f);
}

TEST_F(ControlsTest, TiltSteersInTiltMode) {
    ControlSettings::of(*runtime).mode = ControlSettings::kTilt;
    frames();
    EXPECT_EQ(drive().steer, 0.0f);  // no sensor yet
    struct TiltCase {
        float x, steer;
    };
    // Steering is x divided by 0.5 and limited to -1 to 1: 0.25 gives 0.5, and 0.9 would give 1.8
    // but stops at 1. 0.04 lies in the dead zone and gives 0, where plain division would give
    // 0.08. Past the dead zone nothing is subtracted, as -0.1 still gives the full -0.2.
    for (const auto& c : {TiltCase{0.25f, 0.5f}, TiltCase{-0.1f, -0.2f}, TiltCase{0.04f, 0.0f}, TiltCase{0.9f, 1.0f},
                          TiltCase{-3.0f, -1.0f}}) {
        input().feed_tilt({c.x, -0.9f, 0.0f});
        frames();
        EXPECT_NEAR(drive().steer, c.steer, 1e-5f) << "tilt " << c.x;
    }
    // Keys win over the tilt.
    key("a", true);
    frames();
    EXPECT_FLOAT_EQ(drive().steer, -1.0f);
    key("a", false);
    frames();
    EXPECT_FLOAT_EQ(drive().steer, -1.0f);  // back to the last tilt reading
    // The last reading stays in force until another arrives, so the steering only centres once a
    // level one is fed.
    input().feed_tilt({0.0f, -1.0f, 0.0f});
    frames();
    EXPECT_EQ(drive().steer, 0.0f);
}

struct KeyCase {
    const char* name;
    std::int32_t mode;
    const char* key;
    const char* control;  // the on-screen control the key presses, or "" for none
    DriverInput expect;
};

// Wheel mode has no steering keys in this list, because there a key turns the wheel over many
// frames and does not reach full steering in one. In tilt mode there is no steering button to
// press, so those keys act on the steering directly.
const std::vector<KeyCase> kKeyCases = {
    {"up_accelerates", 2, "up", "Pedals/Accelerate", {1, 0, 0, false}},
    {"w_accelerates", 0, "w", "Pedals/Accelerate", {1, 0, 0, false}},
    {"down_brakes", 2, "down", "Pedals/Brake", {-1, 0, 0, false}},
    {"s_brakes", 1, "s", "Pedals/Brake", {-1, 0, 0, false}},
    {"space_is_the_handbrake", 2, "space", "Pedals/Handbrake", {0, 0, 0, true}},
    {"right_presses_the_right_button", 0, "right", "ButtonsGroup/Right", {0, 1, 0, false}},
    {"a_presses_the_left_button", 0, "a", "ButtonsGroup/Left", {0, -1, 0, false}},
    {"d_steers_right_with_tilt", 1, "d", "", {0, 1, 0, false}},
    {"left_steers_left_with_tilt", 1, "left", "", {0, -1, 0, false}},
};

class KeyControls : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyControls, KeysPressTheOnScreenControls) {
    const KeyCase& c = GetParam();
    ControlSettings::of(*runtime).mode = c.mode;
    frames();
    key(c.key, true);
    frames();
    // A case without a control skips the button check, and only the driver input is compared.
    if (*c.control) {
        EXPECT_TRUE(button(c.control)->pressed);
    }
    const DriverInput held = drive();
    expect_input(held, c.expect.throttle, c.expect.steer, c.expect.brake, c.expect.handbrake, "held");
    key(c.key, false);
    frames();
    if (*c.control) {
        EXPECT_FALSE(button(c.control)->pressed);
    }
    // One frame after the key goes up everything must be back at zero, so nothing may fade out
    // slowly in these cases.
    expect_input(drive(), 0, 0, 0, false, "released");
}

INSTANTIATE_TEST_SUITE_P(Controls, KeyControls, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A key moves the wheel step by step: after one frame it is below a tenth of the lock, 45 of 450
// degrees, and a further 60 frames must be enough to reach the lock.
TEST_F(ControlsTest, ArrowKeysTurnTheWheelTowardsTheLockAndLetItReturn) {
    key("right", true);
    frames();
    const float first = drive().steer;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.1f);
    frames(60);
    EXPECT_FLOAT_EQ(wheel->steering_input(), 1.0f);
    EXPECT_FLOAT_EQ(drive().steer, 1.0f);
    key("right", false);
    // The wheel returns 180 degrees in 15 frames, which is 12 a frame, so 450 degrees take 38
    // frames and 60 leave room. The result must be exactly 0.
    frames(60);
    EXPECT_EQ(drive().steer, 0.0f);
}

// The finger and the key hold the pedal separately, so the key going up takes away only its own
// hold.
TEST_F(ControlsTest, AFingerOnThePedalOutlastsTheKey) {
    press(1, kAccelerate);
    key("up", true);
    frames();
    key("up", false);
    frames();
    EXPECT_TRUE(button("Pedals/Accelerate")->pressed);
    lift(1, kAccelerate);
    frames();
    EXPECT_FALSE(button("Pedals/Accelerate")->pressed);
}

TEST_F(ControlsTest, GamepadFeedsTheSameControls) {
    input().feed_gamepad_connected(true);
    input().feed_gamepad_axis("trigger_right", 0.6f);
    input().feed_gamepad_axis("trigger_left", 0.1f);  // inside the dead zone
    frames();
    EXPECT_TRUE(button("Pedals/Accelerate")->pressed);
    EXPECT_FALSE(button("Pedals/Brake")->pressed);
    // The pedal counts as pressed, but the throttle keeps the trigger's 0.6 and does not jump to
    // 1. The left trigger's 0.1 must count as zero, or the result would be 0.5.
    expect_input(drive(), 0.6f, 0, 0, false, "trigger");
    // The brake/reverse trigger takes away from the throttle.
    input().feed_gamepad_axis("trigger_left", 0.4f);
    frames();
    EXPECT_TRUE(button("Pedals/Brake")->pressed);
    // 0.6 forward less 0.4 back leaves 0.2, and the brake value stays 0.
    expect_input(drive(), 0.2f, 0, 0, false, "both triggers");
    input().feed_gamepad_axis("trigger_left", 0.0f);
    ControlSettings::of(*runtime).mode = ControlSettings::kDirectionButtons;
    input().feed_gamepad_axis("left_x", -0.5f);
    input().feed_gamepad_button("b", true);
    frames(2);
    EXPECT_TRUE(button("ButtonsGroup/Left")->pressed);
    // The right trigger has not been fed again, so its 0.6 still holds. The stick presses the left
    // button but steers by its own -0.5, not the button's full -1.
    expect_input(drive(), 0.6f, -0.5f, 0, true, "stick and handbrake");
    // No axis or button is set back first, so disconnecting has to drop the values that were last
    // fed.
    input().feed_gamepad_connected(false);
    frames(2);
    expect_input(drive(), 0, 0, 0, false, "disconnected");
}

// A button pressed by code holds without a finger or key, but unlike a finger's hold it ends when
// a key for the same button goes up.
TEST_F(ControlsTest, GameCodeCanLatchAButton) {
    // As a brake handler does: the handbrake stays applied until something releases it.
    button("Pedals/Handbrake")->pressed = true;
    frames(10);
    EXPECT_TRUE(drive().handbrake);
    key("space", true);
    frames();
    key("space", false);
    frames();
    EXPECT_FALSE(drive().handbrake);
}

TEST_F(ControlsTest, HiddenOrDisabledControlsProduceNothing) {
    press(1, kAccelerate);
    key("space", true);
    frames();
    ASSERT_TRUE(controls->active_and_enabled());
    expect_input(drive(), 1, 0, 0, true, "shown");

    // No frame runs before the check, so driver_input() itself must give zeros as soon as the
    // controls are hidden.
    find("Canvas/Controls")->set_active(false);
    EXPECT_FALSE(controls->active_and_enabled());
    expect_input(drive(), 0, 0, 0, false, "hidden");
    // A hold set while hidden is remembered but gives nothing until the controls are shown again.
    controls->hold({1, 1, 0, false});
    frames(3);
    expect_input(drive(), 0, 0, 0, false, "hidden while held");

    find("Canvas/Controls")->set_active(true);
    frames();
    // The finger and the space key are still down, yet the handbrake reads false: the hold
    // replaces the whole input and is not mixed with it.
    expect_input(drive(), 1, 1, 0, false, "shown while held");
    // Disabling the component silences it even though the hold is still set.
    controls->set_enabled(false);
    EXPECT_FALSE(controls->active_and_enabled());
    expect_input(drive(), 0, 0, 0, false, "disabled");
}

TEST_F(ControlsTest, HoldOverridesTheControlsUntilReleased) {
    press(1, kBrake);
    frames();
    controls->hold({0.5f, -0.3f, 0.25f, false});
    frames();
    EXPECT_TRUE(controls->holding());
    expect_input(drive(), 0.5f, -0.3f, 0.25f, false, "held");
    // Each value is limited on its own: 7 becomes 1, NaN becomes 0 and a brake of -2 becomes 0. It
    // applies at once, without a frame.
    controls->hold({7.0f, NAN, -2.0f, true});
    expect_input(drive(), 1, 0, 0, true, "clamped");
    controls->release_hold();
    EXPECT_FALSE(controls->holding());
    // Finger 1 has been on the brake all along, so ending the hold brings its -1 straight back.
    expect_input(drive(), -1, 0, 0, false, "released");
}

// The mode is kept with the runtime and not with the scene, so a load leaves it alone. It is
// checked before any frame, and then the new scene's groups must follow it.
TEST_F(ControlsTest, ControlModeSurvivesASceneLoad) {
    start({controlstest::build_controls, controlstest::build_controls});
    ControlSettings::of(*runtime).mode = ControlSettings::kTilt;
    frames();
    ASSERT_TRUE(runtime->load_now(1));
    EXPECT_EQ(runtime->scene()->name(), "S1");
    EXPECT_EQ(ControlSettings::of(*runtime).mode, ControlSettings::kTilt);
    frames();
    EXPECT_TRUE(find("Canvas/Controls/TiltGroup")->active());
    EXPECT_FALSE(find("Canvas/Controls/WheelGroup")->active());
}

// Modes 0 to 2 pass through effective_mode() unchanged, and any other tried here reads as the
// wheel. This is the same fallback ModeGroups sees on screen.
TEST(ControlSettingsMode, UnknownModesReadAsTheWheel) {
    ControlSettings settings;
    EXPECT_EQ(settings.mode, ControlSettings::kSteeringWheel);
    for (std::int32_t m : {0, 1, 2}) {
        settings.mode = m;
        EXPECT_EQ(settings.effective_mode(), m);
    }
    for (std::int32_t m : {3, -1, 1000}) {
        settings.mode = m;
        EXPECT_EQ(settings.effective_mode(), ControlSettings::kSteeringWheel);
    }
}

}  // namespace
