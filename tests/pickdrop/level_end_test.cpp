// How a pick-and-drop level ends: the reward and the next level's unlock on
// completion, the fail panel, and that a level ends only once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::PickDropTest;

// A level to complete and the one unlock key that must exist afterwards.
struct CompletionCase {
    int level;
    const char* unlocked;  // nullptr: no unlock key at all
};

// Runs the same completion checks for levels chosen around the limits of the level range.
class Completion : public PickDropTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(Completion, PaysOneThousandUnlocksOnlyTheNextLevelAndFreezesTime) {
    // Starting from 250 keeps three numbers apart: 1000 earned, 1250 as the new balance, and 250
    // if nothing was paid.
    store->set_int(game::keys::rewarded_coins, 250);
    play(GetParam().level);
    controller().LevelCompleteFunctionality();

    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 1250);
    EXPECT_EQ(s.complete_earned->text, "1000");
    EXPECT_EQ(s.complete_balance->text, "1250");
    EXPECT_TRUE(s.complete_panel->active());
    EXPECT_FALSE(s.timer_img->active());
    EXPECT_FALSE(s.pause_btn->active());
    EXPECT_TRUE(s.vdx->active()) << "the driving controls are left as they are";
    EXPECT_TRUE(controller().gameOver);
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    // Goes up to 21, one past the last level, so that completing level 20 is caught if it writes
    // an unlock key for a level 21.
    for (int n = 2; n <= 21; ++n) {
        const std::string key = game::keys::level_unlock(n);
        // The null check must come first. Comparing a std::string with a null pointer is undefined
        // behaviour, and the case for level 20 has no key.
        const bool expected = GetParam().unlocked && key == GetParam().unlocked;
        // Presence is tested apart from the value: levels that stay locked must have no key, not a
        // key holding 0.
        EXPECT_EQ(saved(key), expected) << key;
        if (expected) {
            EXPECT_EQ(store->get_int(key), 1);
        }
    }
    EXPECT_EQ(store->get_int(game::keys::level_no), GetParam().level) << "the saved level stays";

    // Level 20 has no next level, so its panel swaps the usual next button for the other one.
    // Exactly one of the two shows in every case here.
    const bool last = GetParam().level == 20;
    EXPECT_EQ(s.new_next_btn->active(), last);
    EXPECT_EQ(s.next_btn->active(), !last);
}

// Level 9 covers the step to a two-digit key, 19 is the last level that unlocks another, and 20
// unlocks none. The generator gives each case a readable name with only letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Levels, Completion,
                         ::testing::Values(CompletionCase{1, "level2Unlock"}, CompletionCase{9, "level10Unlock"},
                                           CompletionCase{15, "level16Unlock"}, CompletionCase{19, "level20Unlock"},
                                           CompletionCase{20, nullptr}),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(PickDropTest, AFailShowsTheFailPanelWithNothingEarnedAndTheBalanceUnchanged) {
    store->set_int(game::keys::rewarded_coins, 700);
    play(4);
    controller().GameFailFunctionality();

    EXPECT_TRUE(s.fail_panel->active());
    EXPECT_FALSE(s.complete_panel->active());
    EXPECT_EQ(s.fail_earned->text, "0");
    EXPECT_EQ(s.fail_balance->text, "700");
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 700);
    EXPECT_FALSE(saved(game::keys::level_unlock(5)));
    // Unlike a completion, a fail also hides the driving controls.
    EXPECT_FALSE(s.vdx->active());
    EXPECT_FALSE(s.timer_img->active());
    EXPECT_FALSE(s.pause_btn->active());
    EXPECT_TRUE(controller().gameOver);
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

// The level ends with the first of these calls; the later ones change nothing.
struct EndCase {
    // Becomes part of the test name, so it may hold only letters and digits.
    const char* name;
    std::vector<char> calls;  // 'c' complete, 'f' fail
    // The expected outcome, which follows from the first call alone: true when it is 'c'.
    bool completed;
};

// Feeds sequences of end calls to one level, with a frame between them.
class EndsOnce : public PickDropTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndsOnce, OnlyTheFirstEndCounts) {
    store->set_int(game::keys::rewarded_coins, 100);
    play(3);
    for (char call : GetParam().calls) {
        if (call == 'c')
            controller().LevelCompleteFunctionality();
        else
            controller().GameFailFunctionality();
        // A resume between the calls must not reopen the level either.
        runtime->set_time_scale(1.0f);
        // Gives per-frame code a chance to act on the ended level while time is running, before
        // the next call arrives.
        frames(1);
    }
    const bool completed = GetParam().completed;
    // One payment gives 100 + 1000 = 1100. A second completion would give 2100, and a completion
    // accepted after a fail would give 1100 instead of 100.
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), completed ? 1100 : 100);
    EXPECT_EQ(saved(game::keys::level_unlock(4)), completed);
    EXPECT_EQ(s.complete_panel->active(), completed);
    EXPECT_EQ(s.fail_panel->active(), !completed);
    // Each panel's text is filled only by its own kind of end, so the text of the other panel must
    // still be empty.
    EXPECT_EQ(s.complete_earned->text, completed ? "1000" : "");
    EXPECT_EQ(s.fail_earned->text, completed ? "" : "0");
}

// Covers repeats of the same end and both mixed orders. The third completion in a row catches a
// guard that holds only once.
INSTANTIATE_TEST_SUITE_P(Sequences, EndsOnce,
                         ::testing::Values(EndCase{"CompleteTwice", {'c', 'c'}, true},
                                           EndCase{"CompleteThreeTimes", {'c', 'c', 'c'}, true},
                                           EndCase{"CompleteThenFail", {'c', 'f'}, true},
                                           EndCase{"FailThenComplete", {'f', 'c'}, false},
                                           EndCase{"FailTwice", {'f', 'f'}, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(PickDropTest, AfterTheEndBothPanelTimersShowTheLevelNumber) {
    play(7);
    // Both labels count the elapsed time even while their panels are hidden. Reading them first
    // shows that the later level number replaces a running clock.
    seconds(2.0);
    EXPECT_EQ(s.complete_timer->text, "00:02");
    EXPECT_EQ(s.fail_timer->text, "00:02");
    controller().GameFailFunctionality();
    // The labels are read after one more frame, which runs at time scale 0 because the fail froze
    // time. The change to the level number must not depend on scaled time.
    frames(1);
    EXPECT_EQ(s.complete_timer->text, "7");
    EXPECT_EQ(s.fail_timer->text, "7");
}

}  // namespace
