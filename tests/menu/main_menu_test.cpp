/*
 * Drives the main menu through its handlers and checks what reaches the screen, the store and the
 * engine: coins, music, steering scheme, volume, panels, links and quitting. Saved values are
 * applied while the menu opens; after that a settings button changes the engine, the screen and
 * the saved value together. Several menu fields merely keep a copy from opening time, while the
 * coin text is read from the store again in every frame. Tests with rows that must not share state
 * reopen the menu for each one, and some first set an engine value that no row expects, so that an
 * untouched setting cannot pass for an applied one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "game/state/SavedKeys.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuTest;
namespace keys = game::keys;

// Besides the defaults, this pins what a first opening writes: the control scheme and the music
// status are saved, the volume is not.
TEST_F(MenuTest, EmptyStoreShowsNoCoinsSteeringWheelMusicOnAndFullVolume) {
    open_menu();
    EXPECT_EQ(m.score->text, "0");
    EXPECT_EQ(m.menu->totalScore, 0);

    EXPECT_EQ(m.menu->controlSelected, "SteeringWheel");
    EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, 2);
    EXPECT_EQ(store->get_string(keys::games_control), "SteeringWheel");
    EXPECT_TRUE(shown("SteeringImg"));
    EXPECT_FALSE(shown("AccImg"));
    EXPECT_FALSE(shown("TiltImg"));

    EXPECT_TRUE(m.music->is_playing());
    EXPECT_FALSE(shown("MusicOnBtn"));
    EXPECT_TRUE(shown("MusicOffBtn"));
    // A missing key and a saved 0 both mean that music plays, so the presence of the key is
    // checked apart from its value.
    ASSERT_TRUE(saved(keys::music));
    EXPECT_EQ(store->get_int(keys::music, -1), 0);

    // A missing volume is full volume; starting the menu does not save it.
    EXPECT_EQ(engine::Audio::of(*runtime).master_volume(), 1.0f);
    EXPECT_EQ(m.slider->value, 1.0f);
    EXPECT_FALSE(saved(keys::volume));
}

// The four numbers differ, so two fields that read each other's key would be noticed.
TEST_F(MenuTest, ReadsTheSavedProgressWhenCreated) {
    store->set_int(keys::level_no, 7);
    store->set_int(keys::level_no_parking, 3);
    store->set_int(keys::rewarded_coins, 4200);
    store->set_int(keys::music, 1);
    open_menu();
    EXPECT_EQ(m.menu->levelUnlocked, 7);
    EXPECT_EQ(m.menu->levelUnLockedParking, 3);
    EXPECT_EQ(m.menu->totalScore, 4200);
    EXPECT_EQ(m.menu->musicStatus, 1);
    EXPECT_EQ(m.score->text, "4200");
}

TEST_F(MenuTest, CoinDisplayFollowsTheStoreEveryFrame) {
    open_menu();
    store->set_int(keys::rewarded_coins, 1500);
    frames(1);
    EXPECT_EQ(m.score->text, "1500");
    // A negative balance is shown as it is stored, with no floor at 0.
    store->set_int(keys::rewarded_coins, -20);
    frames(1);
    EXPECT_EQ(m.score->text, "-20");
    // The creation-time copy is not a live value.
    EXPECT_EQ(m.menu->totalScore, 0);
}

// What is saved before the menu opens, whether music then plays, and what the store holds
// afterwards.
struct MusicCase {
    std::optional<std::int32_t> saved;
    bool playing;
    std::int32_t saved_after;
};

// Only a saved 1 keeps the music off. Other values, such as 2 and -1, turn it on and are replaced
// by 0, so after opening the key holds 0 or 1.
TEST_F(MenuTest, SavedMusicStatusIsReplayedThroughTheButtons) {
    for (const MusicCase row : {MusicCase{std::nullopt, true, 0}, MusicCase{0, true, 0}, MusicCase{1, false, 1},
                                MusicCase{2, true, 0}, MusicCase{-1, true, 0}}) {
        SCOPED_TRACE(row.saved ? std::to_string(*row.saved) : "missing");
        store->clear_all();
        if (row.saved) store->set_int(keys::music, *row.saved);
        open_menu();
        EXPECT_EQ(m.music->is_playing(), row.playing);
        // Exactly one music button is on screen: the one that changes the setting.
        EXPECT_EQ(shown("MusicOnBtn"), !row.playing);
        EXPECT_EQ(shown("MusicOffBtn"), row.playing);
        // No row expects -7, so a key that was not written fails here.
        EXPECT_EQ(store->get_int(keys::music, -7), row.saved_after);
    }
}

// The saved number says that music is off, not on: the off button stores 1 and the on button
// stores 0. Each click shows its effect at once, with no frame in between.
TEST_F(MenuTest, EachMusicButtonGivesWayToTheOther) {
    open_menu();
    m.menu->OnClickMusicOff();
    EXPECT_FALSE(m.music->is_playing());
    EXPECT_FALSE(shown("MusicOffBtn"));
    EXPECT_TRUE(shown("MusicOnBtn"));
    EXPECT_EQ(store->get_int(keys::music), 1);

    m.menu->OnClickMusicOn();
    EXPECT_TRUE(m.music->is_playing());
    EXPECT_FALSE(shown("MusicOnBtn"));
    EXPECT_TRUE(shown("MusicOffBtn"));
    EXPECT_EQ(store->get_int(keys::music, -1), 0);
}

// A saved scheme, then the control mode, the single image that is lit and the saved name after
// opening. The image names do not match the scheme names: "Touch" lights TiltImg and "Gyro" lights
// AccImg.
struct SchemeCase {
    std::optional<std::string> saved;
    std::int32_t mode;
    const char* indicator;
    const char* saved_after;
};

// Names are matched with their case, so "gyro" is as unknown as "Joystick". Both end up on the
// steering wheel, as a missing key does, and that choice is saved over the old text.
TEST_F(MenuTest, SavedControlSchemeIsAppliedAtStart) {
    const SchemeCase rows[] = {
        {std::nullopt, 2, "SteeringImg", "SteeringWheel"},
        {"SteeringWheel", 2, "SteeringImg", "SteeringWheel"},
        {"Touch", 0, "TiltImg", "Touch"},
        {"Gyro", 1, "AccImg", "Gyro"},
        {"gyro", 2, "SteeringImg", "SteeringWheel"},
        {"Joystick", 2, "SteeringImg", "SteeringWheel"},
        {"", 2, "SteeringImg", "SteeringWheel"},
    };
    for (const SchemeCase& row : rows) {
        SCOPED_TRACE(row.saved ? "\"" + *row.saved + "\"" : "missing");
        store->clear_all();
        if (row.saved) store->set_string(keys::games_control, *row.saved);
        // No scheme uses mode 9, so opening the menu has to set the mode for the row to pass.
        engine::ControlSettings::of(*runtime).mode = 9;
        open_menu();
        EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, row.mode);
        // All three images are looked at, so one left lit from another scheme fails as well.
        for (const char* indicator : {"SteeringImg", "AccImg", "TiltImg"})
            EXPECT_EQ(shown(indicator), std::string(indicator) == row.indicator) << indicator;
        EXPECT_EQ(store->get_string(keys::games_control), row.saved_after);
    }
}

// The menu is opened once and the clicks follow one another, so each has to undo the one before.
// Gyro comes twice, after Touch and after the steering wheel, to show that the order plays no
// part.
TEST_F(MenuTest, SchemeButtonsSwitchModeIndicatorAndSavedString) {
    open_menu();
    const struct {
        std::function<void(game::mainmenu&)> click;
        std::int32_t mode;
        const char* indicator;
        const char* saved;
    } rows[] = {
        {[](game::mainmenu& mm) { mm.OnClickDirectionButtons(); }, 0, "TiltImg", "Touch"},
        {[](game::mainmenu& mm) { mm.OnClickAccelometer(); }, 1, "AccImg", "Gyro"},
        {[](game::mainmenu& mm) { mm.OnClickStearingWheel(); }, 2, "SteeringImg", "SteeringWheel"},
        {[](game::mainmenu& mm) { mm.OnClickAccelometer(); }, 1, "AccImg", "Gyro"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saved);
        row.click(*m.menu);
        EXPECT_EQ(engine::ControlSettings::of(*runtime).mode, row.mode);
        for (const char* indicator : {"SteeringImg", "AccImg", "TiltImg"})
            EXPECT_EQ(shown(indicator), std::string(indicator) == row.indicator) << indicator;
        EXPECT_EQ(store->get_string(keys::games_control), row.saved);
    }
    // The creation-time copy stays what the store held when the menu opened.
    EXPECT_EQ(m.menu->controlSelected, "SteeringWheel");
}

// The 0.0 row matters most: silence is a real setting and must not be mistaken for a missing key,
// which would give full volume.
TEST_F(MenuTest, SavedVolumeIsUsedAsItStands) {
    for (const float volume : {0.25f, 0.0f, 1.0f}) {
        SCOPED_TRACE(volume);
        store->clear_all();
        store->set_float(keys::volume, volume);
        // 0.37 is in none of the rows, so the volume found after opening must come from the store.
        engine::Audio::of(*runtime).set_master_volume(0.37f);
        open_menu();
        EXPECT_EQ(engine::Audio::of(*runtime).master_volume(), volume);
        EXPECT_EQ(m.slider->value, volume);
        EXPECT_EQ(store->get_float(keys::volume, -1.0f), volume);
    }
}

TEST_F(MenuTest, MovingTheSliderAppliesAndSavesEveryValue) {
    store->set_float(keys::volume, 0.5f);
    open_menu();
    for (const float volume : {0.6f, 0.0f, 0.85f}) {
        // Only the slider is touched. The engine's volume and the saved key have to follow at
        // once, with no frame run and no separate save.
        m.slider->set_value(volume);
        EXPECT_EQ(engine::Audio::of(*runtime).master_volume(), volume);
        EXPECT_EQ(store->get_float(keys::volume, -1.0f), volume);
    }
    // The slider's own range bounds what is saved.
    m.slider->set_value(3.0f);
    // 3.0 is past the slider's top, so 1.0 is what gets saved.
    EXPECT_EQ(store->get_float(keys::volume, -1.0f), 1.0f);
}

// This handler sets the musicVolume field and stops there. The volume that is heard and saved
// comes from the slider, so calling UpdateVolume is no way to change either.
TEST_F(MenuTest, UpdateVolumeOnlyKeepsTheValue) {
    open_menu();
    EXPECT_EQ(m.menu->musicVolume, 1.0f);
    m.menu->UpdateVolume(0.3f);
    EXPECT_EQ(m.menu->musicVolume, 0.3f);
    EXPECT_EQ(engine::Audio::of(*runtime).master_volume(), 1.0f);
    EXPECT_FALSE(saved(keys::volume));
}

// Panel handlers: which panels end up shown or hidden, and the camera flag.
struct PanelCase {
    const char* name;
    std::function<void(game::mainmenu&)> click;
    // Panels that a row leaves out of both lists are not checked.
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
    std::optional<bool> cam;  // empty: left as it was
};

// Each handler runs from both camera states, which tells one that sets moveCam from one that
// leaves it alone. That is the only difference between the play and garage rows: play turns the
// camera on, garage keeps what it finds.
TEST_F(MenuTest, PanelHandlersSwitchPanelsAndTheGarageCamera) {
    const PanelCase rows[] = {
        {"play",
         [](game::mainmenu& mm) { mm.OnClickMainMenuNextPanelsBtn(); },
         {"BusSelectionPanel"},
         {"IconBus", "MainPanel"},
         true},
        {"garage",
         [](game::mainmenu& mm) { mm.OnClickGarageBtn(); },
         {"BusSelectionPanel"},
         {"IconBus", "MainPanel"},
         std::nullopt},
        {"confirm bus",
         [](game::mainmenu& mm) { mm.OnClickBusSelectionPanelConfirmBtn(); },
         {"ModeSelectionPanel"},
         {"IconBus", "MainPanel", "BusSelectionPanel"},
         false},
        {"settings",
         [](game::mainmenu& mm) { mm.OnClickSettingsPanel(); },
         {"SettingsPanel"},
         {"IconBus", "MainPanel"},
         false},
        {"quit", [](game::mainmenu& mm) { mm.OnClickQuitBtn(); }, {"QuitPanel"}, {"IconBus", "MainPanel"}, false},
        {"no quit", [](game::mainmenu& mm) { mm.OnClickNoQuitBtn(); }, {"MainPanel", "IconBus"}, {"QuitPanel"}, true},
    };
    for (const PanelCase& row : rows) {
        for (const bool cam_before : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (cam_before ? ", camera moving" : ", camera still"));
            // Reopened for each pass, so panels left over from the last handler do not count.
            open_menu();
            // Every panel the handler touches starts in the other state.
            for (const char* name : row.shown) m[name]->set_active(false);
            for (const char* name : row.hidden) m[name]->set_active(true);
            m.cam->moveCam = cam_before;
            row.click(*m.menu);
            for (const char* name : row.shown) EXPECT_TRUE(shown(name)) << name;
            for (const char* name : row.hidden) EXPECT_FALSE(shown(name)) << name;
            // Where a row names no camera state, the state from before the click is expected.
            EXPECT_EQ(m.cam->moveCam, row.cam.value_or(cam_before));
            // Opening the quit confirmation or declining it must not already ask the app to quit.
            EXPECT_FALSE(runtime->quit_requested());
        }
    }
}

// Panels that are not listed as open are hidden before the press, so a row describes the whole
// starting screen.
struct BackCase {
    const char* name;
    std::vector<const char*> open;  // shown before the press
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
    std::optional<bool> cam;
};

// One press acts on one panel, even if more are up. The two "over" rows open a pair of panels to
// fix the order: level selection wins over settings, and the garage wins over mode selection.
// Leaving the mode selection is the one step here that does not turn the camera on.
TEST_F(MenuTest, BackButtonStepsBackFromTheFirstShownPanel) {
    const BackCase rows[] = {
        {"level selection",
         {"LevelSelectionPanel", "MainPanel", "IconBus"},
         {"BusSelectionPanel", "Garage"},
         {"IconBus", "LevelSelectionPanel", "MainPanel"},
         true},
        {"garage", {"BusSelectionPanel"}, {"MainPanel", "IconBus"}, {"BusSelectionPanel"}, true},
        {"mode selection",
         {"ModeSelectionPanel", "MainPanel"},
         {"BusSelectionPanel"},
         {"ModeSelectionPanel", "MainPanel"},
         std::nullopt},
        {"settings", {"SettingsPanel"}, {"MainPanel", "IconBus"}, {"SettingsPanel"}, true},
        // Level selection comes first: the settings panel is left alone.
        {"level selection over settings",
         {"LevelSelectionPanel", "SettingsPanel"},
         {"BusSelectionPanel", "SettingsPanel"},
         {"LevelSelectionPanel"},
         true},
        // The garage comes before the mode selection.
        {"garage over mode selection",
         {"BusSelectionPanel", "ModeSelectionPanel"},
         {"MainPanel", "ModeSelectionPanel"},
         {"BusSelectionPanel"},
         true},
    };
    const char* panels[] = {"MainPanel",          "IconBus",       "BusSelectionPanel", "LevelSelectionPanel",
                            "ModeSelectionPanel", "SettingsPanel", "QuitPanel",         "Garage"};
    for (const BackCase& row : rows) {
        for (const bool cam_before : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (cam_before ? ", camera moving" : ", camera still"));
            open_menu();
            // With everything hidden first, a panel that is up after the press was opened by the
            // row or by the handler.
            for (const char* name : panels) m[name]->set_active(false);
            for (const char* name : row.open) m[name]->set_active(true);
            m.cam->moveCam = cam_before;
            m.menu->OnClickBackPanelsBtn();
            for (const char* name : row.shown) EXPECT_TRUE(shown(name)) << name;
            for (const char* name : row.hidden) EXPECT_FALSE(shown(name)) << name;
            EXPECT_EQ(m.cam->moveCam, row.cam.value_or(cam_before));
        }
    }
}

// The quit confirmation and the parking list are closed by handlers of their own, OnClickNoQuitBtn
// and OnCloseParkinglevelSelection, so the back button may not change the screen here.
TEST_F(MenuTest, BackButtonLeavesTheQuitConfirmationAndTheParkingListAlone) {
    const char* panels[] = {"MainPanel",
                            "IconBus",
                            "BusSelectionPanel",
                            "LevelSelectionPanel",
                            "ModeSelectionPanel",
                            "SettingsPanel",
                            "QuitPanel",
                            "Garage",
                            "ParkingLevelSelectionPanel"};
    for (const char* open : {"QuitPanel", "ParkingLevelSelectionPanel"}) {
        SCOPED_TRACE(open);
        open_menu();
        // Pressed in both rows because it hides the main panel and stops the camera. If the back
        // button did act, the main panel would return or the camera would move.
        m.menu->OnClickQuitBtn();
        m[open]->set_active(true);
        // A snapshot is enough, because the point is that nothing changes, whatever the screen
        // looks like.
        std::vector<bool> before;
        for (const char* name : panels) before.push_back(shown(name));
        m.menu->OnClickBackPanelsBtn();
        for (std::size_t i = 0; i < std::size(panels); ++i) EXPECT_EQ(shown(panels[i]), before[i]) << panels[i];
        EXPECT_FALSE(m.cam->moveCam);
    }
}

// Quitting takes two presses, and the first only asks. The second raises a request on the runtime,
// which the test can read back.
TEST_F(MenuTest, YesOnTheQuitConfirmationQuitsTheApp) {
    open_menu();
    m.menu->OnClickQuitBtn();
    EXPECT_FALSE(runtime->quit_requested());
    m.menu->OnClickYesQuitBtn();
    EXPECT_TRUE(runtime->quit_requested());
}

// Fills the platform settings with made-up values before the menu opens, so that a full link can
// be compared letter by letter.
class MenuLinks : public MenuTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the settings below are attached to the runtime.
        MenuTest::SetUp();
        engine::PlatformSettings s;
        s.store_host = "apps.test";
        s.app_id = "org.test.bus";
        s.developer_name = "Test Bus Works";
        s.privacy_url = "https://privacy.test/policy";
        engine::Platform::of(*runtime).set_settings(s);
    }
};

// Spaces in the developer name have to be escaped, so "Test Bus Works" is expected as
// "Test%20Bus%20Works". The privacy address is used unchanged.
TEST_F(MenuLinks, LinkButtonsOpenTheAddressesBuiltFromTheSettings) {
    open_menu();
    const struct {
        std::function<void(game::mainmenu&)> click;
        const char* url;
    } rows[] = {
        {[](game::mainmenu& mm) { mm.OnClickRateUs(); }, "https://apps.test/store/apps/details?id=org.test.bus"},
        {[](game::mainmenu& mm) { mm.OnClickMore(); }, "https://apps.test/store/apps/developer?id=Test%20Bus%20Works"},
        {[](game::mainmenu& mm) { mm.OnClickPrivacyBtn(); }, "https://privacy.test/policy"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.url);
        // Emptied so that the counts below cover this click alone.
        engine::Log::clear();
        row.click(*m.menu);
        // Counts links to any address. Together with the next check it proves that one link was
        // opened and that it was the expected one.
        ASSERT_EQ(log_count("PLATFORM: open link "), 1u);
        EXPECT_EQ(log_count(std::string("PLATFORM: open link ") + row.url), 1u);
    }
}

TEST_F(MenuTest, MissingSceneReferencesAreReportedOnceAndSkipped) {
    // The references are emptied during set-up. scoreDisplay is wanted in every frame and iconBus
    // by button handlers, so both ways of meeting a gap are covered.
    open_menu([](engine::Scene& s) {
        auto* menu = s.find("Menu")->get<game::mainmenu>();
        menu->iconBus = engine::ObjectRef();
        menu->scoreDisplay = engine::CompRef<engine::Text>();
    });
    // Ten frames ask for the score text, and the two clicks below both ask for the bus icon, yet
    // each gap is logged once.
    frames(10);
    m.menu->OnClickMainMenuNextPanelsBtn();
    m.menu->OnClickBackPanelsBtn();
    // The handlers carry on past the gap: the garage panel closes and the main panel comes back
    // without its icon.
    EXPECT_FALSE(shown("BusSelectionPanel"));
    EXPECT_TRUE(shown("MainPanel"));
    EXPECT_EQ(log_count("MENU: mainmenu 'Menu'.scoreDisplay: is not set"), 1u);
    EXPECT_EQ(log_count("MENU: mainmenu 'Menu'.iconBus: is not set"), 1u);
}

}  // namespace
