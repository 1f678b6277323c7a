/*
 * Moves a bus or a car into trigger volumes and other colliders and checks what the traffic
 * components do in response. Most tests keep the mover outside at first, run a few frames to
 * settle the starting state, then bring it in and compare. Cases come in pairs that differ in one
 * tag, which shows whether a component judges by the tag of the touching collider or by the object
 * it belongs to. Every case starts its own scene, so the object pointers are set anew inside the
 * start callback.
 */
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "game/traffic/Ai_Movement.h"
#include "game/traffic/BusTouchSound.h"
#include "game/traffic/TrafficActivator.h"
#include "game/traffic/TrafficCarCrash.h"
#include "game/traffic/trafficstop.h"
#include "game/traffic/wayrocontroller.h"
#include "tests/town_life/TownLifeFixture.h"

namespace {

using namespace townlife;

// Builders for the two shapes the tests need: a trigger box standing in the town, and a bus whose
// collider's tag differs from that of its root.
class TriggersTest : public TownLifeTest {
protected:
    static Object* volume(engine::Scene& s, const std::string& name, const Vec3& at) {
        Object* v = s.create_object(name);
        v->set_position(at);
        auto* box = v->add<engine::BoxCollider>();
        box->size = {6, 4, 6};
        box->is_trigger = true;
        return v;
    }
    // A bus whose only collider sits on a child with its own tag, as a
    // bumper or a mirror might.
    static Object* bus_with_tagged_part(engine::Scene& s, const Vec3& at, const std::string& part_tag) {
        Object* b = s.create_object("Bus");
        b->set_tag(game::tags::player);
        b->set_position(at);
        // Kinematic, so the bus goes where set_position puts it and is not pushed about by
        // contacts.
        b->add<engine::RigidBody>()->kinematic = true;
        Object* part = s.create_object("Bumper", b);
        part->set_tag(part_tag);
        // The part is 10 long, so at z 40 it reaches back to about z 35, well clear of a 6-unit
        // volume at the origin.
        part->add<engine::BoxCollider>()->size = {3, 3, 10};
        return b;
    }
};

TEST_F(TriggersTest, TrafficActivatorFiresOnlyForThePlayersOwnColliderAndOnlyOnce) {
    struct Case {
        bool part_tagged_otherwise;
        bool activates;
    };
    // Both buses have a root tagged as the player. Only the tag on the collider differs, so the
    // second case fails if the activator looks at the root instead.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        Object *group = nullptr, *b = nullptr;
        start([&](engine::Scene& s) {
            group = s.create_object("Traffic");
            group->set_active(false);
            auto* activator = volume(s, "Activator", {0, 0, 0})->add<game::TrafficActivator>();
            activator->traffic = group->ref();
            b = c.part_tagged_otherwise ? bus_with_tagged_part(s, {0, 0, 40}, "Untagged") : bus(s, {0, 0, 40});
        });
        // Run with the bus still outside, to prove that the group stays off until something
        // enters.
        frames(2);
        ASSERT_FALSE(group->active_self());
        b->set_position({0, 0, 0});
        frames(2);
        EXPECT_EQ(group->active_self(), c.activates) << (c.part_tagged_otherwise ? "child collider" : "bus");
        // The group was never switched on in this case, so there is no second entry to check.
        if (!c.activates) continue;
        // Leaving and entering again does not switch the group off.
        b->set_position({0, 0, 40});
        frames(2);
        b->set_position({0, 0, 0});
        frames(2);
        EXPECT_TRUE(group->active_self());
    }
}

TEST_F(TriggersTest, APedestrianTouchedByTheBusLeavesAndOneTouchedByAnotherlyTaggedPartStays) {
    struct Case {
        bool part_tagged_otherwise;
        bool leaves;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        Object* b = nullptr;
        game::Ai_Movement* walker = nullptr;
        start([&](engine::Scene& s) {
            Object* person = s.create_object("Pedestrian");
            person->set_position({0, 1, 0});
            auto* zone = person->add<engine::CapsuleCollider>();
            zone->is_trigger = true;
            person->add<engine::Animator>()->state = "walking";
            walker = person->add<game::Ai_Movement>();
            person->add<game::BusTouchSound>();
            b = c.part_tagged_otherwise ? bus_with_tagged_part(s, {0, 0, 40}, "Untagged") : bus(s, {0, 0, 40});
        });
        frames(1);
        // The test never sets the animator; after one frame the walker must have found the one on
        // its own object.
        ASSERT_NE(walker->animator.get(), nullptr) << "taken from its own object";
        // Counted before the touch and compared as a difference, so lines logged by an earlier
        // case do not matter.
        const std::size_t touches = log_count("TRAFFIC: the bus touched 'Pedestrian'");
        b->set_position({0, 0, 0});
        frames(2);
        // Leaving means the object is gone from the scene, so the walker pointer must not be used
        // after this in the first case.
        EXPECT_EQ(find("Pedestrian") == nullptr, c.leaves);
        // The sound goes with any part of the bus.
        EXPECT_EQ(log_count("TRAFFIC: the bus touched 'Pedestrian'"), touches + 1);
    }
}

TEST_F(TriggersTest, TrafficStopSwitchesOnlyTheTrafficBusMoverFlagForATaggedCar) {
    struct Case {
        const char* car_tag;
        bool switched_off;
    };
    for (const Case c : {Case{game::tags::traffic_car, true}, Case{"Untagged", false}}) {
        engine::PathMover *bus_mover = nullptr, *car_mover = nullptr;
        start([&](engine::Scene& s) {
            volume(s, "Stop", {0, 0, 0})->add<game::trafficstop>();
            // The traffic bus runs 100 units to the side and never comes near the volume: it has
            // to be found by its tag, not by touching.
            bus_mover = car(s, "TrafficBus", {100, 0, 0}, {100, 0, 300});
            bus_mover->object().set_tag(game::tags::traffic_bus);
            car_mover = car(s, "Car", {0, 0, -20}, {0, 0, 300}, 10.0f);
            car_mover->object().set_tag(c.car_tag);
        });
        // At 10 units a second the car covers 30 units, from z -20 to about z 10, and so passes
        // right through the volume around the origin.
        seconds(3);
        EXPECT_EQ(!bus_mover->enabled(), c.switched_off) << c.car_tag;
        EXPECT_TRUE(bus_mover->tween().is_playing()) << "the tween is not paused here";
        EXPECT_TRUE(car_mover->enabled()) << "the car that entered keeps its own mover";
    }
}

// The car carries the tag that sets off the stop, but there is no traffic bus to switch off. The
// car must get through unharmed: after 3 seconds it is near z 10, beyond the 5 asked for.
TEST_F(TriggersTest, TrafficStopWithNoTrafficBusChangesNothing) {
    engine::PathMover* car_mover = nullptr;
    start([&](engine::Scene& s) {
        volume(s, "Stop", {0, 0, 0})->add<game::trafficstop>();
        car_mover = car(s, "Car", {0, 0, -20}, {0, 0, 300}, 10.0f);
        car_mover->object().set_tag(game::tags::traffic_car);
    });
    seconds(3);
    EXPECT_TRUE(car_mover->enabled());
    EXPECT_GT(car_mover->object().position().z, 5.0f);
}

// The bus running into a traffic car: the car stops, a knock is heard, and
// once the bus has moved away the car drives on; nothing fails.
TEST_F(TriggersTest, ACarTheBusHitsStopsAndDrivesOnOnceTheBusIsAway) {
    engine::PathMover* mover = nullptr;
    Object* b = nullptr;
    start([&](engine::Scene& s) {
        mover = car(s, "Car", {0, 0, 0}, {0, 0, 300}, 5.0f);
        mover->object().add<game::wayrocontroller>();
        mover->object().add<game::TrafficCarCrash>();
        mover->object().add<game::BusTouchSound>();
        // A dynamic bus coming in from the side, below the car's ray.
        b = s.create_object("Bus");
        b->set_tag(game::tags::player);
        b->set_position({20, 0.8f, 5});
        // Centred at 0.8 and 1.5 high, the box tops out at 1.55. The controller's ray runs 2 units
        // up and passes over it, so the halt must come from the collision and not from seeing the
        // bus.
        b->add<engine::BoxCollider>()->size = {10, 1.5f, 3};
        auto* body = b->add<engine::RigidBody>();
        body->mass = 1000.0f;
        // Without gravity the bus keeps its height, and with it its place under the ray.
        body->use_gravity = false;
    });
    frames(1);
    b->get<engine::RigidBody>()->set_velocity({-20, 0, 0});
    // The bus front starts 15 units from the car's line and comes in at 20 a second, so contact
    // falls within the first second. The car has then moved about 4 units up, into the strip the
    // bus sweeps around z 5.
    seconds(1.5);
    auto* crash = mover->object().get<game::TrafficCarCrash>();
    // An assertion, because without a hit the checks on stopping and driving on would mean
    // nothing.
    ASSERT_GE(crash->hits.value, 1);
    EXPECT_FALSE(mover->tween().is_playing());
    EXPECT_EQ(log_count("TRAFFIC: the bus touched 'Car'"), 1u) << "one knock, not one a frame";
    const Vec3 stopped = mover->object().position();
    // Half a second in which the car must not creep, compared exactly.
    frames(30);
    EXPECT_EQ(mover->object().position(), stopped);
    b->get<engine::RigidBody>()->teleport({80, 0.8f, 0}, 0.0f);
    frames(30);
    EXPECT_TRUE(mover->tween().is_playing());
    // Half a second at 5 units a second is about 2.5 units, so asking for more than 1 leaves room
    // for a late restart.
    EXPECT_GT(mover->object().position().z, stopped.z + 1.0f);
}

}  // namespace
