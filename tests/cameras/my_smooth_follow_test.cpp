// The follow camera with fixed smoothing and the three-view cycle.
#include <optional>
#include <string>
#include <vector>

#include "game/cameras/MySmoothFollow.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

using game::MySmoothFollow;

// ActiveBus is scheduled 0.01 s after the scene starts: it runs in frame 2.
constexpr int kFindFrame = 2;

// Each build() starts a new scene and overwrites these pointers to its objects, so a test that
// builds in a loop must read them again after the latest build. The scene function has run by the
// time build() returns, which is why tests can use bus_obj before the first frame.
class MyFollowTest : public CameraTest {
protected:
    struct Options {
        Vec3 bus_at{0.0f};
        float bus_yaw = 0.0f;
        bool bus_shown = true;
        bool rear_point = true;
        std::function<void(MySmoothFollow&)> configure;
    };
    void build(Options o) {
        // The log is emptied before the scene is made, so log_count() leaves out messages from
        // earlier builds. Loops that expect exactly one message per case rely on this.
        engine::Log::clear();
        start([this, o](Scene& s) {
            bus_obj = bus(s, o.bus_at, o.bus_yaw);
            bus_obj->set_active(o.bus_shown);
            // With rear_point false nothing resets rear: it keeps the value from an earlier build,
            // or null if there was none.
            if (o.rear_point) {
                rear = s.create_object("BackCamObj", bus_obj);
                rear->set_local_position({0.0f, 3.0f, -6.0f});
            }
            cam = camera(s, {2.0f, 4.0f, -9.0f});
            follow = cam->add<MySmoothFollow>();
            // configure runs after the component is added but before the first frame, so start-up
            // can still overwrite what it sets, as the first test expects for camCounter and
            // backCam.
            if (o.configure) o.configure(*follow);
        });
    }
    static std::size_t hello_lines() { return log_count("hello "); }

    Object* bus_obj = nullptr;
    Object* rear = nullptr;
    Object* cam = nullptr;
    MySmoothFollow* follow = nullptr;
};

TEST_F(MyFollowTest, SceneStartRunsTheGameAgainAndResetsTheCycle) {
    // The clock is stopped before the build. If start-up did not put the scale back to 1, the
    // search would not come due in the second frame and target would stay empty.
    runtime->set_time_scale(0.0f);
    Options o;
    o.configure = [](MySmoothFollow& f) {
        f.camCounter = 5;
        f.backCam = true;
    };
    build(o);
    frames(1);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(follow->camCounter, 1);
    EXPECT_FALSE(follow->backCam);
    frames(1);
    EXPECT_EQ(follow->target.get(), bus_obj) << "the delayed search runs on scaled time";
}

TEST_F(MyFollowTest, FindsTheBusAndItsRearViewPointOnceAfterTheDelay) {
    struct Case {
        const char* name;
        int shown_after_frame;  // 0: shown from the start
        bool found;
    };
    // The bus is shown just before frame shown_after_frame + 1. With 1 that is before frame 2, in
    // time for the search there; with 2 it is before frame 3, one frame too late.
    const std::vector<Case> cases = {
        {"bus in the scene from the start", 0, true},
        {"bus shown before the delayed search", 1, true},
        {"bus shown after it: no retry", kFindFrame, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.bus_yaw = 30.0f;
        o.bus_shown = c.shown_after_frame == 0;
        build(o);
        for (int frame = 1; frame <= 60; ++frame) {
            if (frame == c.shown_after_frame + 1) bus_obj->set_active(true);
            frames(1);
            // The search has not run yet in any of the cases, so the camera must still be exactly
            // where it was placed, hence the zero tolerance.
            if (frame == kFindFrame - 1) {
                EXPECT_FALSE(follow->target);
                EXPECT_VEC3_NEAR(cam->position(), Vec3(2.0f, 4.0f, -9.0f), 0.0f);
            }
        }
        Object* expected = c.found ? bus_obj : nullptr;
        EXPECT_EQ(follow->target.get(), expected);
        EXPECT_EQ(follow->player.get(), expected);
        EXPECT_EQ(follow->backCamObj.get(), c.found ? rear : nullptr);
        if (c.found) {
            EXPECT_NE(cam->position(), Vec3(2.0f, 4.0f, -9.0f));
        } else {
            // Frames 3 to 60 ran with the bus shown, so a camera that has not moved after those 58
            // frames rules out a later search.
            EXPECT_VEC3_NEAR(cam->position(), Vec3(2.0f, 4.0f, -9.0f), 0.0f);
        }
        EXPECT_EQ(log_count("no object tagged \"Player\""), c.found ? 0u : 1u);
    }
}

TEST_F(MyFollowTest, ChangeCameraCyclesNearRearViewAndHigh) {
    struct Press {
        float distance, height;
        bool on_rear_point;
        std::int32_t counter;
        const char* line;
    };
    // Start-up leaves the counter at 1, so the first press applies view 1 and moves on to 2. The
    // logged number is the counter before the press and the counter column is the one after it: 1
    // to 2, 2 to 0, 0 to 1. The fourth row equals the first, which shows that the cycle closes.
    const std::vector<Press> presses = {
        {12.0f, 5.0f, false, 2, "hello 1"},
        {12.0f, 9.0f, true, 0, "hello 2"},
        {12.0f, 9.0f, false, 1, "hello 0"},
        {12.0f, 5.0f, false, 2, "hello 1"},
    };
    build({});
    // The search must have run before the first press, or there would be no bus and no rear point
    // to switch between.
    frames(kFindFrame);
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        SCOPED_TRACE(testing::Message() << "press " << i + 1);
        engine::Log::clear();
        follow->ChangeCamera();
        EXPECT_EQ(follow->distance, p.distance);
        EXPECT_EQ(follow->height, p.height);
        EXPECT_EQ(follow->target.get(), p.on_rear_point ? rear : bus_obj);
        EXPECT_EQ(follow->camCounter, p.counter);
        ASSERT_EQ(engine::Log::lines().size(), 1u);
        EXPECT_EQ(engine::Log::lines()[0].text, p.line);
    }
}

TEST_F(MyFollowTest, ChangeCameraIgnoresACounterOutsideTheCycle) {
    // These are the nearest values on either side of the valid range 0 to 2.
    for (std::int32_t counter : {3, -1}) {
        SCOPED_TRACE(counter);
        build({});
        frames(kFindFrame);
        // Set after the first frames because start-up puts the counter back to 1.
        follow->camCounter = counter;
        follow->ChangeCamera();
        EXPECT_EQ(follow->camCounter, counter);
        EXPECT_EQ(follow->distance, 15.0f);
        EXPECT_EQ(follow->height, 5.0f);
        EXPECT_EQ(follow->target.get(), bus_obj);
        EXPECT_EQ(hello_lines(), 0u);
    }
}

TEST_F(MyFollowTest, RearViewFollowsThePointTheBusCarries) {
    Options o;
    o.bus_at = {5.0f, 0.0f, 5.0f};
    o.bus_yaw = 90.0f;
    build(o);
    frames(kFindFrame);
    follow->ChangeCamera();
    follow->ChangeCamera();
    // Half a second in a single frame is enough for the smoothing to arrive, so the end position
    // can be compared directly.
    frames(1, 0.5);
    // (0, 3, -6) on a bus facing +x is 6 behind it along -x.
    const Vec3 point(-1.0f, 3.0f, 5.0f);
    EXPECT_VEC3_NEAR(rear->position(), point, 1e-5f);
    // The second press set distance 12 and height 9. From the point at x -1 and y 3, 12 further
    // back gives x -13, and 3 + 9 gives y 12.
    EXPECT_VEC3_NEAR(cam->position(), Vec3(-13.0f, 12.0f, 5.0f), 1e-4f);
    EXPECT_VEC3_NEAR(cam->forward(), glm::normalize(point - cam->position()), 1e-4f);
}

TEST_F(MyFollowTest, BusWithoutARearViewPointKeepsTheCameraOnTheBus) {
    Options o;
    o.rear_point = false;
    build(o);
    frames(kFindFrame);
    EXPECT_EQ(log_count("has no child \"BackCamObj\""), 1u);
    follow->ChangeCamera();
    follow->ChangeCamera();
    // The counter and the height move on as in the normal cycle; the missing point affects nothing
    // but the target.
    EXPECT_EQ(follow->camCounter, 0);
    EXPECT_EQ(follow->height, 9.0f);
    EXPECT_EQ(follow->target.get(), bus_obj);
    frames(1, 0.5);
    EXPECT_VEC3_NEAR(cam->position(), Vec3(0.0f, 9.0f, -12.0f), 1e-4f);
}

TEST_F(MyFollowTest, BusIndexNumberCheckerSetsDistanceAndHeightPerBus) {
    struct Case {
        std::optional<std::int32_t> saved;
        float distance, height;
        bool fault;
    };
    // The component starts with distance 15 and height 5, so the rows for 3 and -1 expect
    // untouched values plus one message. With nothing saved the result is that of bus 0.
    const std::vector<Case> cases = {
        {std::nullopt, 13.0f, 5.0f, false}, {0, 13.0f, 5.0f, false}, {1, 13.0f, 10.0f, false},
        {2, 13.0f, 10.0f, false},           {3, 15.0f, 5.0f, true},  {-1, 15.0f, 5.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "nothing saved");
        store->clear_all();
        if (c.saved) store->set_int("busNo", *c.saved);
        build({});
        frames(kFindFrame);
        follow->BusIndexNumberChecker();
        EXPECT_EQ(follow->distance, c.distance);
        EXPECT_EQ(follow->height, c.height);
        EXPECT_EQ(log_count("names no bus"), c.fault ? 1u : 0u);
    }
}

TEST_F(MyFollowTest, NoComponentCallsTheBusSetUpOnItsOwn) {
    // Bus 1 would give 13 and 10 if the set-up ran, so the start values 15 and 5 show that it did
    // not.
    store->set_int("busNo", 1);
    build({});
    frames(30);
    EXPECT_EQ(follow->distance, 15.0f);
    EXPECT_EQ(follow->height, 5.0f);
}

}  // namespace
}  // namespace camtest
