// The parking level controller: the set-up from the saved store, the fail
// and completion sequences with their delays, the buttons, and that a level
// is decided by its first contact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/TypeInfo.h"
#include "engine/vehicle/ControlSettings.h"
#include "tests/parking/ParkingFixture.h"

namespace {

using parkingtest::ParkingTest;

TEST_F(ParkingTest, StartPutsTheChosenBusOnTheLevelsSpawnPointAndRunsTime) {
    // Stopped beforehand, as a panel may have left it, so the 1 expected below must have been set
    // during the load.
    runtime->set_time_scale(0.0f);
    play_parking(4, 2);

    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_EQ(p.manager->levelNo, 4);
    EXPECT_EQ(p.manager->busNo, 2);
    EXPECT_TRUE(p.levels[3]->active());
    EXPECT_FALSE(p.levels[2]->active());
    EXPECT_TRUE(p.buses[2]->active());
    EXPECT_FALSE(p.buses[0]->active());
    EXPECT_NEAR(glm::distance(p.buses[2]->position(), p.spawns[3]->position()), 0.0f, 1e-4f);
    // Level 4's spawn point is turned by 4 times 20 degrees.
    EXPECT_NEAR(p.buses[2]->euler().y, 80.0f, 1e-3f);
}

TEST_F(ParkingTest, TheLevelMusicFollowsTheSavedMusicSetting) {
    play_parking(1);
    EXPECT_TRUE(p.music->is_playing()) << "on by default";
    // A saved 1 means music off and an absent key means on. The second play_parking rebuilds the
    // scene, so p.music below is a new source, not the one that was playing.
    store->set_int(game::keys::music, 1);
    play_parking(1);
    EXPECT_FALSE(p.music->is_playing()) << "switched off in the menu";
}

// One saved control scheme and the mode it must lead to. A null saved leaves the key unwritten,
// which is a different case from an unknown name.
struct SchemeCase {
    const char* saved;  // nullptr: never chosen
    int mode;
};

class ParkingScheme : public ParkingTest, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(ParkingScheme, TheOnScreenControlsAreThePlayersSavedScheme) {
    if (GetParam().saved) store->set_string(game::keys::games_control, GetParam().saved);
    // Set to a value outside the expected modes, so the check cannot pass on a mode left over from
    // before the load.
    engine::ControlSettings::of(*runtime).mode = -1;
    play_parking(1);
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, GetParam().mode);
}

// An absent key gives the steering wheel, while the unknown name "steering" gives the direction
// buttons: the two fallbacks differ, and the name has to match in full.
INSTANTIATE_TEST_SUITE_P(Schemes, ParkingScheme,
                         ::testing::Values(SchemeCase{nullptr, engine::ControlSettings::kSteeringWheel},
                                           SchemeCase{"Touch", engine::ControlSettings::kDirectionButtons},
                                           SchemeCase{"Gyro", engine::ControlSettings::kTilt},
                                           SchemeCase{"SteeringWheel", engine::ControlSettings::kSteeringWheel},
                                           SchemeCase{"steering", engine::ControlSettings::kDirectionButtons}));

// Follows the whole completion sequence by looking just before and just after each delay. The
// checks fall at 2.9, 3.1, 3.9 and 4.1 seconds after the contact, around the steps at 3 and 4
// seconds.
TEST_F(ParkingTest, CompletingLevelThreeUnlocksAtOnceAndPaysFourSecondsLater) {
    store->set_int(game::keys::rewarded_coins, 200);
    play_parking(3);
    bus_hits(p.target);

    EXPECT_EQ(store->get_int(game::keys::parking_level_unlock(4)), 1);
    // Completing level 3 writes the flag of level 4 and leaves its own untouched.
    EXPECT_FALSE(saved(game::keys::parking_level_unlock(3)));
    EXPECT_FALSE(p.vdx->active());
    EXPECT_TRUE(p.completefx[2]->active());
    EXPECT_FALSE(p.completefx[3]->active());
    EXPECT_TRUE(p.manager->onGameComplete);

    seconds(2.9);
    EXPECT_FALSE(p.parking_image->active());
    seconds(0.2);
    EXPECT_TRUE(p.parking_image->active()) << "the parking image shows at 3 seconds";
    EXPECT_NEAR(p.circle->fill_amount, 1.0f, 1e-4f) << "the circle is full after 3 seconds";
    seconds(0.8);
    EXPECT_EQ(coins(), 200) << "nothing is paid before 4 seconds";
    EXPECT_FALSE(p.complete_panel->active());
    seconds(0.2);
    // The 200 saved at the start plus the reward of 1000, paid in the same step that opens the
    // panel.
    EXPECT_EQ(coins(), 1200);
    EXPECT_TRUE(p.complete_panel->active());
    EXPECT_EQ(p.win_level->text, "3");
    EXPECT_EQ(p.win_earned->text, "1000");
    EXPECT_EQ(p.win_balance->text, "1200");
    EXPECT_EQ(runtime->time_scale(), 0.0f);
}

TEST_F(ParkingTest, AFailShowsNothingEarnedAndTheBalanceTwoSecondsLaterWithTimeRunning) {
    store->set_int(game::keys::rewarded_coins, 700);
    play_parking(5);
    // Taken before the contact so that the check below measures one added line, whatever the log
    // already held.
    const std::size_t vibrations = log_count("PLATFORM: vibrate");
    bus_hits(p.obstacle);

    EXPECT_TRUE(p.failfx->active());
    EXPECT_NEAR(glm::distance(p.failfx->position(), p.obstacle->position()), 0.0f, 1e-4f);
    EXPECT_FALSE(p.vdx->active());
    EXPECT_EQ(log_count("PLATFORM: vibrate"), vibrations + 1);
    seconds(1.9);
    EXPECT_FALSE(p.fail_panel->active());
    seconds(0.2);
    EXPECT_TRUE(p.fail_panel->active());
    EXPECT_EQ(p.lose_level->text, "5");
    // Fixed text with three zeros, not a formatted number, so it is compared as a string.
    EXPECT_EQ(p.lose_earned->text, "000");
    EXPECT_EQ(p.lose_balance->text, "700");
    EXPECT_EQ(coins(), 700);
    EXPECT_FALSE(saved(game::keys::parking_level_unlock(6)));
    EXPECT_EQ(runtime->time_scale(), 1.0f) << "the scene plays on behind the fail panel";
}

TEST_F(ParkingTest, AContactWithAnUntaggedObjectDoesNothing) {
    play_parking(2);
    bus_hits(p.kerb);
    // Longer than the four-second completion delay, so a sequence wrongly started by the contact
    // would have shown itself by now.
    seconds(5.0);
    EXPECT_TRUE(p.vdx->active());
    EXPECT_FALSE(p.failfx->active());
    EXPECT_FALSE(p.fail_panel->active());
    EXPECT_FALSE(p.complete_panel->active());
    EXPECT_FALSE(p.manager->decided());
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

// The first contact decides the level; the later ones, and repeated end steps, change nothing.
struct ContactCase {
    const char* name;
    // 't' target, 'f' obstacle, 'C' complete step called by name, 'F' fail step, 'w' five seconds
    std::vector<char> contacts;
    // The outcome set by the first entry in contacts; the later entries must not alter it.
    bool completed;
};

class FirstContactDecides : public ParkingTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(FirstContactDecides, NoSecondRewardAndNoPanelOverTheOther) {
    store->set_int(game::keys::rewarded_coins, 50);
    play_parking(6);
    // Half a second follows each step, so a second contact arrives inside the first one's delay,
    // before a panel is up. A 'w' takes 5.5 seconds in total, enough for either sequence to
    // finish.
    for (char c : GetParam().contacts) {
        if (c == 't') bus_hits(p.target);
        if (c == 'f') bus_hits(p.obstacle);
        // Skips the detector and the delay, as a repeated end step would. The reward must still be
        // paid once at most, and not at all after a fail.
        if (c == 'C') p.manager->LevelCompleteFunctionality();
        if (c == 'F') p.manager->OnLevelFailed();
        if (c == 'w') seconds(5.0);
        seconds(0.5);
    }
    seconds(10.0);
    const bool won = GetParam().completed;
    // One reward on top of 50 gives 1050; a second payment would show as 2050.
    EXPECT_EQ(coins(), won ? 1050 : 50);
    EXPECT_EQ(p.complete_panel->active(), won);
    EXPECT_EQ(p.fail_panel->active(), !won);
    EXPECT_EQ(saved(game::keys::parking_level_unlock(7)), won);
    EXPECT_EQ(p.failfx->active(), !won);
    EXPECT_EQ(p.parking_image->active(), won);
    // One vibration for a fail, even when the obstacle is hit twice. This is a plain count, so it
    // relies on a log without vibration lines from before the test.
    EXPECT_EQ(log_count("PLATFORM: vibrate"), won ? 0u : 1u);
}

// TargetThenBothStepsByName waits until the reward is paid and then calls both end steps again.
// ObstacleThenCompleteStepByName calls the completion step 0.5 seconds after the fail, while the
// fail panel is still pending. The last argument turns the case names into test names, so they may
// hold letters, digits and underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Sequences, FirstContactDecides,
                         ::testing::Values(ContactCase{"TargetTwice", {'t', 't'}, true},
                                           ContactCase{"TargetThenObstacle", {'t', 'f'}, true},
                                           ContactCase{"ObstacleThenTarget", {'f', 't'}, false},
                                           ContactCase{"ObstacleTwice", {'f', 'f'}, false},
                                           ContactCase{"TargetThenBothStepsByName", {'t', 'w', 'C', 'F', 'C'}, true},
                                           ContactCase{"ObstacleThenCompleteStepByName", {'f', 'C'}, false}),
                         [](const ::testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// Shows that the delays count game time. One second passes before the pause and the ten paused
// seconds add nothing, so the checks after resuming fall at 2.9, 3.1 and 4.1 seconds of play.
TEST_F(ParkingTest, PausingHoldsTheDelayedPanelsUntilResume) {
    play_parking(1);
    bus_hits(p.target);
    seconds(1.0);
    p.manager->OnPause();
    EXPECT_TRUE(p.pause_panel->active());
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    seconds(10.0);
    EXPECT_FALSE(p.parking_image->active());
    EXPECT_FALSE(p.complete_panel->active());
    EXPECT_EQ(coins(), 0);

    p.manager->OnResume();
    EXPECT_FALSE(p.pause_panel->active());
    seconds(1.9);
    EXPECT_FALSE(p.parking_image->active());
    seconds(0.2);
    EXPECT_TRUE(p.parking_image->active());
    seconds(1.0);
    EXPECT_TRUE(p.complete_panel->active());
    EXPECT_EQ(coins(), 1000);
}

// The pause comes right after the contact, so nearly the whole two-second delay is still to run on
// resuming; 2.1 seconds cover it.
TEST_F(ParkingTest, PausingHoldsTheFailPanel) {
    play_parking(1);
    bus_hits(p.obstacle);
    p.manager->OnPause();
    seconds(5.0);
    EXPECT_FALSE(p.fail_panel->active());
    p.manager->OnResume();
    seconds(2.1);
    EXPECT_TRUE(p.fail_panel->active());
}

struct NextCase {
    int level;
    int scene;       // the build index loaded
    int saved_next;  // "parkinglevelno" afterwards
};

class NextLevelButton : public ParkingTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextLevelButton, GoesOnOrHomeAfterTheLastLevel) {
    play_parking(GetParam().level);
    // The completion panel leaves time stopped, so the button is pressed in that state and has to
    // start it again.
    runtime->set_time_scale(0.0f);
    p.manager->OnClickNextLevelBtn();
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    // Read before the frame that performs the load, so this is the value the button saved, not one
    // corrected by the next scene's start-up.
    EXPECT_EQ(store->get_int(game::keys::parking_level_no), GetParam().saved_next);
    EXPECT_EQ(scene_after_frame(), GetParam().scene);
}

// From level 9 the button saves 10 and reloads the scene. Level 10 has no successor, so the saved
// number stays 10 and the menu is loaded.
INSTANTIATE_TEST_SUITE_P(Levels, NextLevelButton,
                         ::testing::Values(NextCase{1, game::scenes::parking, 2},
                                           NextCase{9, game::scenes::parking, 10},
                                           NextCase{10, game::scenes::main_menu, 10}));

TEST_F(ParkingTest, TheOtherButtonsReloadOrGoHomeWithTimeRunning) {
    // Handlers by name, as the panels' buttons call them (a pointer to a
    // member here trips a false alignment report in GCC's sanitizer).
    struct Button {
        const char* press;
        int scene;
    };
    for (const Button& b : {Button{"OnNextLevel", game::scenes::parking}, Button{"OnRestart", game::scenes::parking},
                            Button{"OnMainMenu", game::scenes::main_menu}}) {
        // Done afresh for each button, since the previous one replaced the scene and with it
        // p.manager.
        play_parking(7);
        runtime->set_time_scale(0.0f);
        // The lookup gives null for a handler missing from the type's method table, and the
        // assertion stops the test before the call. The empty Value stands for no argument.
        const engine::MethodInfo* method = p.manager->type()->method(b.press);
        ASSERT_NE(method, nullptr) << b.press;
        method->call(*p.manager, engine::Value());
        EXPECT_EQ(runtime->time_scale(), 1.0f);
        EXPECT_EQ(scene_after_frame(), b.scene);
        // Holds for OnNextLevel as well: unlike OnClickNextLevelBtn it reloads without raising the
        // saved level.
        EXPECT_EQ(store->get_int(game::keys::parking_level_no), 7) << "the same level is played again";
    }
}

// A saved selection and which half of it is out of range. The two flags are separate because level
// and bus are checked and replaced independently.
struct BadSelection {
    int level;
    int bus;
    bool level_fault;
    bool bus_fault;
};

class ParkingOutOfRange : public ParkingTest, public ::testing::WithParamInterface<BadSelection> {};

TEST_P(ParkingOutOfRange, IsLoggedAndPlaysLevelOneWithBusZero) {
    const BadSelection& c = GetParam();
    play_parking(c.level, c.bus);
    // The full message is matched, so the object, field, key, saved value and replacement all have
    // to be right. It must appear exactly once for a fault and not at all for a valid value.
    EXPECT_EQ(log_count("PARKING: GameManager 'GameManager'.levelNo: saved \"parkinglevelno\" " +
                        std::to_string(c.level) + " is outside the 10 levels; playing level 1"),
              c.level_fault ? 1u : 0u);
    EXPECT_EQ(log_count("PARKING: GameManager 'GameManager'.busNo: saved \"busNo\" " + std::to_string(c.bus) +
                        " is outside the 3 buses; playing bus 0"),
              c.bus_fault ? 1u : 0u);
    const int level = c.level_fault ? 1 : c.level;
    const int bus = c.bus_fault ? 0 : c.bus;
    EXPECT_EQ(p.manager->levelNo, level);
    EXPECT_EQ(p.manager->busNo, bus);
    EXPECT_TRUE(p.levels[static_cast<std::size_t>(level - 1)]->active());
    EXPECT_TRUE(p.buses[static_cast<std::size_t>(bus)]->active());
    // The replacement level is also written back: a saved -4 reads 1 afterwards, so the next load
    // finds a valid number.
    EXPECT_EQ(store->get_int(game::keys::parking_level_no), level);
}

// The values sit at the edges: levels 0 and 11 are just outside and 10 is the last valid one,
// while buses -1 and 3 are just outside 0 to 2. The last row is fully valid and must log nothing.
INSTANTIATE_TEST_SUITE_P(Values, ParkingOutOfRange,
                         ::testing::Values(BadSelection{0, 1, true, false}, BadSelection{11, 0, true, false},
                                           BadSelection{-4, 3, true, true}, BadSelection{10, -1, false, true},
                                           BadSelection{2, 2, false, false}));

TEST_F(ParkingTest, AFreshInstallPlaysLevelOneWithoutAFault) {
    // Loads directly, because play_parking would write both keys. An absent level quietly means
    // level 1, whereas a saved 0 is reported as a fault.
    ASSERT_TRUE(runtime->load_now(game::scenes::parking));
    frames(1);
    EXPECT_EQ(p.manager->levelNo, 1);
    EXPECT_EQ(log_count("PARKING: "), 0u);
}

}  // namespace

namespace {

using parkingtest::ParkingTest;

// Scenes and scenarios reach the fail with the obstacle's position by name.
TEST_F(ParkingTest, TheFailTakesTheObstaclesPositionByName) {
    play_parking(1);
    const engine::MethodInfo* method = p.manager->type()->method("OnGameFail");
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->arg, engine::ArgKind::vec3);
    engine::Value arg;
    std::string error;
    // A plain integer cannot become a vector, so the conversion must refuse it and name the
    // expected form in error.
    EXPECT_FALSE(engine::coerce_argument(engine::Value(std::int32_t{3}), method->arg, arg, error));
    EXPECT_NE(error.find("a vector [x, y, z]"), std::string::npos) << error;
    // Asserted, because arg is passed to the handler next and would hold no vector if the
    // conversion had failed.
    ASSERT_TRUE(engine::coerce_argument(engine::Value(engine::Vec3(1.0f, 2.0f, 3.0f)), method->arg, arg, error));
    method->call(*p.manager, arg);
    EXPECT_TRUE(p.failfx->active());
    // The effect goes to the vector passed in. No scene object stands at that point, so the
    // position can have come from nowhere but the argument.
    EXPECT_NEAR(glm::distance(p.failfx->position(), engine::Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

}  // namespace
