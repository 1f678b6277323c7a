/*
 * Drives one car along +z and checks when its wayrocontroller halts it for the bus and when it
 * lets go. Within 20 units the controller casts a ray forward from the car; if the ray meets the
 * bus, it clears move, switches the mover off, pauses the tween and holds the car in place.
 * Release goes by distance alone, so a halted car stays put even when the bus is no longer in
 * front. Most tests use build() for the scene, run a frame, and then move the bus by hand; those
 * that need other colliders set up their own scene.
 */
#include "engine/physics/Physics.h"
#include "game/traffic/wayrocontroller.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// A car at the origin driving along +z at 5 units a second, and the bus.
class WayroTest : public TownLifeTest {
protected:
    // Starts a new scene and refreshes all four pointers, so it can be called repeatedly within
    // one test. With driving false the tween never starts and the car's distance to the bus stays
    // fixed.
    void build(const Vec3& bus_at, bool driving = true, bool bus_active = true) {
        start([&](engine::Scene& s) {
            the_bus = bus(s, bus_at);
            the_bus->set_active(bus_active);
            mover = car(s, "Car", {0, 0, 0}, {0, 0, 300});
            mover->play_on_start = driving;
            controller = mover->object().add<game::wayrocontroller>();
        });
        the_car = &mover->object();
    }
    // Not the opposite of driving(): a car whose mover was switched off by something else still
    // has move set and is neither. Check for the state you mean instead of negating the other.
    bool halted() const { return !controller->move && !mover->enabled() && !mover->tween().is_playing(); }
    bool driving() const { return controller->move && mover->enabled() && mover->tween().is_playing(); }

    Object* the_bus = nullptr;
    Object* the_car = nullptr;
    engine::PathMover* mover = nullptr;
    game::wayrocontroller* controller = nullptr;
};

TEST_F(WayroTest, HaltsInTheFrameTheBusStandsFifteenUnitsAheadAndKeepsWhereItWas) {
    build({0, 0, 15});
    frames(1);
    ASSERT_TRUE(halted());
    EXPECT_EQ(mover->stop_position, the_car->position());
    EXPECT_EQ(controller->hit.object, the_bus);
    // Measured between the positions of the two objects, not to the face of the bus's collider,
    // which is nearer.
    EXPECT_FLOAT_EQ(controller->dist, 15.0f);
    const Vec3 held = the_car->position();
    // Pinned: whatever moves the car, it is put back every frame.
    the_car->set_position({3, 0, 4});
    frames(30);
    EXPECT_EQ(the_car->position(), held);
}

TEST_F(WayroTest, ABusBesideOrBehindDoesNotHaltIt) {
    // All four places lie within 20 units (the last is 10 away), so the distance alone would allow
    // a halt; it is the direction of the ray that rules it out.
    const Vec3 places[] = {{15, 0, 0}, {-15, 0, 0}, {0, 0, -15}, {6, 0, -8}};
    for (const Vec3& at : places) {
        build(at);
        // Twenty frames at 5 units a second are about 1.7 units, enough to pass the 1 asked for
        // below.
        frames(20);
        EXPECT_TRUE(driving()) << "bus at " << at.x << "," << at.z;
        EXPECT_GT(the_car->position().z, 1.0f) << "bus at " << at.x << "," << at.z;
    }
}

TEST_F(WayroTest, ExactlyTwentyUnitsCastsTheRayAndJustBeyondDoesNot) {
    struct Case {
        float distance;
        bool ray_cast;
    };
    // The limit is inclusive: 20.0 casts, 20.5 does not.
    for (const Case& c : {Case{20.0f, true}, Case{20.5f, false}, Case{19.5f, true}}) {
        // A car standing still, so the distance stays what it is.
        build({0, 0, c.distance}, false);
        frames(1);
        EXPECT_EQ(controller->hit.object != nullptr, c.ray_cast) << c.distance;
        // Checks move rather than halted(), since the mover's tween was never playing here and
        // says nothing about a halt.
        EXPECT_EQ(!controller->move, c.ray_cast) << c.distance << " halts only when the ray saw the bus";
    }
}

TEST_F(WayroTest, StaysHaltedWhileTheBusIsWithinTwentyEvenAsideAndDrivesOnBeyond) {
    build({0, 0, 15});
    frames(1);
    ASSERT_TRUE(halted());
    const Vec3 held = the_car->position();
    // Aside, out of the ray's way, still within 20.
    the_bus->set_position({12, 0, 10});
    frames(60);
    EXPECT_TRUE(halted());
    EXPECT_EQ(the_car->position(), held);
    the_bus->set_position({12, 0, 17});  // 20.8 away
    frames(1);
    EXPECT_TRUE(driving());
    frames(30);
    // Thirty frames give about 2.5 units, so more than 2 also shows that the car set off at once.
    EXPECT_GT(the_car->position().z, held.z + 2.0f);
}

TEST_F(WayroTest, ABusReversingAwayLetsTheCarGoAndItHaltsAgainWhenItCatchesUp) {
    build({0, 0, 5});
    frames(1);
    ASSERT_TRUE(halted());
    // 25 units from the car, which still stands near the origin, so it is released.
    the_bus->set_position({0, 0, 25});
    frames(1);
    ASSERT_TRUE(driving());
    frames(120);  // two seconds at 5 units a second: within 20 again, bus straight ahead
    EXPECT_TRUE(halted());
    // Closing from 25 to 20 takes 5 units, so the car halts near z 5 after about 60 of the 120
    // frames. One frame is about 0.08 units, well inside the tolerance.
    EXPECT_NEAR(mover->stop_position.z, 5.0f, 0.2f) << "halted where it came within 20";
}

TEST_F(WayroTest, TheRayRunsTwoUnitsUpSoALowObstacleDoesNotHideTheBus) {
    start([&](engine::Scene& s) {
        the_bus = bus(s, {0, 0, 15});
        Object* kerb = s.create_object("Kerb");
        kerb->set_position({0, 0.5f, 7});
        // The kerb's top is at height 1, a unit below the ray.
        kerb->add<engine::BoxCollider>()->size = {6, 1, 1};
        mover = car(s, "Car", {0, 0, 0}, {0, 0, 300});
        controller = mover->object().add<game::wayrocontroller>();
    });
    frames(1);
    EXPECT_TRUE(halted());
}

TEST_F(WayroTest, SomethingInBetweenAtRayHeightKeepsItDriving) {
    start([&](engine::Scene& s) {
        the_bus = bus(s, {0, 0, 15});
        Object* van = s.create_object("Van");
        van->set_position({0, 1.5f, 7});
        // Reaches from the ground to height 3, across the ray. The hit is still recorded, but on
        // the van, and so the car is not halted.
        van->add<engine::BoxCollider>()->size = {2, 3, 2};
        mover = car(s, "Car", {0, 0, 0}, {0, 0, 300});
        controller = mover->object().add<game::wayrocontroller>();
    });
    frames(1);
    EXPECT_TRUE(driving());
    ASSERT_NE(controller->hit.object, nullptr);
    EXPECT_EQ(controller->hit.object->name(), "Van");
}

TEST_F(WayroTest, APartOfTheBusCountsThroughItsTopMostParent) {
    start([&](engine::Scene& s) {
        Object* b = s.create_object("Bus");
        b->set_tag(game::tags::player);
        b->set_position({0, 0, 15});
        Object* body = s.create_object("Body", b);
        // The ray hits Body, whose own tag says nothing about a bus; only the root's tag
        // identifies it.
        body->set_tag("Untagged");
        auto* box = body->add<engine::BoxCollider>();
        box->size = {3, 3, 10};
        box->center = {0, 1.5f, 0};
        mover = car(s, "Car", {0, 0, 0}, {0, 0, 300});
        controller = mover->object().add<game::wayrocontroller>();
    });
    frames(1);
    EXPECT_TRUE(halted());
}

// The town keeps its buses under a plain container (Buses/Bus0): a hit on
// the bus still halts the car, a hit on something else under a container
// does not.
TEST_F(WayroTest, ABusUnderAContainerHaltsItAndOtherThingsUnderContainersDoNot) {
    for (const bool bus_in_front : {true, false}) {
        SCOPED_TRACE(bus_in_front ? "bus under a container" : "a lorry under a container");
        start([&](engine::Scene& s) {
            Object* buses = s.create_object("Buses");
            Object* b = s.create_object("Bus0", buses);
            // The topmost parent is Buses in both cases and carries no player tag, so a check of
            // the root alone would miss the bus in the first one.
            b->set_tag(bus_in_front ? game::tags::player : "Untagged");
            b->set_position({0, 0, 15});
            Object* body = s.create_object("Body", b);
            body->set_tag(bus_in_front ? game::tags::player : "Untagged");
            auto* box = body->add<engine::BoxCollider>();
            box->size = {3, 3, 10};
            box->center = {0, 1.5f, 0};
            // The player's bus itself stands near, but beside the car's way.
            if (!bus_in_front) bus(s, {8, 0, 10});
            mover = car(s, "Car", {0, 0, 0}, {0, 0, 300});
            controller = mover->object().add<game::wayrocontroller>();
        });
        frames(1);
        EXPECT_EQ(halted(), bus_in_front);
        ASSERT_NE(controller->hit.object, nullptr);
        EXPECT_EQ(controller->hit.object->name(), "Body");
    }
}

TEST_F(WayroTest, WithNoBusWhenItStartsItNeverHaltsTheCar) {
    // The bus is inactive when the controller starts, so playerObj stays empty, and the controller
    // does not look again when the bus appears.
    build({0, 0, 40}, true, false);
    frames(1);
    the_bus->set_active(true);  // the bus turns up later, right ahead
    the_bus->set_position({0, 0, 12});
    frames(30);
    EXPECT_TRUE(driving());
    EXPECT_EQ(controller->playerObj.get(), nullptr);
}

TEST_F(WayroTest, ACarSwitchedOffByOthersIsNotHaltedAndIsRestartedOnceTheBusIsFar) {
    build({0, 0, 60});
    frames(1);
    mover->set_enabled(false);  // as a traffic stop does: the tween plays on
    the_bus->set_position({0, 0, 15});
    frames(1);
    // The bus is 15 ahead, which would halt a car whose mover was on.
    EXPECT_TRUE(controller->move) << "the halt needs the mover on";
    EXPECT_TRUE(mover->tween().is_playing());
    // Paused by the test, so that the restart below has to bring back both the mover and the
    // tween.
    mover->tween().pause();
    the_bus->set_position({0, 0, 60});
    frames(1);
    // The controller restarts a car it did not halt itself: once the bus is beyond 20, both are
    // switched on again.
    EXPECT_TRUE(driving());
}

}  // namespace
