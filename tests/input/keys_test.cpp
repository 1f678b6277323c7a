// Keys and gamepad buttons (held / pressed / released by frame), gamepad
// axes and tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

using engine::Input;

// One frame of a case: the events fed before begin_frame, in order, then the three flags expected
// after it.
struct KeyStep {
    std::vector<std::pair<std::string, bool>> feed;
    bool held, pressed, released;  // of "space" in this frame
};

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
};

// A down and an up fed before the same frame are spread over two: frame 0 reads held and pressed,
// frame 1 released. Without that a quick tap would be lost. A repeated down keeps held true but
// does not set pressed again.
const std::vector<KeyCase> kKeyCases = {
    {"press_hold_release",
     {{{{"space", true}}, true, true, false},
      {{}, true, false, false},
      {{{"space", false}}, false, false, true},
      {{}, false, false, false}}},
    {"tap_between_frames_is_held_for_one_frame",
     {{{{"space", true}, {"space", false}}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
    {"repeated_down_is_not_a_new_press",
     {{{{"space", true}}, true, true, false}, {{{"space", true}}, true, false, false}}},
    {"names_are_not_case_sensitive",
     {{{{"SPACE", true}}, true, true, false}, {{{"Space", false}}, false, false, true}}},
    {"release_of_a_key_not_down_does_nothing", {{{{"space", false}}, false, false, false}}},
    {"other_keys_do_not_count", {{{{"escape", true}, {"spaces", true}}, false, false, false}}},
};

class KeyFrames : public ::testing::TestWithParam<KeyCase> {
protected:
    // A fresh input for each case.
    Input input;
};

// Feeds the same names to the keyboard and to the gamepad buttons, so one table checks that both
// follow the same frame rules.
TEST_P(KeyFrames, KeysAndGamepadButtonsFollowTheFrames) {
    Input& in = input;
    int frame = 0;
    for (const auto& step : GetParam().steps) {
        for (const auto& [name, down] : step.feed) {
            in.feed_key(name, down);
            in.feed_gamepad_button(name, down);
        }
        // The fed events become this frame's flags here, so feeding comes before it and the
        // queries after it.
        in.begin_frame();
        EXPECT_EQ(in.key_held("space"), step.held) << "frame " << frame;
        EXPECT_EQ(in.key_pressed("space"), step.pressed) << "frame " << frame;
        EXPECT_EQ(in.key_released("space"), step.released) << "frame " << frame;
        EXPECT_EQ(in.gamepad_held("space"), step.held) << "frame " << frame;
        EXPECT_EQ(in.gamepad_pressed("space"), step.pressed) << "frame " << frame;
        EXPECT_EQ(in.gamepad_released("space"), step.released) << "frame " << frame;
        ++frame;
    }
}

// The case names become test names, where gtest accepts letters, digits and underscores, hence the
// underscores in the table.
INSTANTIATE_TEST_SUITE_P(Input, KeyFrames, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DeviceInput : public ::testing::Test {
protected:
    Input in;
};

// Sticks are held to -1..1 and triggers to 0..1, so -0.5 on a trigger reads 0 while -0.75 on a
// stick stays. NaN reads as 0, and axis names ignore case.
TEST_F(DeviceInput, GamepadAxesAreClampedToTheirRanges) {
    struct AxisCase {
        const char* axis;
        float fed;
        float read;
    };
    const AxisCase cases[] = {
        {"left_x", 0.25f, 0.25f},      {"left_x", 3.0f, 1.0f},        {"right_y", -2.0f, -1.0f},
        {"trigger_left", -0.5f, 0.0f}, {"trigger_right", 1.5f, 1.0f}, {"left_y", NAN, 0.0f},
        {"LEFT_Y", -0.75f, -0.75f},    {"trigger_right", 0.4f, 0.4f},
    };
    for (const auto& c : cases) {
        in.feed_gamepad_axis(c.axis, c.fed);
        // Axes are read straight after feeding, with no begin_frame between, unlike the keys and
        // buttons.
        EXPECT_FLOAT_EQ(in.gamepad_axis(c.axis), c.read) << c.axis << " fed " << c.fed;
    }
    // An unknown axis name is ignored and reads as 0.
    in.feed_gamepad_axis("wheel", 0.5f);
    EXPECT_FLOAT_EQ(in.gamepad_axis("wheel"), 0.0f);
}

TEST_F(DeviceInput, DisconnectingTheGamepadClearsAxesAndLiftsButtons) {
    in.feed_gamepad_connected(true);
    in.feed_gamepad_axis("left_x", -0.8f);
    in.feed_gamepad_button("b", true);
    in.begin_frame();
    // Stops here if the button was not down, since the release checked below would then mean
    // nothing.
    ASSERT_TRUE(in.gamepad_held("b"));
    // No button-up is fed: the disconnect alone has to produce the release in the next frame, or
    // the button would stay stuck down.
    in.feed_gamepad_connected(false);
    in.begin_frame();
    EXPECT_FALSE(in.gamepad_connected());
    EXPECT_FLOAT_EQ(in.gamepad_axis("left_x"), 0.0f);
    EXPECT_FALSE(in.gamepad_held("b"));
    EXPECT_TRUE(in.gamepad_released("b"));
}

TEST_F(DeviceInput, FocusLossReleasesHeldKeys) {
    in.feed_key("left", true);
    in.begin_frame();
    // The key's up event may go to another window once focus is gone, so losing focus has to count
    // as the release.
    in.feed_focus_lost();
    in.begin_frame();
    EXPECT_FALSE(in.key_held("left"));
    EXPECT_TRUE(in.key_released("left"));
}

TEST_F(DeviceInput, TiltKeepsTheLastFiniteReading) {
    EXPECT_FALSE(in.has_tilt());
    in.feed_tilt({0.3f, -0.9f, 0.1f});
    // One NaN component discards the whole reading, including its two finite zeros, so the earlier
    // vector stays intact.
    in.feed_tilt({NAN, 0.0f, 0.0f});
    EXPECT_TRUE(in.has_tilt());
    EXPECT_EQ(in.tilt(), engine::Vec3(0.3f, -0.9f, 0.1f));
}

}  // namespace
