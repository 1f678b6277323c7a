/*
 * Drives path movers inside a running scene and checks where the car stands, which way it faces
 * and whether its tween is playing. Most tests build the scene with car_on_path or start, call
 * start_moving, then let time pass through seconds or frames before they look at the car. The
 * fixture's car, mover and runtime are shared between the setup lambdas and the checks.
 * PathSceneFile works differently: it loads JSON text into a scene of its own and looks only at
 * the fields or the error. The closing tests compare the component with a bare PathTween and take
 * cars away while others drive.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "tests/path/PathFixture.h"

using engine::PathLoop;
using engine::Vec3;
using pathtest::expect_near;
using pathtest::PathTest;

// The path is an L from (0,0,0) by (10,0,0) to (10,0,10). At 5 units per second, three seconds
// make 15 units: 10 along the first leg and 5 up the second, hence (10,0,5).
TEST_F(PathTest, StartsAtTheFirstPointAndMovesAtItsSpeed) {
    car_on_path(5.0f);
    start_moving();
    expect_near(car->position(), {0, 0, 0}, "placed on the first point when the tween starts");
    seconds(1.0);
    expect_near(car->position(), {5, 0, 0}, "5 units after one second");
    seconds(2.0);
    expect_near(car->position(), {10, 0, 5}, "round the corner after three seconds");
}

// One second at scale 0.5 counts as half a second, so 2.5 units at speed 5. The two frozen seconds
// add nothing, and the last full second adds 5, giving 7.5.
TEST_F(PathTest, RunsOnScaledTimeAndStandsStillAtTimeScaleZero) {
    car_on_path(5.0f);
    start_moving();
    runtime->set_time_scale(0.5f);
    seconds(1.0);
    expect_near(car->position(), {2.5, 0, 0}, "half speed at time scale 0.5");
    runtime->set_time_scale(0.0f);
    // Read after the scale is already zero, so it covers the frozen frames only. The position
    // check alone would miss a mover that keeps rewriting the same place.
    const auto version = car->transform_version();
    seconds(2.0);
    expect_near(car->position(), {2.5, 0, 0}, "frozen at time scale 0");
    EXPECT_EQ(car->transform_version(), version) << "a frozen car must not look teleported to physics";
    EXPECT_TRUE(mover->tween().is_playing());
    runtime->set_time_scale(1.0f);
    seconds(1.0);
    expect_near(car->position(), {7.5, 0, 0}, "carries on where it stood");
}

TEST_F(PathTest, FacesTheWayItTravels) {
    car_on_path(5.0f, PathLoop::ping_pong);
    start_moving();
    seconds(1.0);
    EXPECT_NEAR(car->yaw(), 90.0f, 1e-2f) << "along +x";
    seconds(2.0);
    EXPECT_NEAR(car->yaw(), 0.0f, 1e-2f) << "along +z";
    // Five seconds make 25 units on a path 20 long, so the car has turned at the far end and come
    // 5 back, to z = 5 on the second leg.
    seconds(2.0);
    expect_near(car->position(), {10, 0, 5}, "on the way back");
    EXPECT_NEAR(car->yaw(), 180.0f, 1e-2f) << "back along -z";
}

// Along a straight leg the mover leaves a car's rotation alone once it faces
// the leg; whatever else turns the car there is still turned back next frame,
// keeping a tilt of its own as the heading is set.
TEST_F(PathTest, ACarTurnedByOtherCodeMidLegFacesTheLegAgain) {
    struct Case {
        const char* what;
        Vec3 euler;     // given by other code half a second into the first leg
        float pitch;    // the tilt it keeps once the mover has faced it again
    };
    // The last case writes the heading the car already has: the rotation is touched, yet nothing
    // visible changes, and the car must still turn at the corner.
    const Case cases[] = {
        {"turned to 33 degrees", {0.0f, 33.0f, 0.0f}, 0.0f},
        {"tilted nose down and turned", {10.0f, 200.0f, 0.0f}, 10.0f},
        {"set back to the leg's own heading", {0.0f, 90.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car_on_path(5.0f);
        start_moving();
        seconds(0.5);
        EXPECT_NEAR(car->yaw(), 90.0f, 1e-2f) << "along +x";
        // Half a second in, the car is 2.5 units along a 10 unit leg, and the 0.1 s that follows
        // takes it only to 3. No corner lies between, so the heading can't be put right merely
        // because a new leg begins.
        car->set_euler(c.euler);
        seconds(0.1);
        EXPECT_NEAR(car->yaw(), 90.0f, 1e-2f) << "faces the leg again";
        EXPECT_NEAR(car->euler().x, c.pitch, 1e-2f);
        // 2.6 seconds in all are 13 units, 3 past the corner.
        seconds(2.0);
        EXPECT_NEAR(car->yaw(), 0.0f, 1e-2f) << "and turns at the corner, along +z";
    }
}

TEST_F(PathTest, KeepsItsFacingWhenTurningOffIsAsked) {
    car_on_path(5.0f);
    mover->face_path = false;
    // Set before the mover starts, so that its first placement is covered too. Three seconds then
    // take the car round the corner, where a mover that still faced the path would show 90 and
    // later 0.
    car->set_yaw(33.0f);
    start_moving();
    seconds(3.0);
    EXPECT_NEAR(car->yaw(), 33.0f, 1e-2f);
}

TEST_F(PathTest, AOncePathStopsAtItsLastPoint) {
    car_on_path(5.0f);
    start_moving();
    // The 20 units take 4 seconds; the fifth checks that the surplus time doesn't carry the car
    // past the end.
    seconds(5.0);
    expect_near(car->position(), {10, 0, 10}, "at the end");
    EXPECT_FALSE(mover->tween().is_playing());
    EXPECT_TRUE(mover->tween().is_complete());
    seconds(1.0);
    expect_near(car->position(), {10, 0, 10}, "stays at the end");
}

// The component's enabled flag and the tween are switched separately by the
// traffic code: neither one may drag the other along.
TEST_F(PathTest, DisablingTheMoverDoesNotStopAPlayingTween) {
    car_on_path(5.0f);
    start_moving();
    seconds(1.0);
    mover->set_enabled(false);
    seconds(1.0);
    expect_near(car->position(), {10, 0, 0}, "kept driving while switched off");
    EXPECT_TRUE(mover->tween().is_playing());
}

// The reverse of the test above: here the tween is stopped and the flag is toggled. If enabling
// also played the tween, the car would leave (5,0,0) during the last second.
TEST_F(PathTest, PausingTheTweenHaltsTheCarWhateverTheFlag) {
    car_on_path(5.0f);
    start_moving();
    seconds(1.0);
    mover->tween().pause();
    seconds(1.0);
    expect_near(car->position(), {5, 0, 0}, "halted by the pause");
    mover->set_enabled(false);
    mover->set_enabled(true);
    seconds(1.0);
    expect_near(car->position(), {5, 0, 0}, "enabling does not resume a paused tween");
    EXPECT_FALSE(mover->tween().is_playing());
}

TEST_F(PathTest, PlayingAgainContinuesFromWhereItHalted) {
    car_on_path(5.0f);
    start_moving();
    seconds(1.0);
    mover->tween().pause();
    mover->set_enabled(false);
    // The traffic code pins a halted car where it stopped.
    mover->stop_position = car->position();
    seconds(2.0);
    mover->set_enabled(true);
    // The position is compared before another frame runs, so play() itself must neither rewind the
    // tween nor bring the car back to the start.
    mover->tween().play();
    expect_near(car->position(), {5, 0, 0}, "no jump back to the first point");
    seconds(1.0);
    expect_near(car->position(), {10, 0, 0}, "one more second of driving");
    expect_near(mover->stop_position, {5, 0, 0}, "the stored stop position is left alone");
}

TEST_F(PathTest, ATweenPlayedOnADisabledMoverDrives) {
    // The last argument creates the mover disabled, and start_moving is left out because the car
    // is not expected to move yet. (-50,0,-50) lies off the path, so a placement on the first
    // point would show at once.
    car_on_path(5.0f, PathLoop::once, false);
    seconds(1.0);
    expect_near(car->position(), {-50, 0, -50}, "a mover disabled in the scene has not started");
    mover->tween().play();
    seconds(1.0);
    expect_near(car->position(), {5, 0, 0}, "driven although the component never started");
}

TEST_F(PathTest, PauseAndPlayInOneFrameKeepOneDriver) {
    car_on_path(5.0f);
    start_moving();
    // If play added a driver each time without pause taking the old one out, the car would cover
    // several times 5 units in the second that follows.
    for (int i = 0; i < 5; ++i) {
        mover->tween().pause();
        mover->tween().play();
    }
    seconds(1.0);
    expect_near(car->position(), {5, 0, 0}, "moved once per frame, not once per play");
}

TEST_F(PathTest, HidingTheCarHaltsItAndShowingItCarriesOn) {
    car_on_path(5.0f);
    start_moving();
    seconds(1.0);
    car->set_active(false);
    seconds(1.0);
    car->set_active(true);
    expect_near(car->position(), {5, 0, 0}, "no movement while hidden");
    seconds(1.0);
    expect_near(car->position(), {10, 0, 0}, "drives on once shown");
}

TEST_F(PathTest, FollowsWaypointObjectsWhereTheyStand) {
    start([&](engine::Scene& s) {
        auto* a = s.create_object("A");
        a->set_position({0, 0, 0});
        auto* b = s.create_object("B");
        b->set_position({0, 0, 8});
        car = s.create_object("Car");
        mover = car->add<engine::PathMover>();
        // The mover is given references to the objects instead of coordinates. A to B is 8 units,
        // 2 seconds at speed 4, so one second ends halfway.
        mover->waypoints = {a->ref(), b->ref()};
        mover->speed = 4.0f;
        mover->loop = PathLoop::once;
    });
    start_moving();
    seconds(1.0);
    expect_near(car->position(), {0, 0, 4}, "halfway between the two objects");
    EXPECT_NEAR(car->yaw(), 0.0f, 1e-2f);
}

TEST_F(PathTest, APathWithoutTwoDistinctPointsLeavesTheCarAndSaysSo) {
    start([&](engine::Scene& s) {
        car = s.create_object("Car");
        car->set_position({3, 0, 3});
        mover = car->add<engine::PathMover>();
        // Two equal points span no length and an empty reference names no object, so neither list
        // gives a path to drive.
        mover->points = {{1, 0, 1}, {1, 0, 1}};
        mover->waypoints = {engine::ObjectRef()};
    });
    frames(30, pathtest::kFrame);
    expect_near(car->position(), {3, 0, 3}, "untouched");
    // The flags gather over the whole log, so neither the order of the two messages nor lines in
    // between matter. The texts are compared in full, so rewording a message means changing it
    // here too.
    bool missing = false, too_short = false;
    for (const auto& line : engine::Log::lines()) {
        missing = missing || line.text == "PATH: 'Car' waypoint 0 is missing";
        too_short = too_short || line.text == "PATH: 'Car' needs two waypoints apart; it stays where it is";
    }
    EXPECT_TRUE(missing);
    EXPECT_TRUE(too_short);
}

// Loads a scene holding one car from nothing but the JSON of its PathMover fields. A call to load
// replaces the scene, so object and component pointers taken from an earlier one must not be used
// after it.
class PathSceneFile : public PathTest {
protected:
    bool load(const std::string& fields) {
        scene = std::make_unique<engine::Scene>(runtime.get(), "Traffic", 0);
        const std::string text =
            R"({"objects": [{"name": "Car", "components": [{"type": "PathMover", "fields": )" + fields + "}]}]}";
        // Cleared first, so that a message found afterwards belongs to this load and not to the
        // case before it.
        error.clear();
        return engine::load_scene_text(*scene, text, "traffic.json", "", error);
    }
    // As a member of the derived class it is destroyed before the members of PathTest, and so
    // before a runtime the fixture still owns, which it was given as a plain pointer.
    std::unique_ptr<engine::Scene> scene;
    std::string error;
};

TEST_F(PathSceneFile, ReadsItsSettingsByName) {
    ASSERT_TRUE(load(R"({"points": [[0, 0, 0], [4, 0, 0]], "speed": 2.5, "loop": "ping_pong",
                         "ease": "ease_in_out", "face_path": false, "stop_position": [1, 2, 3]})"))
        << error;
    const auto* m = scene->find("Car")->get<engine::PathMover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->points.size(), 2u);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->loop, PathLoop::ping_pong);
    EXPECT_EQ(m->ease, engine::PathEase::ease_in_out);
    EXPECT_FALSE(m->face_path);
    EXPECT_EQ(m->stop_position, Vec3(1, 2, 3));
}

TEST_F(PathSceneFile, RefusesUnknownModesAndTheKeptState) {
    struct Case {
        const char* fields;
        const char* message;
    };
    // A wrong word, a wrong JSON type and a field that scene text may not set each have their own
    // message. They are searched for as parts of the error, so the ease case can leave out the
    // word it got.
    const Case cases[] = {
        {R"({"loop": "sideways"})", "loop: expected one of once, loop, restart, ping_pong, got \"sideways\""},
        {R"({"ease": "bouncy"})", "ease: expected one of linear, ease_in, ease_out, ease_in_out"},
        {R"({"loop": 2})", "loop: expected a string"},
        {R"({"tween_playing": true})", "tween_playing: is kept by the engine"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(load(c.fields)) << c.fields;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The error must also name the object, so that the bad entry can be found in a scene with
        // many cars.
        EXPECT_NE(error.find("'Car'"), std::string::npos) << error;
    }
}

TEST_F(PathTest, RemovingAMovingCarOrEndingTheSceneIsSafe) {
    scenes({[&](engine::Scene& s) {
                for (const char* name : {"Gone", "Stays"}) {
                    auto* m = s.create_object(name)->add<engine::PathMover>();
                    m->points = {{0, 0, 0}, {10, 0, 0}};
                }
            },
            [&](engine::Scene& s) { s.create_object("Empty"); }});
    ASSERT_TRUE(runtime->load_now(0));
    frames(3, pathtest::kFrame);
    runtime->destroy(runtime->find_object("Gone"));
    frames(3, pathtest::kFrame);
    EXPECT_EQ(runtime->find_object("Gone"), nullptr);
    // Compared with its own place one frame later, so the check doesn't depend on how far the car
    // had come by then.
    const Vec3 before = runtime->find_object("Stays")->position();
    frames(1, pathtest::kFrame);
    EXPECT_GT(runtime->find_object("Stays")->position().x, before.x) << "the other car drives on";
    runtime->load_scene(1);
    frames(2, pathtest::kFrame);
    // After the change of scene the car that was still driving must leave no routine behind in the
    // runtime.
    EXPECT_EQ(runtime->routine_count(), 0u);
}

// The pass keeps each car's tween and its segment close at hand and writes
// the car through its parent's kept inverse. Every frame the car must stand
// exactly (bit for bit) where a bare tween advanced by the same frames puts
// it, written through the parent's inverse the long way: while it drives,
// after a pause in the middle of a segment, after its parent moved or turned,
// after it got a child that is read, and after it changed parents.
TEST_F(PathTest, ACarStandsExactlyWhereItsTweenSaysThroughEveryInterruption) {
    engine::Object* region = nullptr;
    engine::Object* other = nullptr;
    start([&](engine::Scene& s) {
        region = s.create_object("Region");
        // Uneven offsets and turns on both parents make the way from world to local a real
        // calculation with rounding; under a parent at the origin the exact comparison would prove
        // little.
        region->set_position({3.25f, 0.5f, -7.75f});
        region->set_euler({0.0f, 33.0f, 0.0f});
        other = s.create_object("Other");
        other->set_position({-11.0f, 0.0f, 4.5f});
        other->set_euler({0.0f, -71.0f, 0.0f});
        car = s.create_object("Car", region);
        mover = car->add<engine::PathMover>();
        mover->points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {-3, 0, 12}};
        mover->speed = 4.3f;
        mover->loop = PathLoop::loop;
    });
    start_moving();
    engine::PathTween bare;
    // The twin gets the same points, speed and loop mode, and the path is closed (true) because
    // the mover loops. Any difference in setup would break the exact match below.
    bare.shape.set_points(mover->points, true);
    bare.speed = mover->speed;
    bare.loop = PathLoop::loop;
    bare.play();
    bool child_read = false;
    for (int frame = 1; frame <= 900; ++frame) {
        // Pausing comes before the frame runs, so frames 100 to 129 and 400 to 430 stand still: 61
        // in all. The bare tween follows by advancing only when the mover's tween is playing.
        if (frame == 100 || frame == 400) mover->tween().pause();   // mid-segment
        if (frame == 130 || frame == 431) mover->tween().play();
        if (frame == 200) region->set_position({4.0f, 0.5f, -7.0f});  // the parent moves
        if (frame == 260) region->set_euler({0.0f, 95.0f, 0.0f});     // and turns
        if (frame == 300) {
            runtime->scene()->create_object("Mirror", car)->set_local_position({0, 1, 0});
            child_read = true;
        }
        if (frame == 600) car->set_parent(other);  // carried to another region, keeping its place
        frames(1, pathtest::kFrame);
        if (mover->tween().is_playing()) bare.advance(static_cast<float>(pathtest::kFrame));
        const Vec3 world = bare.pose().position;
        // Worked out through whichever parent the car has now, so from frame 600 on the expected
        // place goes through Other. The position must match exactly; the yaw is allowed a small
        // error.
        const Vec3 local = car->parent()->inverse_transform_point(world);
        ASSERT_EQ(car->local_position(), local) << "frame " << frame;
        const Vec3 heading = bare.pose().direction;
        ASSERT_NEAR(car->yaw(), engine::yaw_of_direction({heading.x, 0.0f, heading.z}), 1e-3f) << "frame " << frame;
        if (child_read) {
            // The child must be carried along by each new place the mover writes, even though its
            // own position was already read a frame earlier.
            ASSERT_EQ(car->child(0)->position(), car->transform_point({0, 1, 0})) << "frame " << frame;
        }
    }
    // The closed path is about 45.5 units long. The 839 frames that drive take some 14 seconds and
    // cover about 60 units at 4.3, so the car passes the start once and the wrap is compared as
    // well.
    EXPECT_GT(bare.runs(), 0) << "the test went round the loop";
}

// A car whose mover goes with it while other cars are driven, one after the
// other in the same pass and in the frame they began, leaves the others
// driving as before.
TEST_F(PathTest, CarsRemovedFromThePassAtAnyPlaceLeaveTheOthersDriving) {
    std::vector<engine::Object*> cars;
    start([&](engine::Scene& s) {
        for (int i = 0; i < 6; ++i) {
            engine::Object* o = s.create_object("Car" + std::to_string(i));
            auto* m = o->add<engine::PathMover>();
            // Each car has its own lane and its own speed, so a step taken by the wrong car, or
            // with another car's tween, shows in the numbers.
            m->points = {{0, 0, static_cast<float>(i)}, {100, 0, static_cast<float>(i)}};
            m->speed = 1.0f + static_cast<float>(i);
            // These are plain pointers. Entries 0, 3 and 5 are destroyed below and must not be
            // read after that.
            cars.push_back(o);
        }
    });
    start_moving();
    frames(10, pathtest::kFrame);
    // The first car and one from the middle go before the same frame; car 5, the last one created,
    // goes later, just as car 4 starts to play again.
    runtime->destroy(cars[0]);
    runtime->destroy(cars[3]);
    frames(1, pathtest::kFrame);
    // Paused and played again in one frame: out of the pass and back at its end.
    cars[4]->get<engine::PathMover>()->tween().pause();
    frames(1, pathtest::kFrame);
    cars[4]->get<engine::PathMover>()->tween().play();
    runtime->destroy(cars[5]);
    frames(1, pathtest::kFrame);
    for (const int i : {1, 2, 4}) {
        engine::Object* o = cars[static_cast<std::size_t>(i)];
        const float x = o->position().x;
        frames(1, pathtest::kFrame);
        // Car 4 at speed 5 should gain 5/60, about 0.083, in one frame. A car skipped by the pass
        // would gain nothing, and one driven twice would gain double.
        EXPECT_NEAR(o->position().x - x, (1.0f + static_cast<float>(i)) / 60.0f, 1e-4f) << "car " << i;
    }
    EXPECT_EQ(runtime->find_object("Car5"), nullptr);
}
