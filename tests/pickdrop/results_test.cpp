// What the end panels of a pick-and-drop level say: why it failed (time up,
// an obstacle, the fuel), the level's title, and a completion rated against
// the level's target time and kept as its record.
#include <gtest/gtest.h>

#include <string>

#include "game/pickdrop/FreeMode.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/LevelTargetTime.h"
#include "game/state/SavedKeys.h"
#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::LevelScene;
using pickdroptest::PickDropTest;

// Ends levels through the controller's complete and fail calls, or by letting the countdown or the
// tank run out, then reads the panel texts, the stars and the saved records. SetUp stores a scene
// hook in extra, and starting a level or free mode runs it, which fills fail, complete and fuel.
// Those pointers are therefore null until the first start, and a later start in the same test
// points them at the new scene.
struct PanelTexts {
    engine::Text *level = nullptr, *reason = nullptr, *time = nullptr, *best = nullptr;
    game::LevelResultPanel* panel = nullptr;
};

// Creates the texts and stars as children of the given panel object and wires them into a new
// LevelResultPanel. The returned pointers refer to objects of the scene and last only as long as
// it does.
PanelTexts add_result_panel(engine::Scene& scene, engine::Object* on) {
    PanelTexts t;
    t.panel = on->add<game::LevelResultPanel>();
    const auto text = [&](const char* name) { return scene.create_object(name, on)->add<engine::Text>(); };
    t.level = text("LevelText");
    t.reason = text("ReasonText");
    t.time = text("RunTime");
    t.best = text("BestTime");
    t.panel->level_text = t.level;
    t.panel->reason_text = t.reason;
    t.panel->time_text = t.time;
    t.panel->best_text = t.best;
    for (int i = 1; i <= 3; ++i) {
        engine::Object* star = scene.create_object("Star" + std::to_string(i), on);
        star->add<engine::Image>();
        t.panel->stars.push_back(star->ref());
    }
    return t;
}

// Levels with target times of 30 s times their number; level 5 has none.
class ResultsTest : public PickDropTest {
protected:
    void SetUp() override {
        PickDropTest::SetUp();
        extra = [this](engine::Scene& scene, LevelScene& level) {
            fail = add_result_panel(scene, level.fail_panel);
            complete = add_result_panel(scene, level.complete_panel);
            // Index 4 is level 5, which gets no target component at all. Level 2 has index 1 and
            // so a target of 60 s.
            for (std::size_t i = 0; i < level.levels.size(); ++i)
                if (i != 4) level.levels[i]->add<game::LevelTargetTime>()->seconds = 30.0f * static_cast<float>(i + 1);
            auto* course = level.free_course->add<game::FreeMode>();
            // Fuel use is off by default, so that only the case which turns it on can fail for
            // lack of fuel.
            course->petrolDecrement = 0.0f;
            fuel = course;
        };
    }
    // Starts the level afresh, lets the time pass without driving, and completes it by a direct
    // call, so the run time is the number of seconds passed in.
    void finish_in(int level, double seconds_taken) {
        play(level);
        seconds(seconds_taken);
        controller().LevelCompleteFunctionality();
    }
    PanelTexts fail, complete;
    game::FreeMode* fuel = nullptr;
};

enum class How { time_up, obstacle, fuel };

struct FailCase {
    // This becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    How how;
    const char* reason;
};

class FailReason : public ResultsTest, public ::testing::WithParamInterface<FailCase> {
protected:
    // Each way the game fails a level, as it happens in play.
    void make_fail(How how) {
        switch (how) {
            case How::time_up:
                play(10);
                // The countdown is shortened after the level has started. Half a second is left
                // and two are played, so it runs out well within the wait.
                s.countdown->minutes = 0.0f;
                s.countdown->seconds = 0.5f;
                seconds(2.0);
                break;
            case How::obstacle:
                play(2);
                controller().GameFailFunctionality();
                break;
            case How::fuel:
                play_free_mode();
                // The tank is set only after free mode has started, because fuel is null until the
                // scene hook has run.
                fuel->petroltank = 0.5f;
                fuel->petrolDecrement = 10.0f;
                seconds(0.5);
                break;
        }
    }
};

TEST_P(FailReason, IsShownOnTheFailPanel) {
    make_fail(GetParam().how);
    ASSERT_TRUE(s.fail_panel->active());
    EXPECT_EQ(fail.reason->text, GetParam().reason);
    EXPECT_EQ(complete.reason->text, "") << "the complete panel is not touched";
}

const FailCase kFails[] = {
    {"the_countdown_runs_out", How::time_up, "Time is up"},
    {"a_fail_object_is_hit", How::obstacle, "You hit an obstacle"},
    {"the_free_mode_tank_runs_dry", How::fuel, "Out of fuel"},
};

INSTANTIATE_TEST_SUITE_P(Fails, FailReason, ::testing::ValuesIn(kFails),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, TheFailPanelNamesTheLevelButFreeModeHasNone) {
    play(7);
    controller().GameFailFunctionality();
    EXPECT_EQ(fail.level->text, "Level 7");
    EXPECT_EQ(fail.panel->shown_stars, 0);
    EXPECT_FALSE(saved(game::keys::pickdrop_best_time(7))) << "a fail is no record";

    // The second start rebuilds the panels, so fail.level is now a different text from the one
    // that read "Level 7".
    play_free_mode();
    controller().GameFailFunctionality();
    EXPECT_EQ(fail.level->text, "");
}

TEST_F(ResultsTest, AFastCompletionEarnsThreeStarsAndIsSavedAsTheLevelsRecord) {
    finish_in(2, 50.0);  // target 60 s
    EXPECT_EQ(complete.level->text, "Level 2");
    EXPECT_EQ(complete.time->text, "Time 00:50");
    EXPECT_EQ(complete.best->text, "New best!");
    EXPECT_EQ(complete.panel->shown_stars, 3);
    // The run time is added up frame by frame, so it is compared with a tolerance of 0.05 s, about
    // three frames at 60 a second.
    EXPECT_NEAR(store->get_float(game::keys::pickdrop_best_time(2)), 50.0f, 0.05f);
    EXPECT_EQ(store->get_int(game::keys::pickdrop_stars(2)), 3);
    EXPECT_FALSE(saved(game::keys::pickdrop_best_time(1))) << "only the level played";
}

// The panel's stars rate the run just made, while the saved stars and time keep the better one.
// Here the second run shows one star and the store still holds three.
TEST_F(ResultsTest, ASlowerReplayIsRatedButKeepsTheRecord) {
    finish_in(2, 50.0);
    finish_in(2, 100.0);  // 1.67 times the target
    EXPECT_EQ(complete.panel->shown_stars, 1);
    EXPECT_EQ(complete.best->text, "Best 00:50");
    EXPECT_NEAR(store->get_float(game::keys::pickdrop_best_time(2)), 50.0f, 0.05f);
    EXPECT_EQ(store->get_int(game::keys::pickdrop_stars(2)), 3);
}

// The played time is 20 + 5 = 25 s, inside the 30 s target. Were the 60 s pause counted, the panel
// would read 01:25 and the run would miss its target.
TEST_F(ResultsTest, PausedTimeDoesNotCount) {
    play(1);  // target 30 s
    seconds(20.0);
    controller().OnClickPauseBtn();
    seconds(60.0);
    controller().OnClickResumeBtn();
    seconds(5.0);
    controller().LevelCompleteFunctionality();
    EXPECT_EQ(complete.time->text, "Time 00:25");
    EXPECT_EQ(complete.panel->shown_stars, 3);
}

TEST_F(ResultsTest, ALevelWithoutATargetEarnsOneStarAndReportsTheFault) {
    // The log is compared with its earlier count, so lines already there do not satisfy the check.
    const std::size_t before = log_count("LevelTargetTime");
    finish_in(5, 10.0);
    EXPECT_EQ(complete.panel->shown_stars, 1);
    EXPECT_EQ(store->get_int(game::keys::pickdrop_stars(5)), 1);
    EXPECT_GT(log_count("LevelTargetTime"), before);
}

TEST_F(ResultsTest, FreeModeDeliveriesSaveNoLevelRecord) {
    play_free_mode();
    controller().LevelCompleteFunctionality();
    // All 20 level numbers are checked, since a record stored under whichever level number is
    // saved would be just as wrong.
    for (int n = 1; n <= 20; ++n) EXPECT_FALSE(saved(game::keys::pickdrop_best_time(n))) << n;
}

}  // namespace
