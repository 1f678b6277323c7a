// The limbs of a walker nobody looks at are written only when read: what a
// read gives must be, bit for bit, what posing them every frame gives. Each
// case runs two identical walkers side by side, one of which is made to
// pose every frame (an object put under its body ends the late writes).
#include <gtest/gtest.h>

#include <cstring>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/WalkPose.h"
#include "tests/core/CoreFixture.h"

using engine::Animator;
using engine::Object;
using engine::Quat;
using engine::Vec3;
using engine::WalkPose;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Walker {
    Object* root = nullptr;
    Object* body = nullptr;
    Object* legs[2] = {nullptr, nullptr};
    Object* arms[2] = {nullptr, nullptr};
    Object* shoe = nullptr;  // a mesh under the left leg
    Animator* animator = nullptr;
    WalkPose* pose = nullptr;

    std::vector<Object*> parts() const { return {body, legs[0], legs[1], arms[0], arms[1], shoe}; }
};

bool same_bits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }
bool same_bits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

class WalkPoseLateTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_anim_components(engine::Registry::of(*runtime));
        start([this](engine::Scene& s) {
            late = build(s, "Late", 0.0f);
            eager = build(s, "Eager", 0.0f);  // the same place: the same arithmetic
        });
        frames(1, kFrame);
        // Anything put under a limb ends the late writes of that walker.
        runtime->scene()->create_object("Badge", eager.body);
    }

    static Walker build(engine::Scene& s, const char* name, float x) {
        Walker w;
        w.root = s.create_object(name);
        w.root->set_position({x, 0, 0});
        w.animator = w.root->add<Animator>();
        w.animator->states = {"idle", "walking"};
        w.pose = w.root->add<WalkPose>();
        w.body = s.create_object("Body", w.root);
        w.body->set_local_position({0, 0.1f, 0});
        w.legs[0] = s.create_object("LegL", w.root);
        w.legs[1] = s.create_object("LegR", w.root);
        w.arms[0] = s.create_object("ArmL", w.body);
        w.arms[1] = s.create_object("ArmR", w.body);
        w.shoe = s.create_object("Shoe", w.legs[0]);
        w.shoe->set_local_position({0, -0.8f, 0.1f});
        for (Object* limb : {w.legs[0], w.legs[1], w.arms[0], w.arms[1]})
            limb->set_local_rotation(engine::rotation_from_euler({0, 10, 5}));
        w.pose->body = w.body->ref();
        w.pose->left_leg = w.legs[0]->ref();
        w.pose->right_leg = w.legs[1]->ref();
        w.pose->left_arm = w.arms[0]->ref();
        w.pose->right_arm = w.arms[1]->ref();
        return w;
    }

    // Both walkers walk along +z by the same step each frame.
    void walk(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            for (Walker* w : {&late, &eager}) w->root->translate({0, 0, 0.02f});
            frames(1, dt);
        }
    }
    void play(const char* state) {
        late.animator->play(state);
        eager.animator->play(state);
    }

    // Reads every part of both walkers (which writes the late one's limbs).
    void expect_same(const char* when) {
        const auto a = late.parts(), b = eager.parts();
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_TRUE(same_bits(a[i]->local_rotation(), b[i]->local_rotation())) << when << ": " << a[i]->path();
            EXPECT_TRUE(same_bits(a[i]->local_position(), b[i]->local_position())) << when << ": " << a[i]->path();
            EXPECT_TRUE(same_bits(a[i]->rotation(), b[i]->rotation())) << when << ": " << a[i]->path();
            EXPECT_TRUE(same_bits(a[i]->position(), b[i]->position())) << when << ": " << a[i]->path();
        }
        EXPECT_EQ(late.pose->leg_degrees.value(), eager.pose->leg_degrees.value()) << when;
    }

    Walker late, eager;
};

TEST_F(WalkPoseLateTest, ALimbReadAfterManyFramesIsThePoseOfTheLastFrame) {
    ASSERT_TRUE(late.pose->defers_limbs());
    ASSERT_FALSE(eager.pose->defers_limbs());
    play("walking");
    // Reads at odd moments: mid-stride, after a long unread stretch, while
    // paused, blending out, standing, and walking again.
    walk(7);
    expect_same("after 7 frames");
    walk(113);
    expect_same("after 120 frames unread");
    runtime->set_time_scale(0.0f);
    walk(20);
    expect_same("paused");
    runtime->set_time_scale(1.0f);
    walk(3);
    expect_same("unpaused");
    play("idle");
    walk(4);
    expect_same("blending back");
    frames(60, kFrame);
    expect_same("standing");
    play("walking");
    walk(45, 1.0 / 30.0);
    expect_same("walking at 30 frames a second");
    EXPECT_TRUE(late.pose->defers_limbs()) << "reads alone do not end the late writes";
}

TEST_F(WalkPoseLateTest, WritesByOthersComeAfterTheFramesBeforeThem) {
    play("walking");
    walk(10);
    // Someone turns a limb between frames: the walker overwrites it next frame in both.
    const Quat odd = engine::rotation_from_euler({40, 0, 0});
    late.legs[0]->set_local_rotation(odd);
    eager.legs[0]->set_local_rotation(odd);
    EXPECT_TRUE(same_bits(late.legs[0]->local_rotation(), eager.legs[0]->local_rotation()));
    walk(1);
    expect_same("the frame after a write");
    // A body moved by hand stays where it is put until the next frame poses it.
    late.body->set_local_position({0, 3, 0});
    eager.body->set_local_position({0, 3, 0});
    expect_same("a body moved by hand");
    walk(5);
    expect_same("five frames later");
}

TEST_F(WalkPoseLateTest, AnotherLimbOrAGoneLimbIsHandledAsPosingEveryFrameWould) {
    play("walking");
    walk(12);
    // The left arm is swapped for a new object in both walkers.
    Object* new_arm_late = runtime->scene()->create_object("ArmL2", late.body);
    Object* new_arm_eager = runtime->scene()->create_object("ArmL2", eager.body);
    EXPECT_FALSE(late.pose->defers_limbs()) << "an object put under the body ends the late writes";
    late.pose->left_arm = new_arm_late->ref();
    eager.pose->left_arm = new_arm_eager->ref();
    walk(9);
    expect_same("after the arm was swapped");
    EXPECT_TRUE(same_bits(new_arm_late->local_rotation(), new_arm_eager->local_rotation()));
}

TEST_F(WalkPoseLateTest, ARemovedLimbIsNotWrittenAndTheRestStayExact) {
    play("walking");
    walk(12);
    runtime->destroy(late.legs[1]);
    runtime->destroy(eager.legs[1]);
    walk(30);
    ASSERT_TRUE(late.pose->defers_limbs());
    for (std::size_t i : {0u, 3u, 4u}) {
        const auto a = late.parts()[i], b = eager.parts()[i];
        EXPECT_TRUE(same_bits(a->local_rotation(), b->local_rotation())) << a->path();
    }
}

TEST_F(WalkPoseLateTest, ARemovedWalkerLeavesItsLimbsUnflagged) {
    play("walking");
    walk(5);
    // The leg moves to another root before its walker goes: it must not
    // keep the address of the walker's pose.
    late.legs[0]->set_parent(nullptr);
    runtime->destroy(late.root);
    // The walker is gone after this frame: only frames run, nothing walks it.
    frames(2, kFrame);
    EXPECT_EQ(late.legs[0]->deferred_pose(), nullptr);
    late.legs[0]->set_local_position({1, 2, 3});
    EXPECT_EQ(late.legs[0]->position(), Vec3(1, 2, 3));
}

}  // namespace

namespace {

// Hears of every move of the objects it listens to, as the physics world does.
struct Ear : engine::TransformListener {
    int heard = 0;
    void transform_stale(Object&) override { ++heard; }
};

TEST_F(WalkPoseLateTest, ALimbGivenAListenerIsPosedEveryFrameAndHeard) {
    for (Walker* w : {&late, &eager}) w->pose->pause_when_still = false;
    play("walking");
    frames(3, kFrame);
    Ear ear;
    late.legs[0]->set_transform_listener(&ear);
    EXPECT_FALSE(late.pose->defers_limbs()) << "a listener must hear of moves as they are made";
    (void)late.legs[0]->world_version();  // a stale object tells nothing until it is read
    for (int i = 1; i <= 5; ++i) {
        frames(1, kFrame);
        EXPECT_EQ(ear.heard, i) << "the swing moved the leg in frame " << i;
        (void)late.legs[0]->world_version();
    }
    late.legs[0]->set_transform_listener(nullptr);
    expect_same("after listening");
}

}  // namespace
