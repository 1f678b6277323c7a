// The elapsed-time texts of the level controller and the level countdown
// with its time-out fail.
#include <gtest/gtest.h>

#include <string>

#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::PickDropTest;

struct ElapsedCase {
    float seconds;
    const char* shown;
};

class ElapsedText : public PickDropTest, public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(ElapsedText, ShowsWholeMinutesAndRoundedSeconds) {
    play(2);
    controller().UpdateLevelTimer(GetParam().seconds);
    EXPECT_EQ(s.complete_timer->text, GetParam().shown);
    EXPECT_EQ(s.fail_timer->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, ElapsedText,
                         ::testing::Values(ElapsedCase{0.0f, "00:00"}, ElapsedCase{59.6f, "01:00"},
                                           ElapsedCase{125.0f, "02:05"}, ElapsedCase{3599.7f, "60:00"},
                                           // A half goes to the even neighbour.
                                           ElapsedCase{90.5f, "01:30"}, ElapsedCase{91.5f, "01:32"},
                                           ElapsedCase{61.4f, "01:01"}, ElapsedCase{6000.0f, "100:00"}));

TEST_F(PickDropTest, ElapsedTimeCountsScaledTimeOnlyWhileTheLevelRuns) {
    play(2);
    const float at_start = controller().totalTime;
    seconds(2.0);
    EXPECT_NEAR(controller().totalTime - at_start, 2.0f, 1e-3f);

    controller().OnClickPauseBtn();
    seconds(10.0);
    EXPECT_NEAR(controller().totalTime - at_start, 2.0f, 1e-3f);

    controller().OnClickResumeBtn();
    runtime->set_time_scale(0.5f);
    seconds(2.0);
    EXPECT_NEAR(controller().totalTime - at_start, 3.0f, 1e-3f);

    runtime->set_time_scale(1.0f);
    controller().LevelCompleteFunctionality();
    runtime->set_time_scale(1.0f);
    seconds(5.0);
    EXPECT_NEAR(controller().totalTime - at_start, 3.0f, 1e-3f) << "the clock stops when the level ends";
}

TEST_F(PickDropTest, FreeModeKeepsNoLevelTime) {
    play_free_mode();
    seconds(3.0);
    EXPECT_EQ(controller().totalTime, 0.0f);
    EXPECT_EQ(s.complete_timer->text, "");
}

struct LimitCase {
    int level;
    const char* first_text;
    float minutes;
};

class CountdownStart : public PickDropTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CountdownStart, StartsOneMinuteBelowTheLimitWithSixtySeconds) {
    play(GetParam().level);
    EXPECT_EQ(s.countdown->currentLevel, GetParam().level);
    EXPECT_EQ(s.countdown_text->text, GetParam().first_text);
    EXPECT_FLOAT_EQ(s.countdown->minutes, GetParam().minutes - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, CountdownStart,
                         ::testing::Values(LimitCase{1, "09:60", 10}, LimitCase{2, "09:60", 10},
                                           LimitCase{3, "07:60", 8}, LimitCase{5, "07:60", 8}, LimitCase{6, "05:60", 6},
                                           LimitCase{9, "05:60", 6}, LimitCase{10, "04:60", 5},
                                           LimitCase{20, "04:60", 5}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(PickDropTest, CountdownLimitOutsideTheTableIsFiveMinutes) {
    play(1);
    for (int level : {0, 21, -4, 1000}) {
        s.countdown->currentLevel = level;
        s.countdown->LevelTimeSetter();
        EXPECT_FLOAT_EQ(s.countdown->minutes, 5.0f) << level;
    }
}

struct RoundingCase {
    float minutes;
    float seconds;
    const char* shown;
};

class CountdownRounding : public PickDropTest, public ::testing::WithParamInterface<RoundingCase> {};

TEST_P(CountdownRounding, RoundsBothValuesToWholeNumbers) {
    play(1);
    // At time scale 0 a frame shows the values without counting.
    runtime->set_time_scale(0.0f);
    s.countdown->minutes = GetParam().minutes;
    s.countdown->seconds = GetParam().seconds;
    frames(1);
    EXPECT_EQ(s.countdown_text->text, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, CountdownRounding,
                         ::testing::Values(RoundingCase{3, 59.6f, "03:60"}, RoundingCase{0, 0.4f, "00:00"},
                                           RoundingCase{1, 30.5f, "01:31"}, RoundingCase{12, 9.2f, "12:09"}));

TEST_F(PickDropTest, RunningOutOfTimeFailsTheLevelOnceAndStopsTheCountdown) {
    play(10);
    seconds(298.0);
    EXPECT_FALSE(s.countdown->failad);
    EXPECT_FALSE(s.fail_panel->active());
    EXPECT_EQ(s.countdown_text->text.substr(0, 3), "00:");

    seconds(4.0);
    EXPECT_TRUE(s.countdown->failad);
    EXPECT_TRUE(s.fail_panel->active());
    EXPECT_EQ(s.fail_earned->text, "0");
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    const std::string last = s.countdown_text->text;
    EXPECT_TRUE(last == "00:00" || last == "00:01") << last;

    // Even with time running again nothing counts any more.
    runtime->set_time_scale(1.0f);
    seconds(70.0);
    EXPECT_EQ(s.countdown_text->text, last);
    EXPECT_FLOAT_EQ(s.countdown->minutes, -1.0f);
}

TEST_F(PickDropTest, CountdownStandsStillWhilePaused) {
    play(3);
    seconds(12.0);
    const std::string before = s.countdown_text->text;
    EXPECT_EQ(before, "07:48");
    controller().OnClickPauseBtn();
    seconds(30.0);
    EXPECT_EQ(s.countdown_text->text, before);
    controller().OnClickResumeBtn();
    seconds(3.0);
    EXPECT_EQ(s.countdown_text->text, "07:45");
}

TEST_F(PickDropTest, FreeModeHasNoCountdown) {
    play_free_mode();
    seconds(400.0);
    EXPECT_EQ(s.countdown_text->text, "");
    EXPECT_FALSE(s.countdown->failad);
    EXPECT_FALSE(s.fail_panel->active());
}

}  // namespace
