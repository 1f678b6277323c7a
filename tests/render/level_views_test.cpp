// Every level of the shipped pick-and-drop scene, played on the autopilot:
// at every frame some camera draws the world, and it has the bus in view
// (the world is never one flat colour, whatever stage the level is at).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/view/Camera.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "tests/common/Display.h"
#include "tests/common/Sanitizer.h"
#include "tests/render/LevelPlay.h"
#include "tests/render/Snapshot.h"

namespace {

using levelplay::LevelPlay;

// Where the bus's middle lands on a 16:9 screen through `camera`: inside
// the picture, in front of the lens.
bool sees(const engine::Camera& camera, const engine::Vec3& point) {
    const engine::Mat4 clip = engine::projection_matrix(camera, 16.0f / 9.0f) * engine::view_matrix(camera.object());
    const glm::vec4 p = clip * glm::vec4(point, 1.0f);
    return p.w > 0.0f && std::abs(p.x) <= p.w && std::abs(p.y) <= p.w;
}

// One test per level, so the levels run side by side and each stays well
// inside the time limit of a test in the sanitizer build.
class EveryStage : public ::testing::TestWithParam<int> {};

TEST_P(EveryStage, ShowsTheBus) {
    // The level scenarios play every level under the sanitizer too; this
    // walk checks where the cameras look, which the sanitizer adds nothing to.
    if (testkit::kUnderSanitizer) GTEST_SKIP() << "the plain build walks the cameras";
    // The driving camera finds the bus a moment after the scene starts.
    constexpr int kSettleFrames = 30;
    const int level = GetParam();
    LevelPlay play(level);
    ASSERT_TRUE(play.started()) << play.error();
    int blank = 0, away = 0, first_bad = -1;
    std::string bad_camera;
    const bool done = play.run_until_over([&](int frame) {
        const engine::Camera* camera = engine::world_camera(*play.runtime().scene());
        const bool shown = camera && frame > kSettleFrames && sees(*camera, play.bus_middle());
        if (frame <= kSettleFrames || shown) return;
        (camera ? away : blank) += 1;
        if (first_bad < 0) {
            first_bad = frame;
            bad_camera = camera ? camera->object().path() : "none";
        }
    });
    EXPECT_TRUE(done) << "the autopilot completes the level";
    EXPECT_EQ(blank, 0) << "frames drawn by no camera, the first at frame " << first_bad;
    EXPECT_EQ(away, 0) << "frames whose camera (" << bad_camera << ") has the bus out of view, the first at frame "
                       << first_bad;
}

INSTANTIATE_TEST_SUITE_P(LevelViews, EveryStage, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& info) { return "level_" + std::to_string(info.param); });

// The levels on the stop components switch the driving camera off while
// passengers board: the picture then is of the street, not one colour.
TEST(LevelViews, BoardingAtTheStopComponentsShowsTheStreet) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    for (int level : {3, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelPlay play(level);
        ASSERT_TRUE(play.started()) << play.error();
        engine::Object* driving = play.runtime().find_object("MainCamera");
        ASSERT_NE(driving, nullptr);
        ASSERT_TRUE(play.run_until([&] { return !driving->active(); })) << "boarding starts";
        // A second into the walk to the bus.
        for (int i = 0; i < 60; ++i) play.runtime().run_frame(levelplay::kFrame);
        ASSERT_FALSE(driving->active()) << "still boarding";
        snapshot::Picture shot;
        std::string error;
        ASSERT_TRUE(snapshot::take(play.runtime(), "boarding_" + std::to_string(level), 640, 360, shot, error))
            << error;
        // The middle of the screen, where no control sits.
        EXPECT_GT(shot.colours(160, 90, 480, 270), 40u);
    }
}

}  // namespace
