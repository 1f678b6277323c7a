// Triggers riding on bodies, as the world poses them each step from the
// offsets it keeps: triggers that come and go on moving bodies, a body whose
// centre of mass moves under its trigger, a trigger that changes bodies,
// and a body that turns kinematic and is then moved by code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "tests/physics/PhysicsFixture.h"

namespace phystest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CarriedTest : public PhysicsTest {
protected:
    // A dynamic crate resting on the ground at (x, 0.5, z), logging what it meets.
    static Object* crate(engine::Scene& s, const std::string& name, float x, float z) {
        Object* c = box(s, name, {x, 0.5f, z}, {1, 1, 1});
        c->add<ContactLog>();
        body(c);
        return c;
    }
    // A trigger under `parent` at `local`, logging what it meets.
    static Object* rider(engine::Scene& s, const std::string& name, Object* parent, const Vec3& local) {
        Object* o = s.create_object(name, parent);
        o->set_local_position(local);
        auto* c = o->add<engine::BoxCollider>();
        c->is_trigger = true;
        o->add<ContactLog>();
        return o;
    }
    // A kinematic body with no solid of its own, at (x, 1, z): its triggers
    // clear the ground and reach halfway down a crate.
    static Object* carrier(engine::Scene& s, const std::string& name, float x, float z) {
        Object* o = s.create_object(name);
        o->set_position({x, 1.0f, z});
        body(o, true);
        return o;
    }
    // Moves each named object `dz` along z every frame, for n frames.
    void drive(std::initializer_list<const char*> names, float dz, int n) {
        for (int i = 0; i < n; ++i) {
            for (const char* name : names) {
                Object* o = find(name);
                o->set_position(o->position() + Vec3(0, 0, dz));
            }
            frames(1);
        }
    }
};

// Three carriers drive 45 m through a crate each. On the way, one trigger
// leaves the first carrier (the others' offsets come after it in the
// world's list), and later a new one joins the third, which had none.
TEST_F(CarriedTest, TriggersComingAndGoingOnMovingBodiesLeaveEveryOtherOnItsOwnBody) {
    start([](engine::Scene& s) {
        ground(s);
        crate(s, "CrateA", 0, 0);
        crate(s, "CrateB", 20, 0);
        crate(s, "CrateC", -20, 0);
        Object* car = carrier(s, "Car", 0, -30);
        rider(s, "Nose", car, {0, 0, 2});
        rider(s, "Tail", car, {0, 0, -2});
        Object* van = carrier(s, "Van", 20, -30);
        rider(s, "Lamp", van, {0, 0, 2});
        carrier(s, "Truck", -20, -30);
    });
    drive({"Car", "Van", "Truck"}, 0.5f, 10);
    events("CrateA").clear();
    find("Car/Nose")->get<engine::BoxCollider>()->set_enabled(false);
    drive({"Car", "Van", "Truck"}, 0.5f, 10);
    rider(*runtime->scene(), "Horn", find("Truck"), {0, 0, 2});
    drive({"Car", "Van", "Truck"}, 0.5f, 70);
    EXPECT_THAT(events("Car/Nose"), IsEmpty());
    EXPECT_THAT(events("Car/Tail"), ElementsAre("trigger:CrateA"));
    EXPECT_THAT(events("Van/Lamp"), ElementsAre("trigger:CrateB"));
    EXPECT_THAT(events("Truck/Horn"), ElementsAre("trigger:CrateC"));
    EXPECT_THAT(events("CrateA"), ElementsAre("trigger:Tail"));
}

// The body's frame moves 6 m with its centre of mass; the trigger must stay
// at its object, not go with the frame onto the crate 6 m away.
TEST_F(CarriedTest, ACentreOfMassMovedUnderACarriedTriggerLeavesItAtItsObject) {
    start([](engine::Scene& s) {
        ground(s);
        crate(s, "Crate", 6, 0);
        Object* car = carrier(s, "Car", 0, 0);
        rider(s, "Sensor", car, {0, 0, 0});
    });
    frames(5);
    get<engine::RigidBody>("Car")->center_of_mass = Vec3(6, 0, 0);
    frames(30);
    EXPECT_THAT(events("Car/Sensor"), IsEmpty()) << "posed with the offset from the old centre";
    // Still carried: driven onto the crate, it meets it.
    find("Car")->set_position({6, 1.0f, 0});
    frames(1);
    EXPECT_THAT(events("Car/Sensor"), ElementsAre("trigger:Crate"));
}

// Cart, with a trigger and no body, rides on Platform: a move of Cart must
// move its trigger within Platform. Given a body of its own, Cart carries the
// trigger itself (a move of Cart moves the body, and the trigger with it);
// with that body switched off the trigger is out, and back with it.
TEST_F(CarriedTest, ATriggerFollowsItsObjectWhicheverBodyCarriesIt) {
    start([](engine::Scene& s) {
        ground(s);
        crate(s, "CrateA", 0, 0);
        crate(s, "CrateB", 10, -20);
        crate(s, "CrateC", -10, -20);
        Object* platform = carrier(s, "Platform", 0, -20);
        rider(s, "Cart", platform, {0, 0, 0});
    });
    frames(5);
    for (const char* c : {"CrateA", "CrateB", "CrateC"}) events(c).clear();  // their landing
    find("Platform/Cart")->set_local_position({0, 0, 20});
    frames(1);
    EXPECT_THAT(events("Platform/Cart"), ElementsAre("trigger:CrateA"));
    body(find("Platform/Cart"), true);
    frames(1);
    find("Platform/Cart")->set_local_position({10, 0, 0});
    frames(1);
    EXPECT_THAT(events("Platform/Cart"), ElementsAre("trigger:CrateA", "trigger:CrateB"));
    get<engine::RigidBody>("Platform/Cart")->set_enabled(false);
    frames(1);
    find("Platform/Cart")->set_local_position({-10, 0, 0});
    frames(3);
    EXPECT_THAT(events("CrateC"), IsEmpty()) << "under a body that is off, the trigger is out";
    get<engine::RigidBody>("Platform/Cart")->set_enabled(true);
    frames(1);
    EXPECT_THAT(events("CrateC"), ElementsAre("trigger:Cart"));
}

// Bullet moves a kinematic body only in its pass over the kinematic bodies
// before a step: a body made kinematic must join that pass, and one made
// dynamic again must fall as a dynamic body.
TEST_F(CarriedTest, ABodyMadeKinematicIsMovedByCodeAndMadeDynamicAgainFalls) {
    start([](engine::Scene& s) {
        ground(s);
        crate(s, "Crate", 0, 0);
        trigger(s, "Zone", {10, 0.5f, 0}, {1, 1, 1});
    });
    frames(60);
    get<engine::RigidBody>("Crate")->kinematic = true;
    frames(1);
    for (int i = 0; i < 20; ++i) {
        find("Crate")->set_position(find("Crate")->position() + Vec3(0.5f, 0, 0));
        frames(1);
    }
    EXPECT_THAT(events("Zone"), ElementsAre("trigger:Crate"));
    EXPECT_NEAR(find("Crate")->position().x, 10.0f, 1e-4f);
    find("Crate")->set_position({10, 5, 0});
    get<engine::RigidBody>("Crate")->kinematic = false;
    frames(120);
    EXPECT_NEAR(find("Crate")->position().y, 0.5f, 0.05f) << "fell back onto the ground";
}

}  // namespace
}  // namespace phystest
