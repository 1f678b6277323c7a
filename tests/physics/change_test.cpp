// What the world hears about between steps: colliders that stood still for a
// long time and are then moved (by themselves or by a parent), fields written
// straight into a collider or through reflection, colliders added and removed
// in the middle of a frame, and colliders moved inside their body.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "tests/physics/PhysicsFixture.h"

namespace phystest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Long enough for kinematic bodies to fall asleep and for Bullet's broadphase
// to have settled every standing object in its tree of still ones.
constexpr int kStillFrames = 300;

class ChangeTest : public PhysicsTest {
public:
    // For the cases of the tables below.
    using PhysicsTest::find;
    using PhysicsTest::frames;

protected:
    // The name of what a ray straight down through (x, z) meets first, or "".
    std::string down_at(float x, float z) {
        auto hit = world->raycast({x, 50.0f, z}, {0, -1, 0}, 100.0f);
        return hit ? hit->object->name() : std::string();
    }
};

// ---- moves after a long stand ----

struct MoveCase {
    const char* name;
    std::function<void(ChangeTest&)> move;  // takes Wall 20 m along x
};

class StillColliderMoveTest : public ChangeTest, public ::testing::WithParamInterface<MoveCase> {};

// Grand/Parent/Wall, the wall a static box at x = 0; each case moves it to x = 20.
TEST_P(StillColliderMoveTest, IsSeenAtTheNextStepAndSoIsTheMoveAfterIt) {
    start([](engine::Scene& s) {
        Object* grand = s.create_object("Grand");
        Object* parent = s.create_object("Parent", grand);
        box(s, "Wall", {0, 1, 0}, {2, 2, 2}, parent);
        s.create_object("Elsewhere")->set_position({20, 0, 0});
    });
    frames(kStillFrames);
    ASSERT_EQ(down_at(0, 0), "Wall");
    GetParam().move(*this);
    frames(1);
    EXPECT_EQ(down_at(0, 0), "") << "still where it stood";
    EXPECT_EQ(down_at(20, 0), "Wall");
    // Told once per move: the world must have listened again after the first.
    frames(kStillFrames);
    Object* top = find("Grand/Parent/Wall") ? find("Grand/Parent/Wall") : find("Elsewhere/Wall");
    ASSERT_NE(top, nullptr);
    while (top->parent()) top = top->parent();
    top->set_position(top->position() + Vec3(0, 0, 30));
    frames(1);
    EXPECT_EQ(down_at(20, 0), "");
    EXPECT_EQ(down_at(20, 30), "Wall");
}

INSTANTIATE_TEST_SUITE_P(
    Moves, StillColliderMoveTest,
    ::testing::Values(
        MoveCase{"itself", [](ChangeTest& t) { t.find("Grand/Parent/Wall")->set_position({20, 1, 0}); }},
        MoveCase{"its_parent", [](ChangeTest& t) { t.find("Grand/Parent")->set_position({20, 0, 0}); }},
        MoveCase{"its_grandparent", [](ChangeTest& t) { t.find("Grand")->set_local_position({20, 0, 0}); }},
        // Turning the parent a half turn about z = 0's far side swings the wall over.
        MoveCase{"a_turn_of_its_parent",
                 [](ChangeTest& t) {
                     Object* p = t.find("Grand/Parent");
                     p->set_position({10, 0, 0});
                     t.find("Grand/Parent/Wall")->set_position({0, 1, 0});
                     t.frames(1);
                     p->set_local_rotation(engine::rotation_from_euler({0, 180, 0}));
                 }},
        MoveCase{"a_new_parent", [](ChangeTest& t) {
                     t.find("Grand/Parent/Wall")->set_parent(t.find("Elsewhere"), false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A trigger that has stood still for long, carried onto a resting crate by its parent.
TEST_F(ChangeTest, AStillTriggerCarriedOntoABodyByItsParentIsEnteredThatFrame) {
    start([](engine::Scene& s) {
        ground(s);
        Object* crate = box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1});
        crate->add<ContactLog>();
        body(crate);
        Object* post = s.create_object("Post");
        post->set_position({40, 0, 0});
        Object* zone = trigger(s, "Zone", {0, 0, 0}, {3, 3, 3});
        zone->set_parent(post, false);
    });
    frames(kStillFrames);
    ASSERT_THAT(events("Post/Zone"), IsEmpty());
    find("Post")->set_position({0, 1, 0});
    frames(1);
    EXPECT_THAT(events("Post/Zone"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Crate"), ElementsAre("collision:Ground", "trigger:Zone"));
}

// ---- fields written ----

struct FieldCase {
    const char* name;
    std::function<void(engine::BoxCollider&)> write;
    Vec3 probe;                 // where the ray goes down after the write
    const char* seen_at_probe;  // what it meets there ("" for nothing)
    const char* seen_at_origin;
};

class FieldWriteTest : public ChangeTest, public ::testing::WithParamInterface<FieldCase> {};

// A 2 m static box at the origin, written to after standing still for long.
TEST_P(FieldWriteTest, AFieldWrittenStraightIntoTheColliderIsSeenAtTheNextStep) {
    start([](engine::Scene& s) { box(s, "Box", {0, 1, 0}, {2, 2, 2}); });
    frames(kStillFrames);
    ASSERT_EQ(down_at(0, 0), "Box");
    const FieldCase& c = GetParam();
    c.write(*get<engine::BoxCollider>("Box"));
    frames(1);
    EXPECT_EQ(down_at(c.probe.x, c.probe.z), c.seen_at_probe);
    EXPECT_EQ(down_at(0, 0), c.seen_at_origin);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldWriteTest,
    ::testing::Values(
        FieldCase{"size", [](engine::BoxCollider& b) { b.size = Vec3(12, 2, 2); }, {5, 0, 0}, "Box", "Box"},
        FieldCase{"center", [](engine::BoxCollider& b) { b.center = Vec3(8, 0, 0); }, {8, 0, 0}, "Box", ""},
        FieldCase{"is_trigger", [](engine::BoxCollider& b) { b.is_trigger = true; }, {0, 0, 0}, "", ""},
        FieldCase{"enabled", [](engine::BoxCollider& b) { b.set_enabled(false); }, {0, 0, 0}, "", ""},
        // Written twice before a step: the last write is what counts.
        FieldCase{"size_twice",
                  [](engine::BoxCollider& b) {
                      b.size = Vec3(12, 2, 2);
                      b.size = Vec3(2, 2, 20);
                  },
                  {0, 0, 6}, "Box", "Box"},
        // Written and then disabled in the same frame: nothing is left waiting for it.
        FieldCase{"size_then_disabled",
                  [](engine::BoxCollider& b) {
                      b.size = Vec3(12, 2, 2);
                      b.object().set_position({0, 1, 5});
                      b.set_enabled(false);
                  },
                  {5, 0, 0}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChangeTest, FieldsSetThroughReflectionAreSeenAsAScenarioSetsThem) {
    start([](engine::Scene& s) {
        box(s, "Box", {0, 1, 0}, {2, 2, 2});
        Object* ball = s.create_object("Ball");
        ball->set_position({30, 1, 0});
        ball->add<engine::SphereCollider>();
    });
    frames(kStillFrames);
    ASSERT_EQ(down_at(30.8f, 0), "");
    const engine::TypeInfo* box_type = engine::Registry::of(*runtime).find("BoxCollider");
    const engine::TypeInfo* ball_type = engine::Registry::of(*runtime).find("SphereCollider");
    ASSERT_TRUE(box_type && ball_type);
    std::string error;
    ASSERT_TRUE(box_type->field("center")->set(*get<engine::BoxCollider>("Box"), engine::Value(Vec3(0, 0, 9)), error))
        << error;
    ASSERT_TRUE(ball_type->field("radius")->set(*get<engine::SphereCollider>("Ball"), engine::Value(2.0f), error))
        << error;
    EXPECT_EQ(get<engine::BoxCollider>("Box")->center, Vec3(0, 0, 9));
    frames(1);
    EXPECT_EQ(down_at(0, 9), "Box");
    EXPECT_EQ(down_at(0, 0), "");
    EXPECT_EQ(down_at(31.5f, 0), "Ball");
    ASSERT_TRUE(box_type->field("is_trigger")->set(*get<engine::BoxCollider>("Box"), engine::Value(true), error));
    frames(1);
    EXPECT_EQ(down_at(0, 9), "");
}

TEST_F(ChangeTest, AReEnabledColliderIsBackAtTheNextStepWhereverItWentMeanwhile) {
    start([](engine::Scene& s) { box(s, "Box", {0, 1, 0}, {2, 2, 2}); });
    frames(kStillFrames);
    get<engine::BoxCollider>("Box")->set_enabled(false);
    frames(1);
    find("Box")->set_position({15, 1, 0});
    frames(10);
    EXPECT_EQ(down_at(15, 0), "");
    get<engine::BoxCollider>("Box")->set_enabled(true);
    frames(1);
    EXPECT_EQ(down_at(15, 0), "Box");
    EXPECT_EQ(down_at(0, 0), "");
}

// ---- colliders coming and going mid-frame ----

// At its chosen frame: moves the old post, then takes its collider away, and
// puts a new collider on another object, in the middle of the frame's hooks.
class Swapper : public engine::Component {
public:
    int at = 0;
    int frame = 0;
    void on_frame() override {
        if (++frame != at) return;
        Object* old_post = runtime().find_object("OldPost");
        old_post->set_position({0, 1, 30});
        old_post->get<engine::BoxCollider>()->set_enabled(false);
        // Taken away and back again, the same frame.
        Object* blink = runtime().find_object("Blink");
        blink->get<engine::BoxCollider>()->set_enabled(false);
        blink->set_position({0, 1, -30});
        blink->get<engine::BoxCollider>()->set_enabled(true);
        Object* fresh = runtime().find_object("NewPost");
        fresh->add<engine::BoxCollider>()->size = Vec3(2, 2, 2);
        // Two on one object: losing one keeps the other moving with it.
        runtime().find_object("Pair")->get<engine::SphereCollider>()->set_enabled(false);
        runtime().find_object("Pair")->set_position({-20, 1, 0});
    }
};

TEST_F(ChangeTest, CollidersAddedAndRemovedInTheMiddleOfAFrameAreRightAtTheNextStep) {
    start([](engine::Scene& s) {
        box(s, "OldPost", {0, 1, 0}, {2, 2, 2});
        s.create_object("NewPost")->set_position({10, 1, 0});
        Object* pair = box(s, "Pair", {-10, 1, 0}, {2, 2, 2});
        pair->add<engine::SphereCollider>()->radius = 3.0f;
        box(s, "Blink", {0, 1, -15}, {2, 2, 2});
        s.create_object("Director")->add<Swapper>()->at = kStillFrames;
    });
    frames(kStillFrames - 1);
    ASSERT_EQ(down_at(0, 0), "OldPost");
    ASSERT_EQ(down_at(-12.5f, 0), "Pair") << "the sphere reaches past the box";
    frames(1);
    EXPECT_EQ(down_at(0, 0), "");
    EXPECT_EQ(down_at(0, 30), "") << "moved, then taken away, in the same frame";
    EXPECT_EQ(down_at(10, 0), "NewPost");
    EXPECT_EQ(down_at(-20, 0), "Pair");
    EXPECT_EQ(down_at(-22.5f, 0), "") << "the sphere went with its component";
    EXPECT_EQ(down_at(0, -30), "Blink");
    EXPECT_EQ(down_at(0, -15), "");
    frames(kStillFrames);
    find("Pair")->set_position({-40, 1, 0});
    frames(1);
    EXPECT_EQ(down_at(-40, 0), "Pair");
    EXPECT_EQ(down_at(-20, 0), "");
}

// ---- colliders moved inside their body ----

struct ChildCase {
    const char* name;
    bool trigger;
    float to_z;  // the child's new place along the car, from the car's centre
};

class BodyChildMoveTest : public ChangeTest, public ::testing::WithParamInterface<ChildCase> {};

// A kinematic car asleep after a long stand; its child collider is slid 10 m
// ahead inside it, onto a resting crate's column.
TEST_P(BodyChildMoveTest, AChildColliderMovedInsideASleepingBodyIsSeenAtTheNextStep) {
    const bool trigger_child = GetParam().trigger;
    start([trigger_child](engine::Scene& s) {
        ground(s);
        Object* crate = box(s, "Crate", {0, 0.5f, 10}, {1, 1, 1});
        crate->add<ContactLog>();
        body(crate);
        Object* car = box(s, "Car", {0, 0.75f, -10}, {2, 1.5f, 4});
        body(car, true);
        Object* part = box(s, "Part", {0, 0.75f, -6}, {1, 1, 1}, car);
        part->add<ContactLog>();
        part->get<engine::BoxCollider>()->is_trigger = trigger_child;
    });
    frames(kStillFrames);
    ASSERT_EQ(down_at(0, -6), trigger_child ? "Ground" : "Part");
    // The car set where it stands: its part goes stale with it, but keeps its place in it.
    find("Car")->set_position(find("Car")->position());
    frames(kStillFrames);
    find("Car/Part")->set_local_position({0, 0, GetParam().to_z});
    frames(1);
    if (trigger_child) {
        EXPECT_THAT(events("Car/Part"), ElementsAre("trigger:Crate"));
    } else {
        EXPECT_EQ(down_at(0, -6), "Ground");
        EXPECT_EQ(down_at(0, -10 + GetParam().to_z), "Part");
    }
}

// The trigger is slid onto the crate; the solid part to open ground beyond it.
INSTANTIATE_TEST_SUITE_P(Children, BodyChildMoveTest,
                         ::testing::Values(ChildCase{"solid", false, 30}, ChildCase{"trigger", true, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger riding on a kinematic body that has slept: when code moves the
// body again, the trigger goes with it in that same step.
TEST_F(ChangeTest, ATriggerOnASleepingBodyFollowsItWhenItIsMovedAgain) {
    start([](engine::Scene& s) {
        ground(s);
        Object* crate = box(s, "Crate", {0, 0.5f, 0}, {1, 1, 1});
        crate->add<ContactLog>();
        body(crate);
        Object* car = box(s, "Car", {0, 0.75f, -30}, {2, 1.5f, 4});
        car->add<ContactLog>();
        body(car, true);
        Object* sensor = box(s, "Sensor", {0, 0.75f, -27}, {1, 1, 2}, car);
        sensor->get<engine::BoxCollider>()->is_trigger = true;
        sensor->add<ContactLog>();
    });
    frames(kStillFrames);
    events("Crate").clear();
    find("Car")->set_position({0, 0.75f, -3.2f});
    frames(1);
    EXPECT_THAT(events("Car/Sensor"), ElementsAre("trigger:Crate"));
    EXPECT_THAT(events("Crate"), ElementsAre("trigger:Sensor"));
}

// ---- an object someone else listens to ----

struct OtherListener final : engine::TransformListener {
    int told = 0;
    void transform_stale(Object&) override { ++told; }
};

TEST_F(ChangeTest, AColliderOnAnObjectWithAnotherListenerIsStillFollowed) {
    OtherListener other;
    start([&other](engine::Scene& s) {
        Object* o = s.create_object("Watched");
        o->set_transform_listener(&other);
        o->set_position({0, 1, 0});
        o->add<engine::BoxCollider>()->size = Vec3(2, 2, 2);
    });
    frames(kStillFrames);
    find("Watched")->set_position({25, 1, 0});
    frames(1);
    EXPECT_EQ(down_at(25, 0), "Watched");
    EXPECT_EQ(find("Watched")->transform_listener(), &other) << "the world does not take it over";
    find("Watched")->set_transform_listener(nullptr);
}

}  // namespace
}  // namespace phystest
