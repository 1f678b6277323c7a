// The on-screen steering wheel: dragging around its centre turns it, it is
// exactly centred when untouched and comes back to exactly centred.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::ControlsTest;
using controlstest::kWheel;
using engine::Vec2;

// A point `radius` pixels from the wheel's centre, `degrees` clockwise from the right on screen.
Vec2 on_wheel(float degrees, float radius = 100.0f) {
    const float a = glm::radians(degrees);
    return kWheel + Vec2(std::cos(a), std::sin(a)) * radius;
}

struct DragCase {
    const char* name;
    std::vector<float> path;  // directions of the finger, one frame each; the first is the press
    float steer;              // steering input after the drag
};

std::vector<float> sweep(float from, float to, float step) {
    std::vector<float> out;
    const int n = static_cast<int>(std::round(std::fabs(to - from) / step));
    for (int i = 0; i <= n; ++i) out.push_back(from + (to > from ? step : -step) * static_cast<float>(i));
    return out;
}

const std::vector<DragCase> kDrags = {
    {"quarter_turn_clockwise_steers_right", sweep(-90, 0, 15), 90.0f / 450.0f},
    {"quarter_turn_anticlockwise_steers_left", sweep(-90, -180, 15), -90.0f / 450.0f},
    {"crossing_the_left_side_keeps_counting", sweep(135, 225, 15), 90.0f / 450.0f},
    {"two_turns_are_clamped_at_full_lock", sweep(0, 720, 45), 1.0f},
    {"two_turns_back_are_clamped_at_full_left", sweep(0, -720, 45), -1.0f},
    {"turning_back_from_the_lock_answers_at_once",
     [] {
         auto p = sweep(0, 720, 45);
         for (float a : sweep(675, 585, 45)) p.push_back(a);
         return p;
     }(),
     315.0f / 450.0f},
    {"pressing_without_moving_turns_nothing", {30, 30, 30}, 0.0f},
};

class WheelDrags : public ControlsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(WheelDrags, SweptAngleGivesTheSteeringInput) {
    const auto& path = GetParam().path;
    press(1, on_wheel(path[0]));
    frames();
    for (std::size_t i = 1; i < path.size(); ++i) {
        move(1, on_wheel(path[i]));
        frames();
    }
    EXPECT_TRUE(wheel->held());
    EXPECT_NEAR(wheel->steering_input(), GetParam().steer, 1e-4f);
    EXPECT_NEAR(controls->driver_input().steer, GetParam().steer, 1e-4f);
    // The wheel's object shows the turn.
    EXPECT_NEAR(wheel->object().local_rotation().z, engine::rotation_from_euler({0, 0, -wheel->angle()}).z, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Controls, WheelDrags, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, UntouchedWheelIsExactlyCentred) {
    frames(30);
    EXPECT_EQ(wheel->steering_input(), 0.0f);
    EXPECT_EQ(controls->driver_input().steer, 0.0f);
    // A finger elsewhere on the screen does not turn it.
    press(1, {640, 100});
    frames();
    move(1, {700, 300});
    frames();
    EXPECT_EQ(wheel->steering_input(), 0.0f);
}

TEST_F(ControlsTest, ReleasedWheelReturnsSmoothlyToExactlyCentre) {
    press(1, on_wheel(-90));
    frames();
    for (float a : sweep(-75, 90, 15)) {
        move(1, on_wheel(a));
        frames();
    }
    ASSERT_NEAR(wheel->angle(), 180.0f, 1e-3f);
    lift(1, on_wheel(90));
    frames();
    EXPECT_FALSE(wheel->held());
    // 180 degrees at 720 per second: a quarter of a second.
    float last = wheel->steering_input();
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 0.4f);
    int frames_to_centre = 1;
    while (wheel->steering_input() != 0.0f && frames_to_centre < 100) {
        frames();
        EXPECT_LT(wheel->steering_input(), last);
        EXPECT_GE(wheel->steering_input(), 0.0f);
        last = wheel->steering_input();
        ++frames_to_centre;
    }
    EXPECT_EQ(frames_to_centre, 15);
    frames(10);
    EXPECT_EQ(wheel->steering_input(), 0.0f);
    EXPECT_EQ(wheel->angle(), 0.0f);
}

TEST_F(ControlsTest, WheelFollowsItsFingerOffTheWheelAndIgnoresOthers) {
    press(1, on_wheel(0));
    frames();
    // A second finger on the wheel does not take it over.
    press(2, on_wheel(180));
    frames();
    move(2, on_wheel(90));
    frames();
    EXPECT_EQ(wheel->steering_input(), 0.0f);
    // Far outside the wheel, the first finger still turns it; crossing the centre turns nothing.
    move(1, on_wheel(60, 600));
    frames();
    EXPECT_NEAR(wheel->angle(), 60.0f, 1e-3f);
    move(1, on_wheel(150, 5));
    frames();
    EXPECT_NEAR(wheel->angle(), 60.0f, 1e-3f);
    move(1, on_wheel(90));
    frames();
    EXPECT_NEAR(wheel->angle(), 90.0f, 1e-3f);
}

TEST_F(ControlsTest, HiddenWheelIsLetGoAndCentredAtOnce) {
    press(1, on_wheel(0));
    frames();
    move(1, on_wheel(90));
    frames();
    ASSERT_GT(wheel->steering_input(), 0.0f);
    find("Canvas/Controls/WheelGroup")->set_active(false);
    EXPECT_FALSE(wheel->held());
    EXPECT_EQ(wheel->steering_input(), 0.0f);
}

}  // namespace
