// The level's timer line is built only when the shown minutes or seconds
// change: it must still turn over exactly at each rounding boundary, put
// back what another writer left, and switch to the level number on game over.
#include <gtest/gtest.h>

#include <string>

#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::PickDropTest;

TEST_F(PickDropTest, TheTimerLineTurnsOverAtEachRoundingBoundaryInASequence) {
    play(2);
    struct Step {
        float seconds;
        const char* shown;
    };
    // One after another, as the clock runs, so each step tests the line kept from the one before.
    const Step steps[] = {
        {0.49f, "00:00"},   {0.5f, "00:00"},   {0.51f, "00:01"},  {1.49f, "00:01"}, {1.5f, "00:02"},
        {59.49f, "00:59"},  {59.5f, "01:00"},  {60.0f, "01:00"},  {60.5f, "01:00"}, {60.51f, "01:01"},
        {119.51f, "02:00"}, {119.4f, "01:59"}, {0.0f, "00:00"},
    };
    for (const Step& step : steps) {
        controller().UpdateLevelTimer(step.seconds);
        EXPECT_EQ(s.complete_timer->text, step.shown) << step.seconds;
        EXPECT_EQ(s.fail_timer->text, step.shown) << step.seconds;
    }
}

TEST_F(PickDropTest, TheTimerLineIsPutBackAfterAnotherWriterWithTheSameTime) {
    play(2);
    controller().UpdateLevelTimer(75.0f);
    s.complete_timer->text = "scribble";
    s.fail_timer->text = "";
    controller().UpdateLevelTimer(75.2f);
    EXPECT_EQ(s.complete_timer->text, "01:15");
    EXPECT_EQ(s.fail_timer->text, "01:15");
}

TEST_F(PickDropTest, TheTimerLineShowsTheLevelNumberOnceOverAndFollowsIt) {
    play(2);
    frames(30);
    controller().LevelCompleteFunctionality();
    frames(1);
    EXPECT_EQ(s.complete_timer->text, "2");
    EXPECT_EQ(s.fail_timer->text, "2");
    // Scenarios may set the fields: the line follows them, both ways.
    controller().levelNo = 7;
    frames(1);
    EXPECT_EQ(s.complete_timer->text, "7");
    controller().gameOver = false;
    controller().totalTime = 125.0f;
    frames(1);
    EXPECT_EQ(s.complete_timer->text, "02:05");
    controller().gameOver = true;
    frames(1);
    EXPECT_EQ(s.fail_timer->text, "7");
}

}  // namespace
