// Rigid bodies: the fixed step, time scale, kinematic and frozen bodies,
// teleports and poses written back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace phystest {
namespace {

class BodyTest : public PhysicsTest {
protected:
    // A ground and one 1 m crate, its bottom 4 m above the ground.
    void start_crate(const std::function<void(engine::RigidBody&)>& setup = {}) {
        // setup is captured by value because the fixture keeps the builder and calls it again on a
        // reload, when the caller's argument may be gone.
        start([setup](engine::Scene& s) {
            ground(s);
            auto* b = body(box(s, "Crate", {0, 4.5f, 0}, {1, 1, 1}));
            if (setup) setup(*b);
        });
    }
    Object* crate() const { return find("Crate"); }
    engine::RigidBody* crate_body() const { return get<engine::RigidBody>("Crate"); }
};

struct StepCase {
    // Length of one frame in seconds, before the runtime splits it into physics steps.
    double frame;
    int frames;
    std::uint64_t steps;
};

class FixedStepTest : public BodyTest, public ::testing::WithParamInterface<StepCase> {};

// A step lasts 1/60 s. A frame of 0.5 s would owe 30 steps but runs five, so three such frames
// give 15 steps, not 90.
TEST_P(FixedStepTest, StepsFollowScaledTimeUpToTheCap) {
    start_crate();
    const StepCase c = GetParam();
    frames(c.frames, c.frame);
    EXPECT_EQ(world->step_count(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(StepCase{1.0 / 60.0, 60, 60},  // one step a frame, no rounding loss
                                           StepCase{1.0 / 30.0, 10, 20},  // two a frame
                                           StepCase{1.0 / 120.0, 10, 5},  // one every other frame
                                           StepCase{0.5, 3, 15},          // capped at five, the rest dropped
                                           StepCase{0.0, 10, 0}));

TEST_F(BodyTest, NothingMovesAtTimeScaleZero) {
    start_crate();
    frames(10);
    const Vec3 before = crate()->position();
    runtime->set_time_scale(0.0f);
    frames(60);
    // Compared without a tolerance: while time stands still, no step may touch the pose at all.
    EXPECT_EQ(crate()->position(), before);
    runtime->set_time_scale(1.0f);
    frames(10);
    // Ten frames of fall from rest already cover about 0.14 m, so this passes whether or not the
    // speed from before the pause is kept.
    EXPECT_LT(crate()->position().y, before.y - 0.1f);
}

TEST_F(BodyTest, DynamicBodyFallsAndRestsOnTheGround) {
    start_crate();
    // Each step moves the body by its newly raised speed, so 30 steps fall about 1.27 m instead of
    // the exact 1.23 m; the tolerance of 0.1 m covers the difference.
    frames(30);
    // Half a second of free fall: 1.2 m.
    EXPECT_NEAR(crate()->position().y, 4.5f - 0.5f * 9.81f * 0.25f, 0.1f);
    // The 4 m drop takes about 0.9 s, or 54 frames, so by frame 180 the crate has had some two
    // seconds to settle with its centre half its height above the ground.
    frames(150);
    EXPECT_NEAR(crate()->position().y, 0.5f, 0.05f);
    EXPECT_LT(crate_body()->speed(), 0.05f);
}

TEST_F(BodyTest, KinematicBodyStaysWhereItsObjectIsAndFollowsCode) {
    start_crate([](engine::RigidBody& b) { b.kinematic = true; });
    frames(30);
    // At 5 m/s the crate would drift 2.5 m in these 30 frames if a kinematic body obeyed its
    // velocity; x must stay at 0.
    crate_body()->set_velocity({5, 0, 0});
    frames(30);
    EXPECT_NEAR(crate()->position().y, 4.5f, 1e-5f);
    EXPECT_NEAR(crate()->position().x, 0.0f, 1e-5f);
    crate()->set_position({3, 2, 1});
    frames(5);
    EXPECT_NEAR(glm::distance(crate()->position(), Vec3(3, 2, 1)), 0.0f, 1e-5f);
}

TEST_F(BodyTest, MakingABodyKinematicStopsItWhereItIsAndReleasingItLetsItFall) {
    start_crate();
    frames(20);
    crate_body()->kinematic = true;
    // The switch takes effect during a frame, so the height to hold is read after that frame and
    // not before it.
    frames(1);
    const float held = crate()->position().y;
    frames(60);
    EXPECT_NEAR(crate()->position().y, held, 1e-5f);
    crate_body()->kinematic = false;
    frames(20);
    // Twenty frames of fall from rest come to about 0.55 m, well past the 0.3 m asked for.
    EXPECT_LT(crate()->position().y, held - 0.3f);
}

struct FreezeCase {
    const char* name;
    std::function<void(engine::RigidBody&)> freeze;
    bool falls;
    bool slides;  // moves along x under a sideways velocity
};

class FreezeTest : public BodyTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesDoNotMove) {
    const FreezeCase& c = GetParam();
    start_crate(c.freeze);
    // Half a second at 2 m/s gives 1 m of slide and about 1.2 m of fall. A free axis therefore
    // passes its threshold clearly (x above 0.5, y below 4.0), and a frozen one stays on the other
    // side of it.
    crate_body()->set_velocity({2, 0, 0});
    frames(30);
    const Vec3 p = crate()->position();
    // Comparing the outcome with the flag checks both directions: an axis that should move must
    // move, and one that should not must stay.
    EXPECT_EQ(p.y < 4.0f, c.falls) << p.y;
    EXPECT_EQ(p.x > 0.5f, c.slides) << p.x;
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, FreezeTest,
    ::testing::Values(FreezeCase{"none", [](engine::RigidBody&) {}, true, true},
                      FreezeCase{"all", [](engine::RigidBody& b) { b.freeze_all(true); }, false, false},
                      FreezeCase{"y", [](engine::RigidBody& b) { b.freeze_position_y = true; }, false, true},
                      FreezeCase{"x", [](engine::RigidBody& b) { b.freeze_position_x = true; }, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyTest, FreezingAMovingBodyStopsItAndReleasingLetsItGo) {
    start_crate();
    frames(20);
    crate_body()->freeze_all(true);
    frames(1);
    // Sampled one frame after the freeze, so that motion in the frame that applies it does not
    // count against the hold.
    const Vec3 held = crate()->position();
    frames(60);
    EXPECT_LT(glm::distance(crate()->position(), held), 1e-4f);
    crate_body()->freeze_all(false);
    frames(20);
    EXPECT_LT(crate()->position().y, held.y - 0.3f);
}

TEST_F(BodyTest, FrozenRotationKeepsTheBodyUprightWhenHitOffCentre) {
    start([](engine::Scene& s) {
        auto* b = body(box(s, "Crate", {0, 0, 0}, {1, 1, 1}));
        b->use_gravity = false;
        b->freeze_rotation_x = b->freeze_rotation_y = b->freeze_rotation_z = true;
        auto* ball = body(s.create_object("Ball"));
        // The ball's centre is 0.45 m off the crate's middle, just inside its half width of 0.5 m,
        // so the push has a long lever arm and would spin a crate that was free to turn.
        ball->object().set_position({0.45f, 0, -3});
        ball->object().add<engine::SphereCollider>()->radius = 0.2f;
        ball->use_gravity = false;
        ball->mass = 5.0f;
        ball->set_velocity({0, 0, 10});
    });
    frames(60);
    EXPECT_GT(find("Crate")->position().z, 0.5f);  // it was hit
    EXPECT_NEAR(glm::dot(find("Crate")->forward(), engine::kForward), 1.0f, 1e-4f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    start_crate();
    frames(30);
    const float falling = crate_body()->velocity().y;
    // Half a second of gravity gives about -4.9 m/s; the check makes sure there is a real speed to
    // keep before the move.
    ASSERT_LT(falling, -4.0f);
    crate()->set_position({10, 20, 0});
    frames(1);
    EXPECT_NEAR(crate()->position().x, 10.0f, 1e-4f);
    // One step at the kept speed lowers the crate by about 0.08 m from its new height. Had the
    // velocity been reset, it would have dropped only about 3 mm and missed the tolerance.
    EXPECT_NEAR(crate()->position().y, 20.0f + falling / 60.0f, 0.05f);
    EXPECT_LT(crate_body()->velocity().y, falling);
}

TEST_F(BodyTest, TeleportPlacesUprightAtRestFacingTheYaw) {
    start_crate();
    // The spin leaves the crate tilted by the time it is teleported, so the yaw check below needs
    // the old rotation to be replaced, not added to.
    crate_body()->set_angular_velocity({3, 1, 0});
    frames(30);
    crate_body()->teleport({5, 10, 5}, 90.0f);
    // Read before another frame runs: teleport() itself must clear the velocity.
    EXPECT_EQ(crate_body()->velocity(), Vec3(0.0f));
    frames(1);
    EXPECT_NEAR(crate()->yaw(), 90.0f, 0.1f);
    // From rest, the first step adds 9.81/60 m/s and moves the crate by that speed over 1/60 s,
    // which is 9.81/3600, or 2.7 mm.
    EXPECT_NEAR(crate()->position().y, 10.0f - 9.81f / 3600.0f, 1e-3f);
    EXPECT_NEAR(crate()->position().x, 5.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicTeleportGivesNoPushingVelocity) {
    start_crate([](engine::RigidBody& b) { b.kinematic = true; });
    frames(2);
    // Covering 50 m in one 1/60 s frame would read as 3000 m/s if the speed were worked out from
    // the change in position, and bodies in the way would be flung off.
    crate_body()->teleport({50, 4.5f, 0}, 0.0f);
    frames(1);
    EXPECT_NEAR(crate_body()->speed(), 0.0f, 1e-3f);
    EXPECT_NEAR(crate()->position().x, 50.0f, 1e-4f);
}

TEST_F(BodyTest, CentreOfMassDoesNotShiftTheObject) {
    // The centre of mass is lowered by 0.4 m. If that offset leaked into the pose written back,
    // the resting height would be wrong by eight times the tolerance.
    start_crate([](engine::RigidBody& b) { b.center_of_mass = {0, -0.4f, 0}; });
    frames(180);
    EXPECT_NEAR(crate()->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate()->position().x, 0.0f, 0.01f);
}

TEST_F(BodyTest, BadMassIsReportedAndTheBodyStillWorks) {
    // The log is shared by the whole process, so messages left by earlier tests must go before
    // this one searches it.
    engine::Log::clear();
    start_crate([](engine::RigidBody& b) { b.mass = -3.0f; });
    frames(30);
    EXPECT_LT(crate()->position().y, 4.0f);
    bool reported = false;
    for (const auto& line : engine::Log::lines())
        reported |= line.text.find("PHYSICS: RigidBody on 'Crate': mass") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(BodyTest, BadMeshIndicesLeaveTheColliderOutWithAMessage) {
    engine::Log::clear();
    start([](engine::Scene& s) {
        // Three vertices allow indices 0 to 2, so the 7 is out of range.
        s.create_object("Road")->add<engine::MeshCollider>()->set_triangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                                            {0, 1, 7});
        body(box(s, "Crate", {0, 4.5f, 0}, {1, 1, 1}));
    });
    frames(10);
    bool reported = false;
    for (const auto& line : engine::Log::lines())
        reported |= line.text.find("'Road': index 7 names no vertex") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(BodyTest, MeshGroundCarriesABody) {
    start([](engine::Scene& s) {
        // The two triangles share the diagonal from corner 0 to corner 2 and form a 20 m square.
        // Both are wound so that their right-hand normal points up, towards the falling crate.
        s.create_object("Road")->add<engine::MeshCollider>()->set_triangles(
            {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
        body(box(s, "Crate", {0, 4.5f, 0}, {1, 1, 1}));
    });
    frames(180);
    EXPECT_NEAR(crate()->position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, SceneEndDropsEverythingAndTheNextSceneStartsClean) {
    start_crate();
    frames(10);
    EXPECT_EQ(world->body_count(), 1u);
    EXPECT_EQ(world->collider_count(), 2u);
    // Runs the same builder a second time. Leftovers of the first scene would raise the counts to
    // two bodies and four colliders.
    ASSERT_TRUE(runtime->load_now(0));
    EXPECT_EQ(world->body_count(), 1u);
    EXPECT_EQ(world->collider_count(), 2u);
    frames(30);
    EXPECT_NEAR(crate()->position().y, 4.5f - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(BodyTest, WorldMadeAfterTheSceneLoadedTakesItIn) {
    // The fixture's world is dropped first so that the scene loads with no world to notice its
    // components.
    world.reset();
    start_crate();
    world = std::make_unique<engine::PhysicsWorld>(*runtime);
    // Checked before any frame, so the constructor itself must have picked up the body.
    EXPECT_EQ(world->body_count(), 1u);
    frames(30);
    EXPECT_LT(crate()->position().y, 4.0f);
}

}  // namespace
}  // namespace phystest
