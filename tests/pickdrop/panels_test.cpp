// Pause and resume, the buttons that leave the level, music, settings and
// the control-scheme buttons of the pick-and-drop scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/pickdrop/PickDropFixture.h"

namespace {

using pickdroptest::PickDropTest;

// Bus 1 is chosen so that bus 0 is present but not in play. A pause that always took the first bus
// would fail both body checks.
TEST_F(PickDropTest, PauseFreezesTimeAndTheBusAndResumeGivesBothBack) {
    play(5, 1);
    ASSERT_TRUE(s.pause_btn->active());
    ASSERT_TRUE(s.timer_img->active());

    controller().OnClickPauseBtn();
    EXPECT_EQ(runtime->time_scale(), 0.0f);
    EXPECT_TRUE(s.body(1)->kinematic);
    EXPECT_FALSE(s.body(0)->kinematic) << "only the bus in play";
    EXPECT_TRUE(s.pause_panel->active());
    EXPECT_FALSE(s.pause_btn->active());
    EXPECT_FALSE(s.timer_img->active());

    controller().OnClickResumeBtn();
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_FALSE(s.body(1)->kinematic);
    EXPECT_FALSE(s.pause_panel->active());
    EXPECT_TRUE(s.pause_btn->active());
    EXPECT_TRUE(s.timer_img->active());
    EXPECT_FALSE(s.petrol_panel->active()) << "the fuel panel belongs to free mode";
}

TEST_F(PickDropTest, InFreeModeResumeBringsBackTheFuelPanelNotTheTimer) {
    play_free_mode();
    // The fuel panel is shown by hand, so that its hiding on pause and its return on resume are
    // both real changes.
    s.petrol_panel->set_active(true);
    controller().OnClickPauseBtn();
    EXPECT_FALSE(s.petrol_panel->active());
    controller().OnClickResumeBtn();
    EXPECT_TRUE(s.petrol_panel->active());
    EXPECT_FALSE(s.timer_img->active());
}

// A button handler with the scene index and the saved level number expected after it has run.
struct LeaveCase {
    const char* name;
    std::function<void(game::GamePlayPickDrop&)> press;
    int scene;
    int saved_level;
};

// Runs each button from the same state, level 6 paused, so the cases differ only in the handler.
class LeaveLevel : public PickDropTest, public ::testing::WithParamInterface<LeaveCase> {};

// Follows a button in two steps: the time scale must be back at 1 at once, while the scene changes
// only when the frame ends. Leaving from the pause panel matters because time stands at 0 there.
TEST_P(LeaveLevel, FromThePausePanelLoadsTheRightSceneAtTimeScaleOne) {
    play(6);
    controller().OnClickPauseBtn();
    ASSERT_EQ(runtime->time_scale(), 0.0f);
    // Kept only to compare addresses with the controller of the new scene. It must not be
    // dereferenced after the load.
    const game::GamePlayPickDrop* before = s.controller;

    GetParam().press(controller());
    EXPECT_EQ(runtime->time_scale(), 1.0f) << "set in the handler itself";
    EXPECT_EQ(scene_index(), pick_and_drop_index()) << "the load waits for the end of the frame";
    frames(1);
    EXPECT_EQ(scene_index(), GetParam().scene);
    EXPECT_EQ(store->get_int(game::keys::level_no), GetParam().saved_level);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    if (GetParam().scene == pick_and_drop_index()) {
        EXPECT_NE(s.controller, before) << "a fresh copy of the scene";
        // The first frame did the load; this one lets the new controller start and read the saved
        // level number.
        frames(1);
        EXPECT_EQ(s.controller->levelNo, GetParam().saved_level);
        // The list counts from zero, so level 7 is at index 6.
        EXPECT_TRUE(s.levels[static_cast<std::size_t>(GetParam().saved_level - 1)]->active());
    }
}

// Restart and NextLevel expect scene 2, the three home buttons scene 1. Only NextLevel changes the
// saved number, from 6 to 7; NextLevelHome leaves it alone despite its name.
INSTANTIATE_TEST_SUITE_P(
    Buttons, LeaveLevel,
    ::testing::Values(LeaveCase{"Restart", [](game::GamePlayPickDrop& c) { c.OnClickRestartBtn(); }, 2, 6},
                      LeaveCase{"NextLevel", [](game::GamePlayPickDrop& c) { c.OnClickNextLevelBtn(); }, 2, 7},
                      LeaveCase{"NextLevelHome", [](game::GamePlayPickDrop& c) { c.OnClickNextLevelHomeBtn(); }, 1, 6},
                      LeaveCase{"NextBtnHome", [](game::GamePlayPickDrop& c) { c.NextBtnHome(); }, 1, 6},
                      LeaveCase{"Home", [](game::GamePlayPickDrop& c) { c.OnClickHomeBtn(); }, 1, 6}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

TEST_F(PickDropTest, NextLevelAfterACompletionPlaysTheLevelThatWasUnlocked) {
    play(19);
    controller().LevelCompleteFunctionality();
    controller().OnClickNextLevelBtn();
    // Two frames are needed: one for the load and one for the new level to start. After that, s
    // and controller() refer to the new scene, so gameOver is false again.
    frames(2);
    EXPECT_EQ(store->get_int(game::keys::level_no), 20);
    EXPECT_EQ(store->get_int(game::keys::level_unlock(20)), 1);
    // Level 20 sits at index 19.
    EXPECT_TRUE(s.levels[19]->active());
    EXPECT_FALSE(controller().gameOver);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

TEST_F(PickDropTest, LeavingFreeModeByAButtonPaysNothing) {
    store->set_int(game::keys::rewarded_coins, 40);
    play_free_mode();
    // Set directly instead of through deliveries. Coins from free mode reach the store only when
    // the game ends, so leaving by a button must keep 40 and not make it 1540.
    controller().freeModeCoins = 1500;
    controller().OnClickHomeBtn();
    frames(1);
    EXPECT_EQ(scene_index(), 1);
    EXPECT_EQ(store->get_int(game::keys::rewarded_coins), 40);
}

TEST_F(PickDropTest, MusicFollowsTheSavedStatusAndTheButtons) {
    // The status is inverted: 1 means the music is off and 0 means it is on.
    store->set_int(game::keys::music, 1);
    play(1);
    EXPECT_FALSE(s.music->is_playing());

    // Each button hides itself and shows its opposite, so exactly one of the two is visible at a
    // time.
    controller().OnClickMusicOn();
    EXPECT_TRUE(s.music->is_playing());
    EXPECT_FALSE(s.sound_on->active());
    EXPECT_TRUE(s.sound_off->active());

    controller().OnClickMusicOff();
    EXPECT_FALSE(s.music->is_playing());
    EXPECT_TRUE(s.sound_on->active());
    EXPECT_FALSE(s.sound_off->active());
    EXPECT_EQ(store->get_int(game::keys::music), 1) << "the buttons do not save the setting";

    controller().GamePlayMusicManager(0);
    EXPECT_TRUE(s.music->is_playing());
    // Tested while the music plays, so treating every value other than 0 as off would be noticed.
    controller().GamePlayMusicManager(2);
    EXPECT_TRUE(s.music->is_playing()) << "an unknown status changes nothing";
    controller().GamePlayMusicManager(1);
    EXPECT_FALSE(s.music->is_playing());
}

TEST_F(PickDropTest, MusicPlaysWhenTheSavedStatusIsOn) {
    // This test stores no status itself, so it shows that music plays without the player having
    // chosen anything.
    play(1);
    EXPECT_TRUE(s.music->is_playing());
}

TEST_F(PickDropTest, SettingsPanelOpensAndCloses) {
    play(1);
    controller().OnClickSettingsPanelBtn();
    EXPECT_TRUE(s.settings_panel->active());
    controller().OnClickControlPanelExit();
    EXPECT_FALSE(s.settings_panel->active());
}

TEST_F(PickDropTest, MoreGamesOpensTheDevelopersStorePage) {
    play(1);
    // Clears start-up messages so that exactly one opened page is counted. Only the fixed part of
    // the address is matched, which leaves the developer id free to change.
    engine::Log::clear();
    controller().OnClickMoreGames();
    EXPECT_EQ(log_count("/store/apps/dev?id="), 1u);
}

// A scheme button with the two results it must have: the mode number for the running game and the
// text kept in the store.
struct SchemeButton {
    const char* name;
    std::function<void(game::GamePlayPickDrop&)> press;
    std::int32_t mode;
    const char* saved;
};

// Gives each scheme its own fresh level, so no mode carries over from another case.
class ControlButtons : public PickDropTest, public ::testing::WithParamInterface<SchemeButton> {};

TEST_P(ControlButtons, SetTheControlModeAndSaveTheScheme) {
    play(1);
    GetParam().press(controller());
    // The running mode and the saved text are separate values written by the same press. If they
    // drifted apart, the scheme in use would differ from the one stored.
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, GetParam().mode);
    EXPECT_EQ(store->get_string(game::keys::games_control), GetParam().saved);
}

// The pairs are 2 with SteeringWheel, 1 with Gyro and 0 with Touch. The texts are stored data, so
// a changed spelling would no longer match what is already saved.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ControlButtons,
    ::testing::Values(
        SchemeButton{"Wheel", [](game::GamePlayPickDrop& c) { c.OnClickStearingWheel(); }, 2, "SteeringWheel"},
        SchemeButton{"Tilt", [](game::GamePlayPickDrop& c) { c.OnClickAccelometer(); }, 1, "Gyro"},
        SchemeButton{"Buttons", [](game::GamePlayPickDrop& c) { c.OnClickDirectionButtons(); }, 0, "Touch"}),
    [](const ::testing::TestParamInfo<SchemeButton>& info) { return info.param.name; });

}  // namespace
