/*
 * Checks the garage camera's motion: a timer that swings with game time picks the direction, a
 * base position drifts by it, and the camera shows that base with a bob added and x held in a
 * band. The fixture's start loads a scene with one camera, which sets camera and move, so it has
 * to come before frames. Tests read move->pos for the unclamped base and camera->position() for
 * what is shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/GameComponents.h"
#include "game/cameras/CameraMove.h"

namespace {

struct PingPongCase {
    double t;
    float length;
    float expected;
};

// The value climbs to the length and comes back, with a period of twice the length: for 4, a t of
// 5.5 gives 8 - 5.5 = 2.5 and 9 gives 1. A zero or negative length gives 0.
TEST(PingPong, RisesToTheLengthAndFallsBack) {
    const PingPongCase rows[] = {
        {0.0, 4.0f, 0.0f}, {1.0, 4.0f, 1.0f}, {4.0, 4.0f, 4.0f},   {5.5, 4.0f, 2.5f}, {8.0, 4.0f, 0.0f},
        {9.0, 4.0f, 1.0f}, {3.0, 2.0f, 1.0f}, {0.75, 0.5f, 0.25f}, {5.0, 0.0f, 0.0f}, {5.0, -3.0f, 0.0f},
    };
    for (const PingPongCase& row : rows)
        EXPECT_NEAR(game::ping_pong(row.t, row.length), row.expected, 1e-5) << row.t << " " << row.length;
}

class GarageCamera : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        game::register_components(registry);
    }
    // A camera looking along +z, so its right is +x and its up +y.
    void start(engine::Vec3 position, float speed, float max_timer, float magnitude = 0.0f, float frequency = 0.0f) {
        // Captures the settings by copy, so the builder does not depend on start's parameters
        // after it returns.
        runtime->set_build_list({{"MainMenu", ""}},
                                [=, this](engine::Scene& s, const engine::SceneEntry&, std::string&) {
                                    camera = s.create_object("Camera");
                                    camera->set_position(position);
                                    move = camera->add<game::CameraMove>();
                                    move->moveSpeed = speed;
                                    move->maxTimer = max_timer;
                                    move->magnitude = magnitude;
                                    move->frequency = frequency;
                                    return true;
                                });
        ASSERT_TRUE(runtime->load_now(0));
    }
    // 1/64 is exact in binary, so adding up frame times brings no rounding error and the timer
    // meets its turning points exactly.
    void frames(int n, double dt = 1.0 / 64.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* camera = nullptr;
    game::CameraMove* move = nullptr;
};

TEST_F(GarageCamera, StartsMovingAndIsHeldInsideTheBandFromTheFirstFrame) {
    for (const float x : {-30.0f, -20.0f, -23.0f}) {
        SCOPED_TRACE(x);
        start({x, 2.0f, 5.0f}, 0.0f, 4.0f);
        EXPECT_FALSE(move->moveCam);
        frames(1);
        EXPECT_TRUE(move->moveCam);
        // The base keeps the raw x and just the shown position is clamped: -30 shows as -25, -20
        // as -22, and -23 is unchanged.
        EXPECT_EQ(move->pos, engine::Vec3(x, 2.0f, 5.0f));
        EXPECT_EQ(camera->position(), engine::Vec3(std::clamp(x, -25.0f, -22.0f), 2.0f, 5.0f));
    }
}

TEST_F(GarageCamera, MovesRightUpToTimerTwoAndLeftAfterIt) {
    // Frames of half a second: game time reaches exactly 2 on the fourth.
    start({-24.0f, 1.0f, 0.0f}, 0.25f, 4.0f);
    frames(4, 0.5);
    EXPECT_FLOAT_EQ(move->timer, 2.0f);
    // Four steps of 0.125 to the right; the fourth, at a timer of exactly 2, still counts as
    // right.
    EXPECT_FLOAT_EQ(move->pos.x, -24.0f + 4 * 0.5f * 0.25f);
    frames(1, 0.5);
    EXPECT_FLOAT_EQ(move->timer, 2.5f);
    // At 2.5 the fifth step goes left and undoes one, which leaves three.
    EXPECT_FLOAT_EQ(move->pos.x, -24.0f + 3 * 0.5f * 0.25f);
}

TEST_F(GarageCamera, WithATimerOfFourItSwingsAboutAFixedPoint) {
    start({-23.5f, 1.0f, 0.0f}, 0.5f, 4.0f);
    // Game time runs from 1/64 s, so one period of 8 s is 512 frames.
    frames(512);
    // The timer is at or below 2 in 257 of the 512 frames and above it in 255, so a period ends
    // two steps, about 0.016, to the right. The tolerance allows for that.
    EXPECT_NEAR(move->pos.x, -23.5f, 0.02f);
    frames(128);
    // Another 128 frames are two seconds of moving right at 0.5.
    EXPECT_NEAR(move->pos.x, -23.5f + 1.0f, 0.02f);
    frames(512);
    // The two extra steps of the second period add up to about 0.031, hence the wider tolerance.
    EXPECT_NEAR(move->pos.x, -23.5f + 1.0f, 0.04f);
}

TEST_F(GarageCamera, ShortTimerOnlyMovesRightAndTheBandHoldsTheShownPosition) {
    start({-23.0f, 1.0f, 0.0f}, 1.0f, 2.0f);
    frames(320);
    EXPECT_LE(move->timer, 2.0f);
    // The timer does not pass 2, so it does not turn left: 320 frames are 5 s at speed 1. The base
    // reaches -18 while the camera stays at -22.
    EXPECT_NEAR(move->pos.x, -23.0f + 5.0f, 0.02f);
    EXPECT_FLOAT_EQ(camera->position().x, -22.0f);
}

TEST_F(GarageCamera, BobsAlongItsUpByGameTime) {
    start({-23.0f, 3.0f, 0.0f}, 0.0f, 4.0f, 0.5f, 2.0f);
    frames(3, 0.25);
    // Three frames of 0.25 s put game time at 0.75, which is multiplied by the frequency of 2 and
    // scaled by 0.5.
    EXPECT_FLOAT_EQ(camera->position().y, 3.0f + std::sin(0.75f * 2.0f) * 0.5f);
    // The bob is left out of the base; otherwise it would pile up from frame to frame.
    EXPECT_FLOAT_EQ(move->pos.y, 3.0f);

    // Stopped and started again, the bob picks up the phase of the game time.
    move->moveCam = false;
    frames(2, 0.25);
    // Game time has moved on to 1.25, but a stopped camera keeps its last height.
    EXPECT_FLOAT_EQ(camera->position().y, 3.0f + std::sin(0.75f * 2.0f) * 0.5f);
    move->moveCam = true;
    frames(1, 0.25);
    EXPECT_FLOAT_EQ(camera->position().y, 3.0f + std::sin(1.5f * 2.0f) * 0.5f);
}

TEST_F(GarageCamera, StandsStillWhenStoppedOrWhenTimeIsFrozen) {
    start({-23.0f, 3.0f, 0.0f}, 1.0f, 4.0f, 0.5f, 3.0f);
    frames(10);
    move->moveCam = false;
    const engine::Vec3 held = camera->position();
    frames(100);
    EXPECT_EQ(camera->position(), held);

    move->moveCam = true;
    frames(1);
    // Frames still run, but with no game time passing both the drift and the bob must stand still.
    runtime->set_time_scale(0.0f);
    const engine::Vec3 frozen = camera->position();
    const engine::Vec3 base = move->pos;
    frames(100);
    EXPECT_EQ(camera->position(), frozen);
    // The base is compared too, because the band could hide a drift in the shown position.
    EXPECT_EQ(move->pos, base);
}

TEST_F(GarageCamera, DriftsAlongItsOwnRightDirection) {
    start({-23.5f, 1.0f, 0.0f}, 1.0f, 2.0f);
    // Turned to face +x, its right is -z.
    camera->set_yaw(90.0f);
    frames(64);
    // One second at speed 1 moves z by -1 and leaves x alone; a drift along world x would show
    // here.
    EXPECT_NEAR(camera->position().x, -23.5f, 1e-4);
    EXPECT_NEAR(camera->position().z, -1.0f, 0.02f);
}

}  // namespace
