// The vehicle controls skip their look-ups by name while the keys and the
// pad are at rest: "at rest" must mean that every one of them reads zero.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/input/Input.h"

namespace {

using engine::Input;

struct IdleCase {
    const char* name;
    std::function<void(Input&)> feed;
    bool keys_idle, pad_idle;
};

const IdleCase kIdleCases[] = {
    {"nothing_fed", [](Input&) {}, true, true},
    {"a_key_held", [](Input& in) { in.feed_key("w", true); }, false, true},
    {"a_key_pressed_and_released_in_one_frame", [](Input& in) {
         in.feed_key("w", true);
         in.feed_key("w", false);
     },
     false, true},
    {"a_pad_button_held", [](Input& in) { in.feed_gamepad_button("b", true); }, true, false},
    {"one_axis_off_centre", [](Input& in) { in.feed_gamepad_axis("left_x", -0.01f); }, true, false},
    {"a_trigger_pulled", [](Input& in) { in.feed_gamepad_axis("trigger_right", 1.0f); }, true, false},
    {"axes_back_at_zero", [](Input& in) {
         in.feed_gamepad_axis("trigger_right", 0.6f);
         in.feed_gamepad_axis("trigger_right", 0.0f);
         in.feed_gamepad_axis("left_x", -0.0f);
     },
     true, true},
    {"a_key_let_go", [](Input& in) {
         in.feed_key("up", true);
         in.begin_frame();
         in.feed_key("up", false);
     },
     true, true},
};

class InputIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(InputIdle, IsIdleOnlyWhenEveryKeyAndAxisReadsZero) {
    Input in;
    in.feed_gamepad_connected(true);
    GetParam().feed(in);
    in.begin_frame();
    EXPECT_EQ(in.no_key_held(), GetParam().keys_idle);
    EXPECT_EQ(in.gamepad_idle(), GetParam().pad_idle);
    // Idle agrees with what the controls would have read one by one.
    if (in.no_key_held()) {
        for (const char* k : {"up", "w", "down", "s", "left", "a", "right", "d", "space"}) EXPECT_FALSE(in.key_held(k));
    }
    if (in.gamepad_idle()) {
        for (const char* a : {"left_x", "trigger_left", "trigger_right"}) EXPECT_EQ(in.gamepad_axis(a), 0.0f) << a;
        EXPECT_FALSE(in.gamepad_held("b"));
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, InputIdle, ::testing::ValuesIn(kIdleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
