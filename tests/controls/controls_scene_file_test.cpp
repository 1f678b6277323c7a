// The controls as a scene file writes them: references by path, registered names.
#include <gtest/gtest.h>

#include "engine/content/SceneFile.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::kAccelerate;

// The VehicleControls fields name objects that come further down in the text. Brake, the two
// steering buttons and the tilt group are not given at all, so the controls have to work with
// those references unset. Accelerate repeats the fixture's anchors, which puts its centre at
// kAccelerate on the same canvas.
const char* kControlsScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "UICanvas"}], "children": [
    {"name": "Controls",
     "components": [{"type": "VehicleControls", "fields": {
       "wheel": "Canvas/Controls/WheelGroup/Wheel",
       "accelerate": "Canvas/Controls/Accelerate",
       "handbrake": "Canvas/Controls/Handbrake",
       "wheel_group": "Canvas/Controls/WheelGroup",
       "buttons_group": "Canvas/Controls/ButtonsGroup",
       "tilt_full": 0.25}}],
     "children": [
       {"name": "Accelerate", "components": [
         {"type": "UIRectLayout", "fields": {"anchor_min": [1, 1], "anchor_max": [1, 1], "anchored_position": [-20, -20],
                                             "size": [150, 150], "pivot": [1, 1]}},
         {"type": "OnScreenButton"}]},
       {"name": "Handbrake", "components": [{"type": "OnScreenButton", "fields": {"pressed": true}}]},
       {"name": "WheelGroup", "children": [
         {"name": "Wheel", "components": [{"type": "UIRectLayout"},
                                          {"type": "OnScreenSteeringWheel", "fields": {"max_angle": 360}}]}]},
       {"name": "ButtonsGroup"}
     ]}
  ]}
]})";

class ControlsFile : public uitest::UiTest {};

TEST_F(ControlsFile, ControlsLoadFromASceneAndDrive) {
    start([](engine::Scene& s) {
        std::string error;
        // A failed assertion here leaves only the lambda, not the test, so the null checks below
        // still have to guard the pointers.
        ASSERT_TRUE(engine::load_scene_text(s, kControlsScene, "controls.json", "", error)) << error;
    });
    frames();
    auto* controls = runtime->find_component<engine::VehicleControls>();
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->wheel.get(), nullptr);
    // 360 and 0.25 differ from the 450 degrees and 0.5 tilt that the fixture's controls steer by,
    // so values left at their defaults would not pass.
    EXPECT_FLOAT_EQ(controls->wheel->max_angle, 360.0f);
    EXPECT_FLOAT_EQ(controls->tilt_full, 0.25f);
    // No mode is set, so the wheel is current and the buttons group has been switched off by the
    // frames above.
    EXPECT_FALSE(find("Canvas/Controls/ButtonsGroup")->active());
    // The file's pressed field holds the handbrake with no finger or key on it.
    EXPECT_TRUE(controls->driver_input().handbrake);
    press(1, kAccelerate);
    frames();
    EXPECT_FLOAT_EQ(controls->driver_input().throttle, 1.0f);
}

}  // namespace
