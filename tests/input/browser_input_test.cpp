// What a browser's events become: key and gamepad button names, sticks, and
// the device's motion reading as tilt on a screen in either orientation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/input/BrowserKeys.h"
#include "engine/input/MotionTilt.h"

namespace {

TEST(BrowserKeys, CodesGetTheDesktopWindowsNames) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"KeyA", "a"},
        {"KeyZ", "z"},
        {"Digit0", "0"},
        {"Digit9", "9"},
        {"ArrowUp", "up"},
        {"ArrowLeft", "left"},
        {"Space", "space"},
        {"Escape", "escape"},
        {"BrowserBack", "escape"},
        {"Enter", "return"},
        {"NumpadEnter", "return"},
        {"ShiftLeft", "left_shift"},
        {"ControlRight", "right_ctrl"},
        {"AltLeft", "left_alt"},
        {"PageDown", "pagedown"},
        {"F1", "f1"},
        {"F12", "f12"},
        {"Backspace", "backspace"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::browser_key_name(c.code), c.name) << c.code;
}

TEST(BrowserKeys, CodesWithoutANameGiveNone) {
    for (const char* code : {"", "Key", "KeyAB", "Keya", "Digit", "Digit10", "F0", "F13", "F01", "MetaLeft", "Numpad5",
                             "IntlBackslash", "Unidentified"})
        EXPECT_EQ(engine::browser_key_name(code), "") << code;
}

TEST(BrowserKeys, StandardGamepadButtons) {
    EXPECT_STREQ(engine::browser_pad_button(0), "a");
    EXPECT_STREQ(engine::browser_pad_button(1), "b");
    EXPECT_STREQ(engine::browser_pad_button(9), "start");
    EXPECT_STREQ(engine::browser_pad_button(12), "dpup");
    EXPECT_STREQ(engine::browser_pad_button(15), "dpright");
    // The triggers are read as axes, not buttons.
    EXPECT_EQ(engine::browser_pad_button(6), nullptr);
    EXPECT_EQ(engine::browser_pad_button(7), nullptr);
    EXPECT_EQ(engine::browser_pad_button(-1), nullptr);
    EXPECT_EQ(engine::browser_pad_button(17), nullptr);
}

TEST(BrowserKeys, SticksLoseTheirDeadZoneAndStayInRange) {
    EXPECT_EQ(engine::browser_stick(0.0), 0.0f);
    EXPECT_EQ(engine::browser_stick(0.1), 0.0f);
    EXPECT_EQ(engine::browser_stick(-0.1), 0.0f);
    EXPECT_FLOAT_EQ(engine::browser_stick(1.0), 1.0f);
    EXPECT_FLOAT_EQ(engine::browser_stick(-1.0), -1.0f);
    EXPECT_FLOAT_EQ(engine::browser_stick(3.0), 1.0f);
    EXPECT_GT(engine::browser_stick(0.5), 0.3f);
    EXPECT_LT(engine::browser_stick(0.5), 0.5f);
    EXPECT_EQ(engine::browser_stick(std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

// A phone held upright and lying face up, and dipped to each side, read as
// a browser reports it (the push that holds it up, in m/s^2).
TEST(MotionTilt, FlatAndUprightInPortrait) {
    engine::Vec3 t;
    ASSERT_TRUE(engine::tilt_from_motion(engine::Vec3(0.0f, 0.0f, 9.80665f), 0, t));
    EXPECT_NEAR(t.x, 0.0f, 1e-6f);
    EXPECT_NEAR(t.y, 0.0f, 1e-6f);
    EXPECT_NEAR(t.z, -1.0f, 1e-6f);
    ASSERT_TRUE(engine::tilt_from_motion(engine::Vec3(0.0f, 9.80665f, 0.0f), 0, t));
    EXPECT_NEAR(t.y, -1.0f, 1e-6f);
}

TEST(MotionTilt, DippingTheShownRightEdgeSteersRightInEveryOrientation) {
    // With the right edge of the screen as shown dipped, the device's
    // reading points to its raised left edge; which device axis that is
    // depends on how far the screen is turned.
    const float g = 9.80665f * 0.5f;
    const struct {
        int angle;
        engine::Vec3 reading;
    } cases[] = {
        {0, engine::Vec3(-g, 0.0f, 8.0f)},    // upright: the shown right is the device's +x
        {90, engine::Vec3(0.0f, g, 8.0f)},    // turned left: the shown right is the device's -y
        {180, engine::Vec3(g, 0.0f, 8.0f)},   // upside down: the shown right is -x
        {270, engine::Vec3(0.0f, -g, 8.0f)},  // turned right: the shown right is +y
        {-90, engine::Vec3(0.0f, -g, 8.0f)},  // the same as 270
        {88, engine::Vec3(0.0f, g, 8.0f)},    // rounded to 90
    };
    for (const auto& c : cases) {
        engine::Vec3 t;
        ASSERT_TRUE(engine::tilt_from_motion(c.reading, c.angle, t)) << c.angle;
        EXPECT_NEAR(t.x, 0.5f, 1e-5f) << c.angle;
        EXPECT_NEAR(t.y, 0.0f, 1e-5f) << c.angle;
    }
}

TEST(MotionTilt, ReadingsThatAreNotNumbersAreDropped) {
    engine::Vec3 t(1.0f, 2.0f, 3.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(engine::tilt_from_motion(engine::Vec3(nan, 0.0f, 0.0f), 0, t));
    EXPECT_FALSE(engine::tilt_from_motion(engine::Vec3(0.0f, inf, 0.0f), 90, t));
    EXPECT_FALSE(engine::tilt_from_motion(engine::Vec3(0.0f, 0.0f, -inf), 0, t));
    EXPECT_EQ(t, engine::Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
