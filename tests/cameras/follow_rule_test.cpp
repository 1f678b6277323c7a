// The follow rule that the three trailing cameras share: only the yaw and
// the height are smoothed, by damping x dt, the shorter way round; the
// horizontal position follows the bus at once for the smoothed yaw.
#include <functional>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "game/cameras/CameraRotator.h"
#include "game/cameras/MySmoothFollow.h"
#include "game/cameras/SmoothFollowCustoms.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

struct Follower {
    const char* name;
    std::function<void(Object& camera)> attach;
    float distance;
    float height;
};

const std::vector<Follower> kFollowers = {
    {"CameraRotator", [](Object& c) { c.add<game::CameraRotator>(); }, 10.0f, 5.0f},
    {"SmoothFollowCustoms", [](Object& c) { c.add<game::SmoothFollowCustoms>(); }, 10.0f, 5.0f},
    {"MySmoothFollow", [](Object& c) { c.add<game::MySmoothFollow>(); }, 15.0f, 5.0f},
};

class FollowRuleTest : public CameraTest {
protected:
    // The bus drives fast enough for the speed-dependent turn rate to be 3,
    // the rate the other two use; every camera has found it after 4 frames.
    void build(const Follower& f) {
        engine::Log::clear();
        runtime->set_time_scale(1.0f);
        start([this, &f](Scene& s) {
            bus_obj = bus(s, {0.0f, 0.0f, 0.0f}, 0.0f);
            bus_obj->add<engine::RigidBody>()->set_velocity({0.0f, 0.0f, 20.0f});
            cam = camera(s, {0.0f, 3.0f, -8.0f});
            f.attach(*cam);
        });
        frames(4);
    }
    void place_bus(const Vec3& at, float yaw) {
        bus_obj->set_position(at);
        bus_obj->set_rotation(engine::rotation_from_yaw(yaw));
    }
    void expect_behind(const Vec3& target, float yaw, float distance, float y) const {
        EXPECT_YAW_NEAR(cam->yaw(), yaw, 1e-3f);
        const Vec3 horizontal = target - flat(yaw) * distance;
        EXPECT_VEC3_NEAR(cam->position(), Vec3(horizontal.x, y, horizontal.z), 1e-3f);
        EXPECT_VEC3_NEAR(cam->forward(), glm::normalize(target - cam->position()), 1e-4f);
    }

    Object* bus_obj = nullptr;
    Object* cam = nullptr;
};

TEST_F(FollowRuleTest, ALongFrameSnapsYawAndHeight) {
    for (const auto& f : kFollowers) {
        SCOPED_TRACE(f.name);
        build(f);
        place_bus({30.0f, 2.0f, -12.0f}, 230.0f);
        frames(1, 0.5);  // damping x dt reaches 1 for every rate
        expect_behind(bus_obj->position(), 230.0f, f.distance, 2.0f + f.height);
    }
}

TEST_F(FollowRuleTest, YawTurnsTheShorterWayThroughZero) {
    struct Turn {
        float from, to, after_one_frame;
    };
    const std::vector<Turn> turns = {
        {350.0f, 10.0f, 351.0f},  // 20 degrees through 0, 3/60 of it
        {10.0f, 350.0f, 9.0f},
        {0.0f, 179.0f, 8.95f},    // less than half a turn goes up
        {0.0f, 181.0f, 351.05f},  // more than half goes down through 0
    };
    for (const auto& f : kFollowers)
        for (const auto& t : turns) {
            SCOPED_TRACE(testing::Message() << f.name << " from " << t.from << " to " << t.to);
            build(f);
            place_bus({0.0f, 0.0f, 0.0f}, t.from);
            frames(1, 0.5);
            place_bus({0.0f, 0.0f, 0.0f}, t.to);
            frames(1);
            expect_behind(Vec3(0.0f), t.after_one_frame, f.distance, f.height);
        }
}

TEST_F(FollowRuleTest, PausedTheYawAndHeightFreezeButThePlaceTracksTheBus) {
    for (const auto& f : kFollowers) {
        SCOPED_TRACE(f.name);
        build(f);
        place_bus({0.0f, 0.0f, 0.0f}, 40.0f);
        frames(1, 0.5);
        runtime->set_time_scale(0.0f);
        place_bus({7.0f, 2.0f, -3.0f}, 100.0f);
        frames(3);
        expect_behind(bus_obj->position(), 40.0f, f.distance, f.height);
    }
}

TEST_F(FollowRuleTest, HeightClosesItsGapAtTheHeightRate) {
    struct Rate {
        const char* name;
        float per_second;
    };
    const std::vector<Rate> rates = {{"CameraRotator", 2.0f}, {"SmoothFollowCustoms", 2.0f}, {"MySmoothFollow", 3.0f}};
    for (std::size_t i = 0; i < kFollowers.size(); ++i) {
        const Follower& f = kFollowers[i];
        SCOPED_TRACE(f.name);
        build(f);
        place_bus({0.0f, 0.0f, 0.0f}, 0.0f);
        frames(1, 0.5);
        place_bus({0.0f, 6.0f, 0.0f}, 0.0f);
        frames(1);
        const float y = f.height + 6.0f * rates[i].per_second / 60.0f;
        expect_behind(bus_obj->position(), 0.0f, f.distance, y);
    }
}

}  // namespace
}  // namespace camtest
