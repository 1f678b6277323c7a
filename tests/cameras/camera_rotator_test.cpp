// The orbit camera: finding the bus, the follow view, the orbit view with
// its swipes and the steering-wheel lock, and the opening phase.
#include <cmath>
#include <vector>

#include "engine/vehicle/OnScreenSteeringWheel.h"
#include "game/cameras/CameraRotator.h"
#include "tests/cameras/CameraFixture.h"

namespace camtest {
namespace {

using engine::TouchPhase;
using game::CameraRotator;

// FindBus is scheduled 0.05 s after the scene starts: it runs in frame 4.
constexpr int kFindFrame = 4;

// Builds a bus, a camera with a CameraRotator and, if asked, a steering wheel. The pointers are
// set again by each build, so a test that loops over cases must not keep old ones across a build.
class RotatorTest : public CameraTest {
protected:
    // The defaults put the camera 10 behind the bus at height 2, which is already the follow
    // distance, so only the height has a gap to close.
    struct Options {
        Vec3 bus_at{0.0f, 0.0f, 0.0f};
        float bus_yaw = 0.0f;
        Vec3 camera_at{0.0f, 2.0f, -10.0f};
        bool bus_shown = true;
        bool lens = true;
        bool wheel = true;
        std::function<void(CameraRotator&)> configure;
    };

    void build(Options o) {
        // Several tests build once per case; clearing here makes log_count cover the current scene
        // alone.
        engine::Log::clear();
        // The options are captured by value because the fixture stores the builder beyond this
        // call.
        start([this, o](Scene& s) {
            bus_obj = bus(s, o.bus_at, o.bus_yaw);
            bus_obj->set_active(o.bus_shown);
            cam = camera(s, o.camera_at, o.lens);
            rotator = cam->add<CameraRotator>();
            if (o.wheel) {
                Object* w = s.create_object("Wheel");
                wheel = w->add<engine::OnScreenSteeringWheel>();
                rotator->mySteer = w->ref();
            }
            // Runs while the scene is being built, before the first frame, so the scene start can
            // still overwrite what it sets.
            if (o.configure) o.configure(*rotator);
        });
    }
    // Orbit view on, the bus found, the orbit at yaw 0 and pitch 40.
    void orbiting() { orbiting(Options()); }
    void orbiting(Options o) {
        build(std::move(o));
        orbit_from_start();
        // Set after the bus is found, so the camera itself reaches this orbit only on the next
        // frame.
        rotator->x = 0.0f;
        rotator->y = 40.0f;
    }
    // The scene start resets the view, so the button is pressed after it.
    void orbit_from_start() {
        // This frame runs the scene start, which sets camCounter to 1; the single press below then
        // takes it to 0, the orbit view.
        frames(1);
        rotator->ChangeCam();
        // Brings the total to four frames, so the delayed search has run and the orbit has made
        // its first step.
        frames(kFindFrame - 1);
    }
    // Where the orbit puts the camera, from the formula of the orbit view.
    Vec3 orbit_point(float yaw, float pitch, float radius, float lift) const {
        // Yaw 0 puts the camera behind the centre on -z and a positive pitch raises it: radius 10
        // at pitch 40 gives about 7.66 back and 6.43 up.
        const double r = 3.14159265358979323846 / 180.0;
        const Vec3 c = bus_obj->position() + Vec3(0.0f, lift, 0.0f);
        return c + Vec3(static_cast<float>(-radius * std::cos(pitch * r) * std::sin(yaw * r)),
                        static_cast<float>(radius * std::sin(pitch * r)),
                        static_cast<float>(-radius * std::cos(pitch * r) * std::cos(yaw * r)));
    }
    void expect_looks_at(const Vec3& point) const {
        EXPECT_VEC3_NEAR(cam->forward(), glm::normalize(point - cam->position()), 1e-4f);
    }
    void press(int id, Vec2 at) { input().feed_touch(id, TouchPhase::began, at); }
    void drag(int id, Vec2 to) { input().feed_touch(id, TouchPhase::moved, to); }

    Object* bus_obj = nullptr;
    Object* cam = nullptr;
    CameraRotator* rotator = nullptr;
    engine::OnScreenSteeringWheel* wheel = nullptr;
};

// One timing of the bus becoming active relative to the single search in frame 4.
struct FindCase {
    const char* name;
    bool shown_at_start;
    int shown_after_frame;  // when not shown at start
    bool found;
};

const std::vector<FindCase> kFindCases = {
    {"bus in the scene from the start", true, 0, true},
    {"bus shown before the delayed search", false, 2, true},
    {"bus shown after the delayed search: no retry", false, kFindFrame, false},
    {"bus shown much later", false, 60, false},
};

TEST_F(RotatorTest, FindsTheBusOnceByItsTagAfterTheDelay) {
    for (const auto& c : kFindCases) {
        SCOPED_TRACE(c.name);
        Options o;
        o.bus_shown = c.shown_at_start;
        o.camera_at = {3.0f, 7.0f, -4.0f};
        build(o);
        for (int frame = 1; frame <= 120; ++frame) {
            // Activation falls between two frames: with 2 the bus is there from frame 3, in time
            // for the search, and with 4 it appears from frame 5, just too late.
            if (!c.shown_at_start && frame == c.shown_after_frame + 1) bus_obj->set_active(true);
            frames(1);
            // Frame 3 is the last one before the search, so the camera must still be exactly where
            // the scene put it.
            if (frame == kFindFrame - 1) {
                EXPECT_FALSE(rotator->target) << "searched before the delay";
                EXPECT_VEC3_NEAR(cam->position(), Vec3(3.0f, 7.0f, -4.0f), 0.0f);
            }
        }
        EXPECT_EQ(rotator->target.get(), c.found ? bus_obj : nullptr);
        if (c.found) {
            // The follow view lowers the camera from 7 towards 5, so after some two seconds it is
            // well below 6.
            EXPECT_LT(cam->position().y, 6.0f);
            expect_looks_at(bus_obj->position());
        } else {
            // Zero tolerance: without a target neither the place nor the facing may change at all.
            EXPECT_VEC3_NEAR(cam->position(), Vec3(3.0f, 7.0f, -4.0f), 0.0f);
            EXPECT_VEC3_NEAR(cam->forward(), engine::kForward, 0.0f);
            EXPECT_EQ(log_count("no object tagged \"Player\""), 1u);
        }
    }
}

// The builder gives each field a value that differs from the expected one, so a field the scene
// start leaves alone would show. Length is recomputed from MyPositions: three entries give 3, not
// the 7 set here.
TEST_F(RotatorTest, SceneStartSetsTheViewStateWhateverTheSceneSaid) {
    Options o;
    o.configure = [](CameraRotator& r) {
        r.camCounter = 0;
        r.canDrag = true;
        r.minDistance = 9.0f;
        r.maxDistance = 9.0f;
        r.touchedArea = engine::UiRect{{1.0f, 2.0f}, {3.0f, 4.0f}};
        r.MyPositions = {Vec3(1.0f), Vec3(2.0f), Vec3(3.0f)};
        r.Length = 7;
    };
    build(o);
    frames(1);
    EXPECT_EQ(rotator->camCounter, 1);
    EXPECT_FALSE(rotator->canDrag);
    EXPECT_EQ(rotator->minDistance, 2.0f);
    EXPECT_EQ(rotator->maxDistance, 5.0f);
    EXPECT_EQ(rotator->touchedArea.min, Vec2(90.0f, 0.0f));
    EXPECT_EQ(rotator->touchedArea.size, Vec2(800.0f, 800.0f));
    EXPECT_EQ(rotator->Length, 3);
}

struct ClampCase {
    float angle, min, max, expected;
};

// The wide range of -1000 to 1000 keeps the clamp from hiding the wrap: -800 becomes -440, where
// repeated wrapping would give -80.
TEST_F(RotatorTest, ClampAngleWrapsEachWayAtMostOnceThenClamps) {
    const std::vector<ClampCase> cases = {
        {-400.0f, 10.0f, 80.0f, 10.0f},                                                // -40, then clamped
        {370.0f, -90.0f, 140.0f, 10.0f},                                               // wrapped into the range
        {-800.0f, -1000.0f, 1000.0f, -440.0f},                                         // one wrap only
        {800.0f, -1000.0f, 1000.0f, 440.0f},   {-360.0f, -1000.0f, 1000.0f, -360.0f},  // exactly -360 is not wrapped
        {360.0f, -1000.0f, 1000.0f, 360.0f},   {45.0f, 10.0f, 80.0f, 45.0f},
        {5.0f, 10.0f, 80.0f, 10.0f},           {95.0f, 10.0f, 80.0f, 80.0f},
    };
    build({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(rotator->ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// Only a counter of 1 leads to 0, the orbit view with dragging on. The other values tried, 0, 2
// and -1, lead to 1, so an odd counter value recovers to the follow view in one press.
TEST_F(RotatorTest, ChangeCamTogglesBetweenFollowAndOrbit) {
    struct Case {
        std::int32_t counter;
        int presses;
        std::int32_t counter_after;
        bool drag_after;
    };
    const std::vector<Case> cases = {
        {1, 1, 0, true}, {0, 1, 1, false}, {1, 2, 1, false}, {2, 1, 1, false}, {-1, 1, 1, false}, {1, 3, 0, true},
    };
    build({});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "camCounter " << c.counter << ", " << c.presses << " presses");
        rotator->camCounter = c.counter;
        rotator->canDrag = c.counter == 0;
        for (int i = 0; i < c.presses; ++i) rotator->ChangeCam();
        EXPECT_EQ(rotator->camCounter, c.counter_after);
        EXPECT_EQ(rotator->canDrag, c.drag_after);
    }
}

TEST_F(RotatorTest, FollowViewSmoothsTurnAndHeightAtTheGivenRates) {
    // Camera facing +z from (0, 2, -10); bus at the origin facing +x.
    Options o;
    o.bus_yaw = 90.0f;
    build(o);
    // Stops one frame short of the search, so the first step counted below is frame 4, the first
    // with a target.
    frames(kFindFrame - 1);
    int done = 0;
    for (int steps : {1, 10, 60}) {
        SCOPED_TRACE(steps);
        // The step counts are totals, so only the difference from the last check is run.
        frames(steps - done);
        done = steps;
        // Each frame closes 3/60 of the turn and 2/60 of the height gap.
        const float yaw = 90.0f * (1.0f - static_cast<float>(std::pow(0.95, steps)));
        // The gap starts at 5 - 2 = 3 and keeps 58/60 of itself each frame, giving 2.1 after the
        // first; the yaw after that frame is 4.5 degrees.
        const float height = 5.0f - 3.0f * static_cast<float>(std::pow(1.0 - 2.0 / 60.0, steps));
        EXPECT_YAW_NEAR(cam->yaw(), yaw, 1e-3f);
        EXPECT_VEC3_NEAR(cam->position(), Vec3(-10.0f * flat(yaw).x, height, -10.0f * flat(yaw).z), 1e-3f);
        expect_looks_at(Vec3(0.0f));
    }
}

TEST_F(RotatorTest, OrbitViewPlacesTheCameraByTheOrbitFormula) {
    struct Case {
        float speed;
        float first_share;  // of the way to the orbit point after one frame
    };
    // cameraSpeed acts as the share of the remaining way covered per frame, capped at 1: 5 and 1
    // both arrive at once, and 0 never leaves the start.
    for (const Case& c : {Case{5.0f, 1.0f}, Case{1.0f, 1.0f}, Case{0.5f, 0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        Options o;
        o.bus_at = {4.0f, 1.0f, 6.0f};
        o.bus_yaw = 200.0f;
        o.camera_at = {0.0f, 20.0f, 0.0f};
        o.configure = [c](CameraRotator& r) {
            r.cameraSpeed = c.speed;
            r.yOffset = 1.5f;
            r.x = 30.0f;
            r.y = 20.0f;
        };
        build(o);
        // The bus is found in the last of these frames, which also makes the first orbit step,
        // hence first_share right after.
        orbit_from_start();
        const Vec3 wanted = orbit_point(30.0f, 20.0f, 10.0f, 1.5f);
        const Vec3 start(0.0f, 20.0f, 0.0f);
        EXPECT_VEC3_NEAR(cam->position(), start + (wanted - start) * c.first_share, 1e-4f);
        frames(1);
        // Two steps leave the product of the two remaining shares: at 0.5 a quarter is left, so
        // 0.75 of the way is done.
        const float second_share = 1.0f - (1.0f - c.first_share) * (1.0f - c.first_share);
        EXPECT_VEC3_NEAR(cam->position(), start + (wanted - start) * second_share, 1e-4f);
        // The orbit centre is lifted by yOffset; the view is on the bus's origin.
        expect_looks_at(bus_obj->position());
    }
}

// One gesture made from yaw 0 and pitch 40. The expected angles come from 3.5 degrees of yaw and
// 1.5 of pitch per pixel, with the pitch held within 10 to 80 and the yaw left unlimited.
struct SwipeCase {
    const char* name;
    int fingers;
    bool move;  // false: the fingers are held still
    Vec2 delta;
    float steer;  // wheel turned towards this while the finger moves
    bool orbit_view;
    float x, y;  // orbit yaw and pitch after the gesture (from 0 and 40)
};

const std::vector<SwipeCase> kSwipes = {
    {"right 100 px turns 350 degrees", 1, true, {100, 0}, 0.0f, true, 350.0f, 40.0f},
    {"left 20 px", 1, true, {-20, 0}, 0.0f, true, -70.0f, 40.0f},
    {"up 10 px lowers the pitch by 15", 1, true, {0, -10}, 0.0f, true, 0.0f, 25.0f},
    {"down 4 px raises it by 6", 1, true, {0, 4}, 0.0f, true, 0.0f, 46.0f},
    {"far down stops at the top limit", 1, true, {0, 100}, 0.0f, true, 0.0f, 80.0f},
    {"far up stops at the bottom limit", 1, true, {0, -100}, 0.0f, true, 0.0f, 10.0f},
    {"diagonal", 1, true, {20, -4}, 0.0f, true, 70.0f, 34.0f},
    {"finger held still", 1, false, {0, 0}, 0.0f, true, 0.0f, 40.0f},
    {"two fingers", 2, true, {100, -10}, 0.0f, true, 0.0f, 40.0f},
    {"steering wheel turned right", 1, true, {100, -10}, 1.0f, true, 0.0f, 40.0f},
    {"steering wheel turned left", 1, true, {100, -10}, -1.0f, true, 0.0f, 40.0f},
    {"follow view ignores swipes", 1, true, {100, -10}, 0.0f, false, 0.0f, 40.0f},
};

TEST_F(RotatorTest, OneFingerSwipesTurnTheOrbitOnlyWhileTheWheelIsCentred) {
    for (const auto& c : kSwipes) {
        SCOPED_TRACE(c.name);
        orbiting();
        // orbiting leaves the orbit view on, so one more press returns to the follow view, where x
        // and y must stay untouched.
        if (!c.orbit_view) rotator->ChangeCam();
        wheel->set_external_steer(c.steer);
        for (int f = 0; f < c.fingers; ++f) press(f + 1, {400.0f + 100.0f * f, 300.0f});
        // Delivers the touch in its began phase and lets the wheel leave the centre before the
        // finger moves.
        frames(1);
        EXPECT_EQ(rotator->x, 0.0f) << "a touch that has just begun does not swipe";
        if (c.steer != 0.0f) {
            EXPECT_NE(wheel->steering_input(), 0.0f);
        }
        if (c.move)
            for (int f = 0; f < c.fingers; ++f) drag(f + 1, Vec2(400.0f + 100.0f * f, 300.0f) + c.delta);
        frames(1);
        EXPECT_FLOAT_EQ(rotator->x, c.x);
        EXPECT_FLOAT_EQ(rotator->y, c.y);
        if (c.orbit_view) {
            EXPECT_VEC3_NEAR(cam->position(), orbit_point(c.x, c.y, 10.0f, 0.0f), 1e-3f);
            expect_looks_at(bus_obj->position());
        }
        // Skipped where the angles stay at 0 and 40, since touch is expected to hold the gesture
        // only when a swipe was applied.
        if (c.x != 0.0f || c.y != 40.0f) {
            EXPECT_EQ(rotator->touch.phase, TouchPhase::moved);
            EXPECT_EQ(rotator->touch.delta, c.delta);
        }
        // The runtime and its input outlive the case, so fingers still down would count towards
        // the next one.
        input().reset();
    }
}

TEST_F(RotatorTest, SwipesWorkAgainOnceTheWheelIsBackAtTheCentre) {
    orbiting();
    wheel->set_external_steer(1.0f);
    press(1, {400, 300});
    frames(1);
    drag(1, {410, 300});
    frames(1);
    // The 10 pixels dragged with the wheel turned had no effect.
    EXPECT_EQ(rotator->x, 0.0f);
    wheel->set_external_steer(0.0f);
    frames(3);  // 30 degrees of wheel come back in under three frames
    ASSERT_EQ(wheel->steering_input(), 0.0f);
    drag(1, {420, 300});
    frames(1);
    // Only the last 10 pixels count, 10 x 3.5 = 35; the movement ignored earlier is not made up
    // for, which would give 70.
    EXPECT_FLOAT_EQ(rotator->x, 35.0f);
}

TEST_F(RotatorTest, OrbitYawIsNeverWrapped) {
    orbiting();
    press(1, {0, 300});
    frames(1);
    float at = 0.0f;
    for (float step : {100.0f, 100.0f, -1000.0f}) {
        at += step;
        drag(1, {at, 300});
        frames(1);
    }
    EXPECT_FLOAT_EQ(rotator->x, (100.0f + 100.0f - 1000.0f) * 3.5f);  // -2800
    // -2800 is eight full turns back plus 80 degrees, so the camera stands where yaw 80 would put
    // it, although x keeps the whole sum.
    EXPECT_VEC3_NEAR(cam->position(), orbit_point(-2800.0f, 40.0f, 10.0f, 0.0f), 1e-3f);
}

// Three swipes of 10 pixels add up to 105 degrees. Each of those frames lacks a wheel to ask, yet
// the message that names mySteer must appear once, not once per frame.
TEST_F(RotatorTest, SwipesTurnTheOrbitWithoutAWheelAndTheGapIsLoggedOnce) {
    Options o;
    o.wheel = false;
    orbiting(o);
    press(1, {0, 300});
    frames(1);
    for (float to : {10.0f, 20.0f, 30.0f}) {
        drag(1, {to, 300});
        frames(1);
    }
    EXPECT_FLOAT_EQ(rotator->x, 105.0f);
    EXPECT_EQ(log_count("mySteer"), 1u);
}

TEST_F(RotatorTest, OrbitKeepsWorkingWhilePaused) {
    Options o;
    o.configure = [](CameraRotator& r) { r.cameraSpeed = 0.5f; };
    orbiting(o);
    // At a share of 0.5 the distance left halves each frame, so 20 frames shrink it about a
    // million times.
    frames(20);  // settled on the orbit point
    runtime->set_time_scale(0.0f);
    press(1, {0, 300});
    frames(1);
    drag(1, {10, 300});
    frames(1);
    EXPECT_FLOAT_EQ(rotator->x, 35.0f);
    const Vec3 before = orbit_point(0.0f, 40.0f, 10.0f, 0.0f);
    const Vec3 wanted = orbit_point(35.0f, 40.0f, 10.0f, 0.0f);
    // With time stopped the camera still covers half the way in one frame: the orbit step is a
    // share per frame and does not depend on the scaled time.
    EXPECT_VEC3_NEAR(cam->position(), before + (wanted - before) * 0.5f, 1e-3f);
}

// Without a Camera component the orbit view keeps its place but still turns towards the bus, while
// the follow view moves as usual.
TEST_F(RotatorTest, OrbitNeedsACameraOnItsObjectButTheFollowViewDoesNot) {
    for (bool orbit : {true, false}) {
        SCOPED_TRACE(orbit ? "orbit view" : "follow view");
        Options o;
        o.lens = false;
        o.camera_at = {3.0f, 7.0f, -4.0f};
        build(o);
        frames(1);
        if (orbit) rotator->ChangeCam();
        frames(kFindFrame + 4);
        if (orbit) {
            EXPECT_VEC3_NEAR(cam->position(), Vec3(3.0f, 7.0f, -4.0f), 0.0f);
        } else {
            EXPECT_LT(cam->position().y, 7.0f);
        }
        expect_looks_at(bus_obj->position());
    }
}

// Pause set to false selects the opening phase. The camera keeps its place and only turns after
// the bus until LerpingStop sets Pause, and the follow view takes over in that same frame.
TEST_F(RotatorTest, OpeningPhaseHoldsThePlaceForFourSecondsThenFollows) {
    Options o;
    o.camera_at = {3.0f, 7.0f, -4.0f};
    o.configure = [](CameraRotator& r) {
        r.Pause = false;
        // A rate of 0 keeps t at 0, so PosIndex cannot advance and the test sees the timing alone.
        r.lerpTime = 0.0f;
        r.MyPositions = {Vec3(0.0f), Vec3(1.0f)};
    };
    build(o);
    frames(kFindFrame);
    // The first LerpingStop is scheduled in frame 4 and fires 240 frames later.
    for (int frame = kFindFrame + 1; frame < kFindFrame + 240; ++frame) {
        // The bus moves every frame, so the facing checked below has to be renewed and cannot be
        // left over from an earlier frame.
        bus_obj->set_position({0.05f * frame, 0.0f, 0.1f * frame});
        frames(1);
        if (frame % 60 != 0) continue;
        SCOPED_TRACE(frame);
        EXPECT_FALSE(rotator->Pause);
        EXPECT_EQ(rotator->t, 0.0f);
        EXPECT_EQ(rotator->PosIndex, 0);
        EXPECT_VEC3_NEAR(cam->position(), Vec3(3.0f, 7.0f, -4.0f), 0.0f);
        expect_looks_at(bus_obj->position());
    }
    // 243 frames have run. The next is 4 + 240 = 244, where four seconds at 60 frames a second
    // have passed since the scheduling.
    EXPECT_FALSE(rotator->Pause);
    frames(1);
    EXPECT_TRUE(rotator->Pause);
    EXPECT_NE(cam->position(), Vec3(3.0f, 7.0f, -4.0f));
    // A single follow step closes 2/60 of the gap from 7 to 5, which gives about 6.933.
    EXPECT_NEAR(cam->position().y, 7.0f + (5.0f - 7.0f) * 2.0f / 60.0f, 1e-4f);
}

TEST_F(RotatorTest, OpeningPhaseStepsThroughThePositionsAndWraps) {
    Options o;
    o.configure = [](CameraRotator& r) {
        r.Pause = false;
        r.lerpTime = 3.0f;
        r.MyPositions = {Vec3(0.0f), Vec3(1.0f), Vec3(2.0f)};
    };
    build(o);
    frames(kFindFrame - 1);
    // t closes 3/60 of its gap to 1 each frame and passes 0.9 on the 45th.
    std::vector<std::pair<int, std::int32_t>> changes;
    std::int32_t last = rotator->PosIndex;
    // Step 1 is frame 4. The loop ends when Pause turns true, and 400 only bounds it should that
    // not happen.
    for (int step = 1; !rotator->Pause && step < 400; ++step) {
        frames(1);
        if (rotator->PosIndex != last) {
            changes.push_back({step, rotator->PosIndex});
            last = rotator->PosIndex;
            EXPECT_EQ(rotator->t, 0.0f);
        }
    }
    // After 44 frames t is 1 - 0.95^44, about 0.895, and after 45 about 0.901. It restarts from 0
    // each time, so the changes are 45 apart and the index goes from 2 back to 0. A sixth change
    // would fall on step 270, after the phase has ended.
    const std::vector<std::pair<int, std::int32_t>> expected = {{45, 1}, {90, 2}, {135, 0}, {180, 1}, {225, 2}};
    EXPECT_EQ(changes, expected);
}

TEST_F(RotatorTest, CameraStaysWhereItWasOnceTheBusIsGone) {
    Options o;
    o.bus_yaw = 90.0f;
    build(o);
    frames(kFindFrame + 10);
    runtime->destroy(bus_obj);
    // One frame passes before the reference pose is taken, so the pose compared is the one held
    // after the bus was destroyed.
    frames(1);
    const Vec3 at = cam->position();
    const Vec3 facing = cam->forward();
    frames(30);
    EXPECT_FALSE(rotator->target);
    EXPECT_EQ(cam->position(), at);
    EXPECT_EQ(cam->forward(), facing);
}

TEST_F(RotatorTest, StartLerpingRecordsTheGameTime) {
    build({});
    frames(30);
    rotator->StartLerping();
    // 30 frames of 1/60 s make 0.5 s of game time.
    EXPECT_FLOAT_EQ(rotator->TimeStartLerping, 0.5f);
}

}  // namespace
}  // namespace camtest
