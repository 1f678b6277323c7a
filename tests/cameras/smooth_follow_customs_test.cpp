// The follow camera whose turn smoothing grows with the bus's speed, with a
// pivot offset in the bus's turning frame and a height per saved bus.
#include <optional>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "game/cameras/SmoothFollowCustoms.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

using game::SmoothFollowCustoms;

// The raw pointers belong to the scene of the latest build() or start() call. A body with zero
// velocity and no body at all are separate cases here: both keep the turn rate at 0, but the
// second is also logged.
class CustomsTest : public CameraTest {
protected:
    struct Options {
        Vec3 bus_at{0.0f};
        float bus_yaw = 0.0f;
        std::optional<Vec3> velocity = Vec3(0.0f);  // nothing: a bus without a body
        bool bus_shown = true;
        std::function<void(SmoothFollowCustoms&)> configure;
    };
    void build(Options o) {
        engine::Log::clear();
        start([this, o](Scene& s) {
            bus_obj = bus(s, o.bus_at, o.bus_yaw);
            bus_obj->set_active(o.bus_shown);
            if (o.velocity) bus_obj->add<engine::RigidBody>()->set_velocity(*o.velocity);
            // For an unturned bus at the origin this is already the resting place, 10 behind and 5
            // above, so any movement comes from what the test changes.
            cam = camera(s, {0.0f, 5.0f, -10.0f});
            follow = cam->add<SmoothFollowCustoms>();
            if (o.configure) o.configure(*follow);
        });
    }

    Object* bus_obj = nullptr;
    Object* cam = nullptr;
    SmoothFollowCustoms* follow = nullptr;
};

TEST_F(CustomsTest, TurnRateGrowsWithTheBusSpeedUpToThree) {
    struct Case {
        float speed, rate;
    };
    // The rate is 0.225 times the speed, capped at 3: 5 gives 1.125 and 10 gives 2.25. The cap is
    // reached at 40/3, and 30 would give 6.75 without it.
    const std::vector<Case> cases = {
        {0.0f, 0.0f}, {5.0f, 1.125f}, {10.0f, 2.25f}, {40.0f / 3.0f, 3.0f}, {30.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Options o;
        o.bus_yaw = 90.0f;
        // Any direction: only the length of the velocity counts.
        o.velocity = Vec3(0.6f, 0.0f, -0.8f) * c.speed;
        build(o);
        frames(1);
        EXPECT_NEAR(follow->rotationDamping, c.rate, 1e-5f);
        // The camera starts at yaw 0 with the bus at 90, and one frame closes rate / 60 of that
        // gap. At rate 3 this is 4.5 degrees.
        const float yaw = 90.0f * c.rate / 60.0f;
        EXPECT_YAW_NEAR(cam->yaw(), yaw, 1e-3f);
        EXPECT_VEC3_NEAR(cam->position(), Vec3(-10.0f * flat(yaw).x, 5.0f, -10.0f * flat(yaw).z), 1e-3f);
    }
}

TEST_F(CustomsTest, StandingBusTurningOnTheSpotLeavesTheHeadingAlone) {
    Options o;
    o.bus_at = {0.0f, 1.0f, 0.0f};
    build(o);
    for (int i = 1; i <= 30; ++i) {
        // The bus turns 180 degrees and moves 3 units in total, but by direct placement, so its
        // body's velocity stays 0 and so does the turn rate.
        bus_obj->set_rotation(engine::rotation_from_yaw(6.0f * i));
        bus_obj->set_position({0.1f * i, 1.0f, 0.0f});
        frames(1);
    }
    EXPECT_EQ(follow->rotationDamping, 0.0f);
    EXPECT_YAW_NEAR(cam->yaw(), 0.0f, 1e-3f);
    // The height aims at 1 + 5 = 6 and starts 1 below it. Each frame leaves 1 - 2/60 of the gap,
    // so after 30 frames about 0.36 remains and y is about 5.64. The sideways position has no such
    // lag: x is already 3.
    const float y = 6.0f + (5.0f - 6.0f) * static_cast<float>(std::pow(1.0 - 2.0 / 60.0, 30));
    EXPECT_VEC3_NEAR(cam->position(), Vec3(3.0f, y, -10.0f), 1e-3f);
}

TEST_F(CustomsTest, PivotIsOffsetInTheBusTurningFrame) {
    Options o;
    o.bus_at = {10.0f, 0.0f, 0.0f};
    o.bus_yaw = 90.0f;
    o.configure = [](SmoothFollowCustoms& f) { f.offset = {2.0f, 1.0f, 3.0f}; };
    build(o);
    frames(1, 0.5);  // a long frame: height snaps; a standing bus keeps the heading
    // (2, 1, 3) turned by 90 degrees is (3, 1, -2).
    const Vec3 pivot(13.0f, 1.0f, -2.0f);
    EXPECT_VEC3_NEAR(follow->pos, pivot, 1e-5f);
    // The heading is still 0 although the bus faces 90, so the camera sits at the pivot plus (0,
    // 5, -10).
    EXPECT_VEC3_NEAR(cam->position(), Vec3(13.0f, 6.0f, -12.0f), 1e-4f);
    EXPECT_VEC3_NEAR(cam->forward(), glm::normalize(pivot - cam->position()), 1e-4f);
}

TEST_F(CustomsTest, FollowsAReplacementBusAtOnceAndKeepsTheOldBodyWhileItExists) {
    Object* second = nullptr;
    start([&](Scene& s) {
        bus_obj = bus(s, {0.0f, 0.0f, 0.0f}, 0.0f, "First");
        bus_obj->add<engine::RigidBody>();
        second = bus(s, {50.0f, 0.0f, 0.0f}, 90.0f, "Second");
        // Speed 20 would give a rate of 4.5, so this bus is recognisable by the capped rate of 3,
        // against 0 for the first one.
        second->add<engine::RigidBody>()->set_velocity({0.0f, 0.0f, 20.0f});
        second->set_active(false);
        cam = camera(s, {0.0f, 5.0f, -10.0f});
        follow = cam->add<SmoothFollowCustoms>();
    });
    frames(2);
    ASSERT_EQ(follow->target.get(), bus_obj);

    bus_obj->set_active(false);
    second->set_active(true);
    frames(1);
    EXPECT_EQ(follow->target.get(), second);
    // The new bus faces 90 degrees, but with the turn rate at 0 the camera keeps heading 0 and
    // stays 10 behind along z.
    EXPECT_VEC3_NEAR(cam->position(), Vec3(50.0f, 5.0f, -10.0f), 1e-4f);
    // The first bus still exists, so its standing body still sets the turn rate.
    EXPECT_EQ(follow->CarRigidBody.object(), bus_obj);
    EXPECT_EQ(follow->rotationDamping, 0.0f);

    // Once the first bus is gone its body reference no longer holds, and the body is taken from
    // the current target instead.
    runtime->destroy(bus_obj);
    frames(2);
    EXPECT_EQ(follow->CarRigidBody.object(), second);
    EXPECT_EQ(follow->rotationDamping, 3.0f);
}

struct BusCase {
    const char* name;
    std::optional<std::int32_t> saved;
    float height;
    bool fault;
};

// The expected 7 is the height set by the test, which differs from both set-ups (5 and 10), so
// those rows show that an unknown number leaves the height alone.
const std::vector<BusCase> kBusCases = {
    {"nothing saved reads as bus 0", std::nullopt, 5.0f, false},
    {"bus 0", 0, 5.0f, false},
    {"bus 1", 1, 10.0f, false},
    {"bus 2", 2, 10.0f, false},
    {"bus 3 has no set-up", 3, 7.0f, true},
    {"negative bus number", -1, 7.0f, true},
    {"huge bus number", 2147483647, 7.0f, true},
};

TEST_F(CustomsTest, HeightFollowsTheSavedBusOnceTheBusIsFound) {
    for (const auto& c : kBusCases) {
        SCOPED_TRACE(c.name);
        // The store outlives each build, so without this a number saved by an earlier case could
        // reach the one with nothing saved.
        store->clear_all();
        if (c.saved) store->set_int("busNo", *c.saved);
        Options o;
        o.configure = [](SmoothFollowCustoms& f) { f.height = 7.0f; };
        build(o);
        frames(1);
        EXPECT_EQ(follow->height, c.height);
        EXPECT_EQ(follow->CarRigidBody.object(), bus_obj);
        EXPECT_EQ(log_count("names no bus"), c.fault ? 1u : 0u);
        // At a smoothing rate of 2, half a second closes the whole gap (2 * 0.5 = 1). The bus
        // stands at y 0, so the camera's y equals the height.
        frames(1, 0.5);
        EXPECT_NEAR(cam->position().y, c.height, 1e-4f);
    }
}

TEST_F(CustomsTest, BusMissingAtTheFirstFrameKeepsTheConfiguredHeight) {
    // Bus 1 would set the height to 10, so a height still at 7 shows that the set-up was missed.
    store->set_int("busNo", 1);
    Options o;
    o.bus_shown = false;
    o.configure = [](SmoothFollowCustoms& f) { f.height = 7.0f; };
    build(o);
    frames(3);
    EXPECT_FALSE(follow->target);
    EXPECT_VEC3_NEAR(cam->position(), Vec3(0.0f, 5.0f, -10.0f), 0.0f);
    EXPECT_VEC3_NEAR(cam->forward(), engine::kForward, 0.0f);

    // Found by the per-frame search, but the set-up ran only once.
    bus_obj->set_active(true);
    frames(1, 0.5);
    EXPECT_EQ(follow->target.get(), bus_obj);
    EXPECT_EQ(follow->height, 7.0f);
    EXPECT_NEAR(cam->position().y, 7.0f, 1e-4f);
    // The body reference does not depend on the one-time set-up: it is filled in even for a bus
    // that turns up late.
    EXPECT_EQ(follow->CarRigidBody.object(), bus_obj);
}

TEST_F(CustomsTest, BusWithoutABodyCountsAsStandingAndIsLoggedOnce) {
    Options o;
    o.bus_yaw = 90.0f;
    o.velocity = std::nullopt;
    build(o);
    // Twenty frames without a body give one message, so the report is not repeated per frame.
    frames(20);
    EXPECT_EQ(follow->rotationDamping, 0.0f);
    EXPECT_YAW_NEAR(cam->yaw(), 0.0f, 1e-3f);
    EXPECT_EQ(log_count("has no rigid body"), 1u);
}

TEST_F(CustomsTest, ChangeCameraPositionsResetsToTheOriginOnlyForSelectorZero) {
    for (std::int32_t selector : {0, 1, -3}) {
        SCOPED_TRACE(selector);
        Options o;
        o.configure = [selector](SmoothFollowCustoms& f) { f.Positionssss = selector; };
        build(o);
        // After these frames the camera is away from the origin, at height 5, so the jump for
        // selector 0 is a real change and the other selectors have something to preserve.
        frames(5);
        const Vec3 before = cam->position();
        follow->ChangeCameraPositions();
        EXPECT_EQ(cam->position(), selector == 0 ? Vec3(0.0f) : before);
    }
}

}  // namespace
}  // namespace camtest
