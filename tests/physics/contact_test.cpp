// Trigger-enter and collision-enter: who receives them, with which object,
// and how often.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/physics/PhysicsFixture.h"

namespace phystest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ContactTest = PhysicsTest;

// trigger() hands back an object that already carries a ContactLog, while ground() and box()
// objects get one added wherever their events are checked. The zone spans y 2.5 to 3.5, above the
// ground, so the crate must log the trigger before the collision.
TEST_F(ContactTest, FallingBoxEntersTriggerOnceThenLandsOnceOnBothSides) {
    start([](engine::Scene& s) {
        ground(s)->add<ContactLog>();
        trigger(s, "Zone", {0, 3, 0}, {4, 1, 4});
        Object* b = box(s, "Crate", {0, 6, 0}, {1, 1, 1});
        b->add<ContactLog>();
        body(b);
    });
    frames(180);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Crate"), ElementsAre("trigger:Zone", "collision:Ground"));
    EXPECT_THAT(events("Ground"), ElementsAre("collision:Crate"));
    // The ground's top is at y = 0, so a 1 m box at rest has its centre at 0.5.
    EXPECT_NEAR(find("Crate")->position().y, 0.5f, 0.05f);
    // Resting on the ground is one contact, not one per step.
    frames(120);
    EXPECT_EQ(events("Crate").size(), 2u);
}

// A kinematic car with two colliders on child objects, driven by code through a zone.
class CarThroughZone : public ContactTest {
protected:
    void SetUp() override {
        ContactTest::SetUp();
        start([](engine::Scene& s) {
            // The zone spans z -0.5 to 0.5. A 1 m box overlaps it while its centre is between -1
            // and 1.
            trigger(s, "Zone", {0, 1, 0}, {4, 2, 1});
            Object* car = s.create_object("Car");
            car->set_tag("Player");
            car->set_position({0, 1, -10});
            car->add<ContactLog>();
            body(car, true);
            // Positions given to box() are in world space even with a parent. Front therefore
            // rides 2 m ahead of the car and Rear 2 m behind: Front is in the zone for car z from
            // -3 to -1, Rear from 1 to 3.
            box(s, "Front", {0, 1, -8}, {1, 1, 1}, car)->add<ContactLog>();
            Object* rear = box(s, "Rear", {0, 1, -12}, {1, 1, 1}, car);
            rear->set_tag("Luggage");
            rear->add<ContactLog>();
        });
    }
    // Moves the car 0.25 m a frame to z.
    void drive_to(float z) {
        Object* car = find("Car");
        // Small steps with a frame after each keep a collider from jumping over the zone: the 2 m
        // of travel in which a box overlaps it takes about 8 frames. From -10 to -7 is 12 steps.
        while (std::abs(car->position().z - z) > 0.01f) {
            const float step = std::clamp(z - car->position().z, -0.25f, 0.25f);
            car->translate({0, 0, step});
            frames(1);
        }
        // Two more frames with the car standing still, so a repeated event for a pair already
        // touching would show as well.
        frames(2);
    }
};

TEST_F(CarThroughZone, EachChildColliderEntersWithItsOwnObject) {
    drive_to(20.0f);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Front", "trigger:Rear"));
    EXPECT_EQ(find("Zone")->get<ContactLog>()->events.size(), 2u);
    // The collider's own object and its body's object are both told.
    EXPECT_THAT(events("Car/Front"), ElementsAre("trigger:Zone"));
    EXPECT_THAT(events("Car/Rear"), ElementsAre("trigger:Zone"));
    // The car has no collider of its own. It hears once for each child collider that enters, and
    // both entries name the same zone.
    EXPECT_THAT(events("Car"), ElementsAre("trigger:Zone", "trigger:Zone"));
}

TEST_F(CarThroughZone, LeavingAndEnteringAgainFiresAgain) {
    drive_to(-7.0f);  // front collider at -5: not yet in
    EXPECT_THAT(events("Zone"), IsEmpty());
    drive_to(-2.0f);  // front in
    // Front's centre moves from 0 back to -0.5, which still overlaps the zone.
    drive_to(-2.5f);  // still in: nothing new
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Front"));
    drive_to(-7.0f);  // out
    drive_to(-2.0f);  // in again
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Front", "trigger:Front"));
}

TEST_F(CarThroughZone, DisablingTheTriggerAndEnablingItAgainFiresAgain) {
    drive_to(-2.0f);
    ASSERT_EQ(events("Zone").size(), 1u);
    auto* collider = get<engine::BoxCollider>("Zone");
    // The car stands still throughout, so the second event can only come from the collider's
    // switch. The frames in between let the world step without the pair, which ends the contact.
    collider->set_enabled(false);
    frames(3);
    collider->set_enabled(true);
    frames(3);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Front", "trigger:Front"));
}

TEST_F(CarThroughZone, SwitchingTheBodyBetweenKinematicAndDynamicInsideIsNoNewContact) {
    drive_to(-2.0f);
    auto* car = get<engine::RigidBody>("Car");
    // Without gravity the dynamic car stays where it is, so the overlap is never broken and a
    // second event could only come from the change of body type.
    car->use_gravity = false;
    car->kinematic = false;
    frames(5);
    car->kinematic = true;
    frames(5);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Front"));
}

TEST_F(ContactTest, HandlerThatRemovesOrHidesTheOtherObjectIsSafe) {
    start([](engine::Scene& s) {
        ground(s);
        Object* zone = trigger(s, "Zone", {0, 1, 0}, {10, 2, 10});
        // This runs while contacts are being reported, so the handler changes the scene in the
        // middle of delivery. Hiding or destroying one box must not lose the other's event.
        zone->get<ContactLog>()->on_trigger = [](ContactLog& log, Object& other) {
            if (other.name() == "Hidden") other.set_active(false);
            if (other.name() == "Removed") log.destroy(&other);
        };
        for (const char* name : {"Hidden", "Removed"}) {
            // Both boxes start at the same height and fall the same 1.5 m, from a bottom at 3.5 to
            // the zone's top at 2, so they are due in the same step. The x of -2 or 2 keeps them
            // apart, well inside the 10 m zone.
            Object* b = box(s, name, {name[0] == 'H' ? -2.0f : 2.0f, 4, 0}, {1, 1, 1});
            b->add<ContactLog>();
            body(b);
        }
    });
    frames(120);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Hidden", "trigger:Removed"));
    EXPECT_EQ(find("Removed"), nullptr);
    Object* hidden = find("Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->active());
    // Hiding an object takes its body out of the world just as destroying it does. The ground has
    // a collider but no body, so it does not count.
    EXPECT_EQ(world->body_count(), 0u);
    // Shown again inside the zone, it enters afresh.
    hidden->set_active(true);
    frames(2);
    // The handler is still set, so this third event hides the box once more.
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Hidden", "trigger:Removed", "trigger:Hidden"));
}

TEST_F(ContactTest, StaticAndKinematicPairsWithoutADynamicBodyDoNotCollide) {
    start([](engine::Scene& s) {
        ground(s)->add<ContactLog>();
        // A static trigger lying in the static ground, and a kinematic box resting in it.
        trigger(s, "Zone", {5, 0, 0}, {2, 2, 2});
        // The box's bottom is at -0.1, so it really overlaps the ground. Kinematic2, half a metre
        // to the side, overlaps both the ground and this box.
        Object* k = box(s, "Kinematic", {0, 0.4f, 0}, {1, 1, 1});
        k->add<ContactLog>();
        body(k, true);
        Object* k2 = box(s, "Kinematic2", {0.5f, 0.4f, 0}, {1, 1, 1});
        k2->add<ContactLog>();
        body(k2, true);
    });
    frames(30);
    EXPECT_THAT(events("Ground"), IsEmpty());
    // The zone starts at x = 4 and the boxes end at x = 1, so the ground is the only thing it
    // overlaps: static against static stays silent.
    EXPECT_THAT(events("Zone"), IsEmpty());
    EXPECT_THAT(events("Kinematic"), IsEmpty());
    EXPECT_THAT(events("Kinematic2"), IsEmpty());
}

TEST_F(ContactTest, KinematicBodyEntersStaticTrigger) {
    start([](engine::Scene& s) {
        trigger(s, "Zone", {0, 0, 0}, {2, 2, 2});
        Object* k = box(s, "Mover", {0, 0, -5}, {1, 1, 1});
        k->add<ContactLog>();
        body(k, true);
    });
    frames(2);
    find("Mover")->set_position({0, 0, 0});
    frames(2);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Mover"));
    EXPECT_THAT(events("Mover"), ElementsAre("trigger:Zone"));
}

// A volume over a whole street of code-driven cars: only bodies moved by
// physics enter it, neither side hears of anything else, and turning the
// setting off pairs it with everything again.
TEST_F(ContactTest, ADynamicOnlyTriggerMeetsOnlyBodiesMovedByPhysics) {
    start([](engine::Scene& s) {
        Object* region = trigger(s, "Region", {0, 2, 0}, {20, 4, 20});
        region->get<engine::BoxCollider>()->dynamic_only = true;
        Object* car = box(s, "Car", {0, 1, -30}, {2, 1.5f, 4});
        car->add<ContactLog>();
        body(car, true);
        // At x = 3 the walker spans 2.65 to 3.35, just clear of the line's edge at 2.5, but inside
        // the region once it is moved to z = 0.
        Object* walker = box(s, "Walker", {3, 1, -30}, {0.7f, 1.8f, 0.7f});
        walker->add<ContactLog>();
        body(walker, true);
        // The walker is itself a trigger on a kinematic body. That body lets it enter a static
        // trigger once dynamic_only is off, unlike another static trigger such as Line.
        walker->get<engine::BoxCollider>()->is_trigger = true;
        box(s, "Kerb", {5, 0.2f, 5}, {1, 0.4f, 8})->add<ContactLog>();
        trigger(s, "Line", {0, 1, 0}, {5, 2, 1});
        Object* crate = box(s, "Crate", {-5, 10, 5}, {1, 1, 1});
        crate->add<ContactLog>();
        body(crate);
    });
    frames(2);
    find("Car")->set_position({0, 1, 0});
    find("Walker")->set_position({3, 1, 0});
    frames(90);  // the crate falls through the region (there is no ground)
    EXPECT_THAT(events("Region"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Car"), ElementsAre("trigger:Line")) << "an ordinary trigger still sees the car";
    EXPECT_THAT(events("Walker"), IsEmpty()) << "the walker stands beside the line";
    EXPECT_THAT(events("Kerb"), IsEmpty());

    // Nothing is moved here: car and walker already stand inside, and changing the setting alone
    // must pair them.
    find("Region")->get<engine::BoxCollider>()->dynamic_only = false;
    frames(2);
    auto region = events("Region");
    // Car and walker enter together, so their order is left open. Sorting starts after the crate,
    // which must stay first, and works on a copy, leaving the log as it was.
    std::sort(region.begin() + 1, region.end());
    // Static colliders and other static triggers never meet a static trigger.
    EXPECT_THAT(region, ElementsAre("trigger:Crate", "trigger:Car", "trigger:Walker"));
}

TEST_F(ContactTest, TriggerShownUnderARestingBodyFires) {
    start([](engine::Scene& s) {
        ground(s);
        Object* b = box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1});
        body(b);
        Object* zone = trigger(s, "Zone", {0, 0.5f, 0}, {3, 3, 3});
        zone->set_active(false);
    });
    frames(240);  // long enough for the crate to fall asleep
    // The crate is asleep and nothing moves after this, so showing the zone must itself bring
    // about the pair.
    find("Zone")->set_active(true);
    frames(2);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Crate"));
}

// Standing triggers keep their boxes between steps; one moved from code
// must still be found where it now is.
TEST_F(ContactTest, ATriggerMovedOntoARestingBodyFires) {
    start([](engine::Scene& s) {
        ground(s);
        body(box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1}));
        trigger(s, "Zone", {20, 0.5f, 0}, {3, 3, 3});
    });
    frames(240);  // the crate falls asleep on the ground
    EXPECT_THAT(events("Zone"), IsEmpty());
    find("Zone")->set_position({0, 0.5f, 0});
    frames(2);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Crate"));
    find("Zone")->set_position({20, 0.5f, 0});
    frames(2);
    // At x = 0.5 the zone spans -1 to 2 and still covers the crate's -0.5 to 0.5.
    find("Zone")->set_position({0.5f, 0.5f, 0});
    frames(2);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Crate", "trigger:Crate")) << "away and back is a new contact";
}

TEST_F(ContactTest, SpawnedBodyJoinsTheWorld) {
    start([](engine::Scene& s) { trigger(s, "Zone", {0, 0, 0}, {4, 4, 4}); });
    engine::Template tmpl;
    tmpl.name = "Ball";
    tmpl.build = [](engine::Scene& s, Object* parent, std::string&) {
        Object* o = s.create_object("Ball", parent);
        o->add<engine::SphereCollider>()->radius = 0.5f;
        // Without gravity the ball stays at the zone's centre, where it is spawned.
        o->add<engine::RigidBody>()->use_gravity = false;
        return o;
    };
    frames(1);
    runtime->spawn(tmpl, {0, 0, 0}, engine::identity_rotation());
    frames(2);
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Ball"));
    EXPECT_EQ(world->body_count(), 1u);
}

TEST_F(ContactTest, CollisionNamesTheOtherBodysObjectNotItsChildCollider) {
    start([](engine::Scene& s) {
        ground(s)->add<ContactLog>();
        Object* crate = s.create_object("Crate");
        crate->set_position({0, 3, 0});
        crate->add<ContactLog>();
        body(crate);
        box(s, "Bottom", {0, 2.5f, 0}, {1, 1, 1}, crate)->add<ContactLog>();
    });
    frames(120);
    // A collision names the object that holds the body. A trigger names the collider's own object,
    // as with "trigger:Front" for the car.
    EXPECT_THAT(events("Ground"), ElementsAre("collision:Crate"));
    EXPECT_THAT(events("Crate"), ElementsAre("collision:Ground"));
    EXPECT_THAT(events("Crate/Bottom"), ElementsAre("collision:Ground"));
}

TEST_F(ContactTest, DisabledComponentsAndHiddenObjectsHearNothing) {
    start([](engine::Scene& s) {
        // Only the log is disabled, not the collider, so the ball still enters and hears of the
        // zone.
        trigger(s, "Zone", {0, 0, 0}, {4, 4, 4})->get<ContactLog>()->set_enabled(false);
        Object* b = box(s, "Ball", {0, 0, -6}, {1, 1, 1});
        b->add<ContactLog>();
        body(b, true);
    });
    frames(1);
    find("Ball")->set_position({0, 0, 0});
    frames(2);
    EXPECT_THAT(events("Zone"), IsEmpty());
    EXPECT_THAT(events("Ball"), ElementsAre("trigger:Zone"));
}

class BodyTriggerTest : public ContactTest, public ::testing::WithParamInterface<Vec3> {};

// The body's centre of mass must not move its trigger.
TEST_P(BodyTriggerTest, TriggerOnAMovingBodyMeetsOthersButNeverItsOwnBody) {
    const Vec3 com = GetParam();
    start([com](engine::Scene& s) {
        ground(s);
        Object* crate = box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1});
        crate->add<ContactLog>();
        body(crate);
        Object* car = box(s, "Car", {0, 0.75f, -20}, {2, 1.5f, 4});
        car->add<ContactLog>();
        body(car, true)->center_of_mass = com;
        // The sensor spans z -18 to -16 and touches the car's front face at -18, so an event from
        // its own body would show up here.
        Object* sensor = box(s, "Sensor", {0, 0.75f, -17}, {1, 1, 2}, car);
        sensor->get<engine::BoxCollider>()->is_trigger = true;
        sensor->add<ContactLog>();
    });
    frames(30);
    EXPECT_THAT(events("Car/Sensor"), IsEmpty());
    EXPECT_THAT(events("Crate"), ElementsAre("collision:Ground"));
    // Drops the landing on the ground, so the checks below see only what the jump causes.
    events("Crate").clear();
    // One jump that puts the sensor, not the car, around the crate: heard in that same frame.
    find("Car")->set_position({0, 0.75f, -3.2f});
    // With the car at -3.2 the sensor spans z -1.2 to 0.8, around the crate's -0.5 to 0.5, while
    // the car's own box ends at -1.2, short of it.
    frames(1);
    EXPECT_THAT(events("Car/Sensor"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Car"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Crate"), ElementsAre("trigger:Sensor"));
}

// The second centre of mass lies 1.5 m ahead. Were the sensor shifted back by that much, it would
// span -2.7 to -0.7 after the jump and miss the crate.
INSTANTIATE_TEST_SUITE_P(CentresOfMass, BodyTriggerTest, ::testing::Values(Vec3(0.0f), Vec3(0.0f, -0.5f, 1.5f)),
                         [](const auto& info) { return info.index == 0 ? "at_origin" : "low_and_ahead"; });

}  // namespace
}  // namespace phystest
