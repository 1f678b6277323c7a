/*
 * Checks the Animator's state changes, its state clock, its handling of unknown names and its
 * access by reflection. The fixture registers the animation types, creates an object with an
 * Animator and runs one frame, so each test starts with a live component. Time moves in frames of
 * 1/60 s, so 60 frames make one unscaled second.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "tests/core/CoreFixture.h"

using engine::Animator;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_anim_components(engine::Registry::of(*runtime));
        start([&](engine::Scene& s) { animator = s.create_object("Walker")->add<Animator>(); });
        frames(1, kFrame);
    }
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorTest, PlayingAStateSwitchesToItFromItsStart) {
    EXPECT_EQ(animator->state, "idle");
    // Lets the idle state run for half a second, so that the zero after play shows a clock that
    // was reset.
    frames(30, kFrame);
    animator->play("walking");
    EXPECT_EQ(animator->state, "walking");
    EXPECT_FLOAT_EQ(animator->time_in_state(), 0.0f);
    frames(60, kFrame);
    EXPECT_NEAR(animator->time_in_state(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayingTheSameStateEveryFrameKeepsItRunning) {
    animator->play("walking");
    for (int i = 0; i < 60; ++i) {
        // If play restarted the running state, the clock would end near one frame, about 0.017 s,
        // not at 1 s.
        animator->play("walking");
        frames(1, kFrame);
    }
    EXPECT_NEAR(animator->time_in_state(), 1.0f, 1e-4f);
    animator->restart("walking");
    EXPECT_FLOAT_EQ(animator->time_in_state(), 0.0f) << "restart starts the state over";
}

TEST_F(AnimatorTest, StateTimeRunsOnScaledTimeAtItsSpeed) {
    animator->play("walking");
    animator->speed = 2.0f;
    runtime->set_time_scale(0.5f);
    // The two factors cancel out: 1 s of frames x 0.5 x 2 = 1 s. Leaving out the scale would give
    // 2 s, leaving out the speed 0.5 s.
    frames(60, kFrame);
    EXPECT_NEAR(animator->time_in_state(), 1.0f, 1e-4f);
    runtime->set_time_scale(0.0f);
    frames(60, kFrame);
    EXPECT_NEAR(animator->time_in_state(), 1.0f, 1e-4f) << "still while paused";
}

TEST_F(AnimatorTest, AnUnknownStateIsReportedOnceAndIgnored) {
    animator->states = {"idle", "walking"};
    animator->play("walking");
    animator->play("running");
    animator->play("running");
    EXPECT_EQ(animator->state, "walking");
    int reports = 0;
    // Adds 1 for each matching line, so a second report would make the sum 2.
    for (const auto& line : engine::Log::lines()) reports += line.text == "ANIM: 'Walker' has no state 'running'";
    EXPECT_EQ(reports, 1);
}

TEST_F(AnimatorTest, TheStateIsAFieldAndPlayACallByName) {
    const engine::TypeInfo* type = engine::Registry::of(*runtime).find("Animator");
    ASSERT_NE(type, nullptr);
    type->method("play")->call(*animator, engine::Value(std::string("walking")));
    const engine::Value state = type->field("state")->get(*animator);
    ASSERT_NE(state.as<std::string>(), nullptr);
    EXPECT_EQ(*state.as<std::string>(), "walking");
    std::string error;
    // state_time can be found as a field but must refuse a write.
    EXPECT_FALSE(type->field("state_time")->set(*animator, engine::Value(3.0f), error));
}
