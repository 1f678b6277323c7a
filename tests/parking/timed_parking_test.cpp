// The timed parking controller with its countdown, finish point, obstacles,
// explosion and level sets: the set-up, the limits, the finish table, the
// fail by an obstacle or the clock, the volume slider, and that a level is
// decided once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/vehicle/ControlSettings.h"
#include "tests/parking/ParkingFixture.h"

namespace {

using parkingtest::ParkingTest;

// Plays the timed parking scene through the fixture: play_timed loads it for a saved level and
// bus, the enter_ helpers stage trigger contacts, and the controller's handlers stand for button
// presses. Results are read from the panels, the log, the time scale and the store, which carries
// coins and the level number from one scene to the next. Values a test needs at the start are
// stored before play_timed, because the controller takes them up as the scene begins. Ending a
// level stops time, so what follows an end happens at time scale 0 unless a handler restarts it.
TEST_F(ParkingTest, TimedStartActivatesTheLevelAndBusOnTheStartPointWithTimeRunning) {
    // A stopped clock, as a finished level leaves behind, shows that the start itself sets the
    // time scale back to 1.
    runtime->set_time_scale(0.0f);
    play_timed(6, 1);

    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(game::GamePlayParking::_instance, t.controller);
    // Saved levels count from 1 and currentLevel from 0, so level 6 is index 5 here and in the
    // lists below.
    EXPECT_EQ(t.controller->currentLevel, 5);
    for (int i = 0; i < parkingtest::kTimedLevels; ++i)
        EXPECT_EQ(t.levels[static_cast<std::size_t>(i)]->active(), i == 5) << i;
    EXPECT_TRUE(t.bus(1)->active());
    EXPECT_FALSE(t.bus(0)->active());
    EXPECT_TRUE(t.timer->active());
    EXPECT_EQ(t.controller->startPoint.get(), t.starts[5]);
    EXPECT_NEAR(glm::distance(t.bus(1)->position(), t.starts[5]->position()), 0.0f, 1e-4f);
    EXPECT_NEAR(t.bus(1)->euler().y, 60.0f, 1e-3f);
    EXPECT_EQ(log_count("PARKING: level 6"), 1u);
    EXPECT_EQ(log_count("PARKING: bus 1"), 1u);
}

// A saved control scheme and the mode it must lead to. With nullptr the test leaves the key out of
// the store, and the steering wheel is expected.
struct SchemeCase {
    const char* saved;  // nullptr: never chosen
    int mode;
};

class TimedScheme : public ParkingTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(TimedScheme, ThePlayersSavedSchemeIsAppliedAndTheLevelButtonsSaveNothing) {
    if (GetParam().saved) store->set_string(game::keys::games_control, GetParam().saved);
    play_timed(1);
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, GetParam().mode);
    t.controller->OnClickAccelometer();
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, engine::ControlSettings::kTilt);
    t.controller->OnClickStearingWheel();
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, engine::ControlSettings::kSteeringWheel);
    t.controller->OnClickDirectionButtons();
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, engine::ControlSettings::kDirectionButtons);
    // The key exists just where the test stored it: after three button presses the nullptr case
    // must still have none.
    EXPECT_EQ(saved(game::keys::games_control), GetParam().saved != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Schemes, TimedScheme,
                         ::testing::Values(SchemeCase{nullptr, engine::ControlSettings::kSteeringWheel},
                                           SchemeCase{"Touch", engine::ControlSettings::kDirectionButtons},
                                           SchemeCase{"Gyro", engine::ControlSettings::kTilt},
                                           SchemeCase{"", engine::ControlSettings::kDirectionButtons}));

struct LimitCase {
    int level;
    const char* first;  // the countdown after the first frame
};

class Countdown : public ParkingTest, public ::testing::WithParamInterface<LimitCase> {};

// The text writes a full minute as 60 seconds: 09:60 is ten minutes left and 04:60 is five.
TEST_P(Countdown, StartsAtTheLevelsLimit) {
    play_timed(GetParam().level);
    EXPECT_EQ(t.countdown_text->text, GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Levels, Countdown,
                         ::testing::Values(LimitCase{1, "09:60"}, LimitCase{2, "04:60"}, LimitCase{9, "09:60"},
                                           LimitCase{10, "04:60"}, LimitCase{11, "04:60"}, LimitCase{12, "09:60"},
                                           LimitCase{15, "09:60"}));

TEST_F(ParkingTest, RunningOutOfTimeFailsWithTheClockStopped) {
    store->set_int(game::keys::rewarded_coins, 330);
    play_timed(2);
    // Setting the fields directly leaves one second on the clock: after 0.9 seconds it still runs,
    // after 1.1 it has failed the level.
    t.countdown->minutes = 0.0f;
    t.countdown->seconds = 1.0f;
    seconds(0.9);
    EXPECT_FALSE(t.fail_panel->active());
    seconds(0.2);
    EXPECT_TRUE(t.countdown->failad);
    EXPECT_EQ(log_count("PARKING: Failed"), 1u);
    EXPECT_TRUE(t.fail_panel->active());
    EXPECT_EQ(t.fail_1->text, "330");
    EXPECT_EQ(t.fail_2->text, "330");
    EXPECT_FALSE(t.timer_img->active());
    EXPECT_FALSE(t.pause_btn->active());
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    // The fail panels show the balance, but a failed level adds nothing to it.
    EXPECT_EQ(coins(), 330);
}

TEST_F(ParkingTest, AnObstacleFailsAtOnceBlowsTheBusUpAndStopsTheCountdown) {
    store->set_int(game::keys::rewarded_coins, 420);
    play_timed(3);
    // Counted beforehand, so a vibration logged while the scene started is not taken for the
    // obstacle's.
    const std::size_t vibrations = log_count("PLATFORM: vibrate");
    enter_obstacle(t.bus(0));

    EXPECT_TRUE(t.fail_panel->active());
    EXPECT_TRUE(t.explosion->active());
    // A crash disables the countdown component, while a finish deactivates the whole countdown
    // object.
    EXPECT_FALSE(t.countdown->enabled());
    EXPECT_EQ(t.fail_1->text, "420");
    EXPECT_EQ(t.fail_2->text, "420");
    EXPECT_EQ(coins(), 420);
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    EXPECT_EQ(log_count("PLATFORM: vibrate"), vibrations + 1);
    EXPECT_FALSE(saved(game::keys::timed_parking_unlock(4)));
}

TEST_F(ParkingTest, OnlyThePlayersBusSetsOffAnObstacleOrTheFinish) {
    play_timed(3);
    enter_obstacle(t.cone);
    enter_finish(t.cone);
    // Longer than the three-second finish wait, so a completion wrongly started by the cone would
    // have shown by now.
    seconds(5.0);
    EXPECT_FALSE(t.fail_panel->active());
    EXPECT_FALSE(t.explosion->active());
    EXPECT_TRUE(t.countdown->enabled());
    EXPECT_FALSE(t.progress->active());
    EXPECT_FALSE(t.complete_panel->active());
}

// A level played to its finish and what the store and the complete panel must hold afterwards. The
// unlock key belongs to the level after the one played, even where the saved level number no
// longer moves.
struct FinishCase {
    int level;
    int saved_after;
    bool next_shown;
    const char* unlocked;
};

class FinishTable : public ParkingTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishTable, CompletesThreeSecondsAfterEntryAndMovesTheSavedLevelOn) {
    const FinishCase& c = GetParam();
    store->set_int(game::keys::rewarded_coins, 100);
    play_timed(c.level);
    enter_finish(t.bus(0));
    EXPECT_EQ(log_count("In On Trigger Enter"), 1u);
    // The bus is held from the moment it enters, while the level completes only after the wait,
    // between 2.9 and 3.1 seconds here.
    EXPECT_TRUE(t.bus(0)->get<engine::RigidBody>()->kinematic);
    EXPECT_FALSE(t.countdown_object->active());
    EXPECT_TRUE(t.progress->active());
    seconds(2.9);
    EXPECT_FALSE(t.complete_panel->active());
    seconds(0.2);

    EXPECT_TRUE(t.complete_panel->active());
    // The reward is 1000 on top of the 100 stored before play.
    EXPECT_EQ(coins(), 1100);
    EXPECT_EQ(t.complete_1->text, "1100");
    EXPECT_EQ(t.complete_2->text, "1100");
    EXPECT_EQ(store->get_int(game::keys::level_no), c.saved_after);
    EXPECT_EQ(t.next_btn->active(), c.next_shown);
    EXPECT_EQ(store->get_int(c.unlocked), 1);
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

// The last two rows are the edge: finishing 14 saves 15 but hides the next button, and finishing
// 15 leaves the number at 15 and still writes the key for 16.
INSTANTIATE_TEST_SUITE_P(Levels, FinishTable,
                         ::testing::Values(FinishCase{1, 2, true, "level2UnlockParking"},
                                           FinishCase{13, 14, true, "level14UnlockParking"},
                                           FinishCase{14, 15, false, "level15UnlockParking"},
                                           FinishCase{15, 15, false, "level16UnlockParking"}));

TEST_F(ParkingTest, RestartAfterACompletedLevelReplaysIt) {
    play_timed(7);
    enter_finish(t.bus(0));
    seconds(3.5);
    // The finish has already moved the saved level on to 8, so restart has to step it back to 7 or
    // the reload would play the next level.
    ASSERT_EQ(store->get_int(game::keys::level_no), 8);
    t.controller->OnClickRestartBtn();
    EXPECT_EQ(store->get_int(game::keys::level_no), 7);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(scene_after_frame(), game::scenes::timed_parking);
    EXPECT_TRUE(t.levels[6]->active());
}

TEST_F(ParkingTest, TheNextLevelButtonPlaysTheLevelTheFinishSaved) {
    play_timed(4);
    enter_finish(t.bus(0));
    seconds(3.5);
    t.controller->OnClickNextLevelBtn();
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(scene_after_frame(), game::scenes::timed_parking);
    // Finishing level 4 saved 5, which is index 4.
    EXPECT_TRUE(t.levels[4]->active());
    // Handlers by name, as the panels' buttons call them (a pointer to a
    // member here trips a false alignment report in GCC's sanitizer).
    for (const char* home : {"OnClickHomeBtn", "OnClickNextLevelHomeBtn"}) {
        // Stopped again for each handler, so that the time scale of 1 checked below is that
        // handler's own work.
        runtime->set_time_scale(0.0f);
        const engine::MethodInfo* method = t.controller->type()->method(home);
        ASSERT_NE(method, nullptr) << home;
        method->call(*t.controller, engine::Value());
        EXPECT_EQ(runtime->time_scale(), 1.0f);
        EXPECT_EQ(scene_after_frame(), game::scenes::main_menu);
        // The handler has left for the main menu; the timed scene is loaded again so that the next
        // name is called on a live controller.
        load(game::scenes::timed_parking);
    }
}

// Maps a saved level to the one set that shows. Level 12 has index 11 and 13 has none, so from 14
// on the index is the level minus 2.
struct SetCase {
    int level;
    int shown;  // the set shown, -1 for none
};

class LevelSets : public ParkingTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(LevelSets, OnlyTheSavedLevelsSetShows) {
    play_timed(GetParam().level);
    EXPECT_EQ(t.level_sets->levelNo, GetParam().level);
    for (int i = 0; i < parkingtest::kLevelSets; ++i)
        EXPECT_EQ(t.sets[static_cast<std::size_t>(i)]->active(), i == GetParam().shown) << i;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSets,
                         ::testing::Values(SetCase{1, 0}, SetCase{12, 11}, SetCase{13, -1}, SetCase{14, 12},
                                           SetCase{15, 13}));

TEST_F(ParkingTest, TheMasterVolumeFollowsTheSliderAlsoWhilePaused) {
    // Stored before the scene loads, so the slider and the master volume must both take it up at
    // the start.
    store->set_float(game::keys::volume, 0.4f);
    play_timed(1);
    EXPECT_FLOAT_EQ(t.slider->value, 0.4f);
    EXPECT_FLOAT_EQ(engine::Audio::of(*runtime).master_volume(), 0.4f);
    t.controller->OnClickPauseBtn();
    t.controller->OnClickSettingsPanelBtn();
    EXPECT_TRUE(t.settings_panel->active());
    t.slider->set_value(0.7f);
    // The new slider value reaches the audio in a frame that runs while the game is paused.
    frames(1);
    EXPECT_FLOAT_EQ(engine::Audio::of(*runtime).master_volume(), 0.7f);
    t.controller->OnClickControlPanelExit();
    EXPECT_FALSE(t.settings_panel->active());
}

TEST_F(ParkingTest, TheSliderStartsAtFullVolumeOnAFreshInstall) {
    play_timed(1);
    // No volume is stored here, so this is the default and not a saved value.
    EXPECT_FLOAT_EQ(t.slider->value, 1.0f);
    EXPECT_FLOAT_EQ(engine::Audio::of(*runtime).master_volume(), 1.0f);
}

TEST_F(ParkingTest, PauseShowsTheBalanceHoldsTheBusAndTheFinishWait) {
    store->set_int(game::keys::rewarded_coins, 2500);
    play_timed(5);
    enter_finish(t.bus(0));
    // One of the three seconds of the finish wait is used up before the pause. The ten paused
    // seconds must not count, so two remain after resuming: at 1.9 the panel is still hidden, at
    // 2.1 it shows.
    seconds(1.0);
    t.controller->OnClickPauseBtn();
    EXPECT_EQ(t.cash->text, "2500");
    EXPECT_TRUE(t.pause_panel->active());
    EXPECT_FALSE(t.pause_btn->active());
    EXPECT_FALSE(t.timer_img->active());
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    seconds(10.0);
    EXPECT_FALSE(t.complete_panel->active());

    t.controller->OnClickResumeBtn();
    EXPECT_FALSE(t.pause_panel->active());
    EXPECT_TRUE(t.pause_btn->active());
    // Entering the finish made the bus kinematic. Resume undoes that although the wait is still
    // running.
    EXPECT_FALSE(t.bus(0)->get<engine::RigidBody>()->kinematic) << "resume releases the bus";
    seconds(1.9);
    EXPECT_FALSE(t.complete_panel->active());
    seconds(0.2);
    EXPECT_TRUE(t.complete_panel->active());
}

TEST_F(ParkingTest, TheElapsedTimeShowsOnBothPanels) {
    play_timed(1);
    seconds(75.5);
    // 75.5 seconds is one minute and 15.5, shown as 16: the part second is not cut off.
    EXPECT_EQ(t.complete_timer->text, "01:16");
    EXPECT_EQ(t.fail_timer->text, "01:16");
}

// The first end decides the level; later contacts and a late clock change nothing.
struct EndCase {
    // Used as the test's name by the generator at the end of the suite, so it must be unique and
    // hold just letters, digits and underscores.
    const char* name;
    std::vector<char> events;  // 'f' finish entry, 'o' obstacle, 't' the clock runs out, 'w' four seconds
    bool completed;
};

class TimedDecidedOnce : public ParkingTest, public ::testing::WithParamInterface<EndCase> {};

// Plays the events in order with a frame after each, then compares the store and panels with a
// single outcome: a win pays 1000 once and moves level 4 to 5, a fail leaves both as they were.
TEST_P(TimedDecidedOnce, NoSecondRewardNoSecondAdvanceNoFailOverAWin) {
    store->set_int(game::keys::rewarded_coins, 10);
    play_timed(4);
    for (char e : GetParam().events) {
        if (e == 'f') enter_finish(t.bus(0));
        if (e == 'o') enter_obstacle(t.bus(0));
        if (e == 't') {
            // An end switches the countdown off and stops time. All of it is turned back on with
            // 0.01 seconds left, less than one frame, to force the clock to run out even after the
            // level is decided.
            t.countdown->set_enabled(true);
            t.countdown_object->set_active(true);
            t.countdown->minutes = 0.0f;
            t.countdown->seconds = 0.01f;
            runtime->set_time_scale(1.0f);
            frames(2);
        }
        // Four seconds outlast the finish wait, so a w after an f means the win is already in.
        if (e == 'w') seconds(4.0);
        frames(1);
    }
    // FinishTwice has no w, so its wait runs out here; a second payment would make the balance
    // 2010.
    seconds(5.0);
    const bool won = GetParam().completed;
    EXPECT_EQ(coins(), won ? 1010 : 10);
    EXPECT_EQ(store->get_int(game::keys::level_no), won ? 5 : 4);
    EXPECT_EQ(t.complete_panel->active(), won);
    EXPECT_EQ(t.fail_panel->active(), !won);
    EXPECT_EQ(saved(game::keys::timed_parking_unlock(5)), won);
}

INSTANTIATE_TEST_SUITE_P(Sequences, TimedDecidedOnce,
                         ::testing::Values(EndCase{"FinishTwice", {'f', 'f'}, true},
                                           EndCase{"FinishWaitFinish", {'f', 'w', 'f'}, true},
                                           EndCase{"FinishThenObstacle", {'f', 'w', 'o'}, true},
                                           EndCase{"FinishThenClock", {'f', 'w', 't'}, true},
                                           EndCase{"ObstacleThenFinish", {'o', 'f'}, false},
                                           EndCase{"ObstacleDuringTheWait", {'f', 'o'}, false},
                                           EndCase{"ClockThenFinish", {'t', 'f'}, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST_F(ParkingTest, NoExplosionOverAWonLevel) {
    play_timed(2);
    enter_finish(t.bus(0));
    seconds(3.5);
    // The level is already won at this point, so the contact must start neither the explosion nor
    // the fail.
    enter_obstacle(t.bus(0));
    EXPECT_FALSE(t.explosion->active());
    EXPECT_FALSE(t.fail_panel->active());
}

// A saved level and bus, with a flag for each that is out of range. Levels run from 1 to 15 and
// buses from 0 to 2.
struct BadSelection {
    int level;
    int bus;
    bool level_fault;
    bool bus_fault;
};

class TimedOutOfRange : public ParkingTest, public ::testing::WithParamInterface<BadSelection> {};

// Level and bus are judged separately: level 16 with bus 2 plays level 1 and keeps bus 2, while
// level 15 with bus 3 keeps the level and falls back to bus 0.
TEST_P(TimedOutOfRange, IsLoggedAndPlaysLevelOneWithBusZero) {
    const BadSelection& c = GetParam();
    play_timed(c.level, c.bus);
    // A valid value must log nothing, so the expected count is 0 unless that field is at fault.
    EXPECT_EQ(log_count("PARKING: GamePlayParking 'GamePlay'.levelNo: saved \"levelNo\" " + std::to_string(c.level) +
                        " is outside the 15 levels; playing level 1"),
              c.level_fault ? 1u : 0u);
    EXPECT_EQ(log_count("PARKING: GamePlayParking 'GamePlay'.busNo: saved \"busNo\" " + std::to_string(c.bus) +
                        " is outside the 3 buses; playing bus 0"),
              c.bus_fault ? 1u : 0u);
    const int level = c.level_fault ? 1 : c.level;
    const int bus = c.bus_fault ? 0 : c.bus;
    EXPECT_EQ(t.controller->levelNo, level);
    EXPECT_EQ(t.controller->busNo, bus);
    EXPECT_TRUE(t.levels[static_cast<std::size_t>(level - 1)]->active());
    EXPECT_TRUE(t.bus(bus)->active());
    // The replacement is also written back: a saved 16 becomes 1 in the store, so restart and next
    // level work from a number in range.
    EXPECT_EQ(store->get_int(game::keys::level_no), level);
}

INSTANTIATE_TEST_SUITE_P(Values, TimedOutOfRange,
                         ::testing::Values(BadSelection{0, 1, true, false}, BadSelection{16, 2, true, false},
                                           BadSelection{15, 3, false, true}, BadSelection{-1, -2, true, true}));

}  // namespace
