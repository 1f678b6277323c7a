// A walker's legs and arms swing with the walking state's time and settle
// back to the scene's pose when it stops.
#include <gtest/gtest.h>

#include <cmath>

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
constexpr float kPi = 3.14159265f;

// Each test builds its walker with make_walker and steps it in frames of a sixtieth of a second;
// swing and at_rest turn the limb rotations into degrees the checks can compare.
class WalkPoseTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_anim_components(engine::Registry::of(*runtime));
    }
    // A walker whose limbs stand in a pose of their own (turned a little).
    void make_walker(bool with_animator = true) {
        start([this, with_animator](engine::Scene& s) {
            walker = s.create_object("Walker");
            if (with_animator) animator = walker->add<Animator>();
            pose = walker->add<WalkPose>();
            // Pausing and blending are off, so the limbs answer to the animator's state and time
            // alone; a test of either feature switches it back on.
            pose->pause_when_still = false;
            pose->blend_seconds = 0.0f;
            body = s.create_object("Body", walker);
            body->set_local_position({0, 0.1f, 0});
            left_leg = s.create_object("LegL", walker);
            right_leg = s.create_object("LegR", walker);
            left_arm = s.create_object("ArmL", body);
            right_arm = s.create_object("ArmR", body);
            for (Object* limb : {left_leg, right_leg, left_arm, right_arm})
                limb->set_local_rotation(engine::rotation_from_euler({0, 10, 5}));
            // All four limbs get the same starting rotation, so the left leg's can serve swing as
            // the rest pose of each.
            rest = left_leg->local_rotation();
            pose->body = body->ref();
            pose->left_leg = left_leg->ref();
            pose->right_leg = right_leg->ref();
            pose->left_arm = left_arm->ref();
            pose->right_arm = right_arm->ref();
        });
        frames(1, kFrame);
    }
    // Forward swing of a limb from its rest pose, in degrees.
    float swing(const Object* limb) const {
        // Taking the rest pose off on the left leaves only the turn added to it, about x. Its
        // angle is twice atan2(x, w), negated because a forward swing is a negative turn: for 30
        // degrees forward, x is about -0.259 and w about 0.966, and the result is 30.
        const Quat turn = glm::inverse(rest) * limb->local_rotation();
        return -glm::degrees(2.0f * std::atan2(turn.x, turn.w));
    }
    bool at_rest() const {
        for (const Object* limb : {left_leg, right_leg, left_arm, right_arm})
            if (std::abs(swing(limb)) > 1e-3f) return false;
        // The body must also be back at the height of 0.1 that make_walker gave it, or a leftover
        // bob would pass as rest.
        return std::abs(body->local_position().y - 0.1f) < 1e-5f;
    }

    Object* walker = nullptr;
    Object* body = nullptr;
    Object* left_leg = nullptr;
    Object* right_leg = nullptr;
    Object* left_arm = nullptr;
    Object* right_arm = nullptr;
    Animator* animator = nullptr;
    WalkPose* pose = nullptr;
    Quat rest{1, 0, 0, 0};
};

TEST_F(WalkPoseTest, StandsInTheScenesPoseUntilItWalks) {
    make_walker();
    frames(30, kFrame);
    EXPECT_TRUE(at_rest());
}

// The parameter is the stride in seconds, the time of one full swing forward and back.
class StrideTest : public WalkPoseTest, public ::testing::WithParamInterface<float> {};

// Legs swing against each other, each arm against the leg on its side, by
// the swing times sin(2 pi t / stride).
TEST_P(StrideTest, LimbsFollowTheStrideOfTheStateTime) {
    make_walker();
    pose->stride_seconds = GetParam();
    pose->leg_swing_degrees = 30.0f;
    pose->arm_swing_degrees = 20.0f;
    animator->play("walking");
    float widest = 0.0f;
    // 120 frames are two seconds, more than the longest stride of 1.6, so each parameter goes
    // through at least one whole cycle.
    for (int i = 0; i < 120; ++i) {
        frames(1, kFrame);
        // With a stride of 0.9, at 0.225 seconds into the state the wave is sin(pi / 2) = 1: the
        // left leg stands at 30 degrees, the right at -30, the left arm at -20 and the right arm
        // at 20.
        const float wave = std::sin(2.0f * kPi * animator->time_in_state() / GetParam());
        ASSERT_NEAR(swing(left_leg), 30.0f * wave, 0.05f) << "frame " << i;
        ASSERT_NEAR(swing(right_leg), -30.0f * wave, 0.05f);
        ASSERT_NEAR(swing(left_arm), -20.0f * wave, 0.05f);
        ASSERT_NEAR(swing(right_arm), 20.0f * wave, 0.05f);
        EXPECT_NEAR(pose->leg_degrees.value(), swing(left_leg), 0.05f);
        widest = std::max(widest, swing(left_leg));
    }
    EXPECT_GT(widest, 29.0f) << "the swing reaches its full width within two seconds";
}

INSTANTIATE_TEST_SUITE_P(Strides, StrideTest, ::testing::Values(0.5f, 0.9f, 1.6f));

TEST_F(WalkPoseTest, BodyBobsOnlyUpwardsAndIsHighestAsTheLegsPass) {
    make_walker();
    pose->bob_height = 0.05f;
    animator->play("walking");
    for (int i = 0; i < 90; ++i) {
        frames(1, kFrame);
        // Taking off the starting height of 0.1 leaves the bob alone.
        const float lift = body->local_position().y - 0.1f;
        ASSERT_GE(lift, -1e-5f);
        ASSERT_LE(lift, 0.05f + 1e-5f);
        // The height is tied to the legs only near the middle and the ends of their swing; between
        // those just the range of 0 to 0.05 is checked.
        if (std::abs(swing(left_leg)) < 0.5f) {
            EXPECT_GT(lift, 0.045f) << "legs together at frame " << i;
        }
        if (std::abs(swing(left_leg)) > 27.5f) {
            EXPECT_LT(lift, 0.01f) << "legs apart at frame " << i;
        }
    }
}

TEST_F(WalkPoseTest, OtherStatesStandStillAndStoppingSettlesWithinTheBlend) {
    make_walker();
    pose->blend_seconds = 0.2f;
    animator->play("waving");
    frames(30, kFrame);
    EXPECT_TRUE(at_rest()) << "only the walking state swings";
    animator->play("walking");
    frames(20, kFrame);  // a quarter of the default stride: legs wide apart
    ASSERT_GT(std::abs(swing(left_leg)), 10.0f);
    animator->play("idle");
    // Three frames are 0.05 seconds, a quarter of the blend. The twelve that follow bring the time
    // to 0.25 seconds, past its end at 0.2.
    frames(3, kFrame);
    EXPECT_GT(std::abs(swing(left_leg)), 1.0f) << "settles smoothly, not at once";
    EXPECT_FALSE(at_rest());
    frames(12, kFrame);
    EXPECT_TRUE(at_rest());
}

TEST_F(WalkPoseTest, PausesWhileTheWalkerStandsInThePlaceWhenAsked) {
    make_walker();
    pose->pause_when_still = true;
    animator->play("walking");
    // The state says walking, but the root has not moved, and with pause_when_still that must keep
    // the limbs at rest.
    frames(20, kFrame);
    EXPECT_TRUE(at_rest()) << "walking on the spot";
    for (int i = 0; i < 20; ++i) {
        walker->translate({0, 0, 0.02f});
        frames(1, kFrame);
    }
    EXPECT_GT(std::abs(swing(left_leg)), 5.0f) << "walking along";
    frames(5, kFrame);
    EXPECT_TRUE(at_rest()) << "stopped again";
}

TEST_F(WalkPoseTest, FollowsAnAnimatorElsewhereAndSkipsUnsetLimbs) {
    make_walker(false);
    Object* other = runtime->scene()->create_object("Driver");
    auto* a = other->add<Animator>();
    frames(1, kFrame);
    // An empty reference must leave the object it named alone: the right leg and the body are
    // checked for that once the left leg swings.
    pose->right_leg = engine::ObjectRef();
    pose->body = engine::ObjectRef();
    frames(10, kFrame);
    EXPECT_TRUE(at_rest()) << "no animator on the walker, none named";
    pose->animator = engine::CompRef<Animator>(a);
    a->play("walking");
    frames(15, kFrame);
    EXPECT_GT(std::abs(swing(left_leg)), 10.0f);
    EXPECT_FLOAT_EQ(swing(right_leg), 0.0f);
    EXPECT_FLOAT_EQ(body->local_position().y, 0.1f);
}

}  // namespace
