/*
 * Turns button presses into panel changes, values written to the saved store, and scene loads.
 * on_created copies saved values into fields and on_start applies the music and control scheme
 * copies, so creation must come first. Level buttons go through may_launch, which checks the
 * unlock key before anything is stored or loaded; the chosen mode and level are then left in the
 * store before the scene is requested. References go through faults_, so a handler carries on with
 * its other steps when one of them is not set.
 */
#include "game/menu/mainmenu.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/cameras/CameraMove.h"
#include "game/menu/BusSelectionPane.h"
#include "game/state/ControlScheme.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace game {

// These two are shared by every mainmenu object, so they need a definition outside the class.
float mainmenu::currentTime = 0.0f;
std::int32_t mainmenu::currentlevel = 1;

namespace {
// A fresh install plays at full volume; a saved value is used as it stands.
constexpr float kVolumeWhenMissing = 1.0f;
}  // namespace

// These are one-time copies: later writes to the store do not reach them. levelUnlocked comes from
// the same key that OnClickLevels writes, so it holds a level number; whether a level may open is
// decided in may_launch from the per-level unlock keys.
void mainmenu::on_created() {
    const engine::Store& store = runtime().store();
    levelUnlocked = store.get_int(keys::level_no);
    levelUnLockedParking = store.get_int(keys::level_no_parking);
    controlSelected = controls::saved(store);
    musicStatus = store.get_int(keys::music);
    totalScore = store.get_int(keys::rewarded_coins);
}

// The music and control checks reuse the button handlers, so they set the buttons and indicators
// as well as the behaviour. Both depend on fields filled by on_created.
void mainmenu::on_start() {
    InitialMusicStatusCheck();
    GameControlCheck();
    show_coins();
    const float volume = runtime().store().get_float(keys::volume, kVolumeWhenMissing);
    // The volume is applied before the slider is looked up, so the saved level takes effect even
    // in a scene that has no slider.
    engine::Audio::of(runtime()).set_master_volume(volume);
    // The slider is set before the listener is attached, so starting the menu saves nothing.
    if (engine::Slider* s = faults_.component(*this, &mainmenu::slider)) {
        s->set_value(volume);
        // The callback captures this object, so the returned handle is kept for on_destroy to
        // detach it; otherwise a slider that outlives the menu would call into a destroyed one.
        slider_listener_ = s->on_value_changed.add_listener([this](const engine::Value&) { ValueChangeCheck(); });
    }
}

// The balance is polled, so coins granted by other code appear without that code having to tell
// the menu.
void mainmenu::on_frame() { show_coins(); }

// The slider is fetched directly here, not through faults_, so one that is already gone during
// teardown is passed over without a report. A handle of 0 means no listener was attached.
void mainmenu::on_destroy() {
    if (engine::Slider* s = slider.get(); s && slider_listener_ != 0)
        s->on_value_changed.remove_listener(slider_listener_);
    slider_listener_ = 0;
}

// Reads the store and not totalScore, which keeps the balance from when the menu was created.
void mainmenu::show_coins() {
    if (engine::Text* text = faults_.component(*this, &mainmenu::scoreDisplay))
        text->text = std::to_string(runtime().store().get_int(keys::rewarded_coins));
}

// Only sets the camera's flag; the movement itself belongs to CameraMove.
void mainmenu::move_camera(bool moving) {
    if (CameraMove* camera = faults_.component(*this, &mainmenu::cam)) camera->moveCam = moving;
}

// Panels.

void mainmenu::OnClickMainMenuNextPanelsBtn() {
    show(&mainmenu::iconBus, false);
    show(&mainmenu::mainMenuPanel, false);
    show(&mainmenu::busSelectionPanel, true);
    move_camera(true);
}

// Opens the same panel as the Next button but leaves the camera flag as it was.
void mainmenu::OnClickGarageBtn() {
    show(&mainmenu::mainMenuPanel, false);
    show(&mainmenu::busSelectionPanel, true);
    show(&mainmenu::iconBus, false);
}

// The main menu panel and bus icon are hidden again here, so the result is the same whichever way
// bus selection was reached.
void mainmenu::OnClickBusSelectionPanelConfirmBtn() {
    show(&mainmenu::iconBus, false);
    show(&mainmenu::mainMenuPanel, false);
    show(&mainmenu::busSelectionPanel, false);
    show(&mainmenu::modeSelectionPanel, true);
    move_camera(false);
}

void mainmenu::OnClickSettingsPanel() {
    show(&mainmenu::iconBus, false);
    show(&mainmenu::mainMenuPanel, false);
    show(&mainmenu::settingsPanel, true);
    move_camera(false);
}

// The confirmation replaces the main menu. OnClickNoQuitBtn undoes these same four steps, so a
// change to one handler needs its counterpart in the other.
void mainmenu::OnClickQuitBtn() {
    show(&mainmenu::gameQuitPanel, true);
    show(&mainmenu::iconBus, false);
    show(&mainmenu::mainMenuPanel, false);
    move_camera(false);
}

void mainmenu::OnClickNoQuitBtn() {
    show(&mainmenu::gameQuitPanel, false);
    show(&mainmenu::mainMenuPanel, true);
    show(&mainmenu::iconBus, true);
    move_camera(true);
}

void mainmenu::OnClickYesQuitBtn() { engine::Platform::of(runtime()).request_quit(); }

void mainmenu::OnClickBackPanelsBtn() {
    // The first shown panel of this order decides; the quit confirmation is not one of them.
    auto shown = [this](engine::ObjectRef mainmenu::*field) {
        // A panel that is not set is reported and counts as not shown, so the search goes on to
        // the next one.
        const engine::Object* panel = faults_.object(*this, field);
        return panel && panel->active_self();
    };
    // The level list has to be tested before the mode panel: OnClickPickDropModeBtn opens the list
    // without hiding the mode panel, so both can be shown. In the other order, a press would close
    // the mode panel and leave the list open.
    if (shown(&mainmenu::levelSelectionPanel)) {
        show(&mainmenu::iconBus, false);
        show(&mainmenu::levelSelectionPanel, false);
        show(&mainmenu::mainMenuPanel, false);
        show(&mainmenu::busSelectionPanel, true);
        show(&mainmenu::garage, true);
        move_camera(true);
    } else if (shown(&mainmenu::busSelectionPanel)) {
        show(&mainmenu::busSelectionPanel, false);
        show(&mainmenu::mainMenuPanel, true);
        show(&mainmenu::iconBus, true);
        move_camera(true);
    } else if (shown(&mainmenu::modeSelectionPanel)) {
        show(&mainmenu::modeSelectionPanel, false);
        show(&mainmenu::mainMenuPanel, false);
        show(&mainmenu::busSelectionPanel, true);
    } else if (shown(&mainmenu::settingsPanel)) {
        // Settings are saved as they are changed, so leaving the panel has nothing to store or
        // discard.
        show(&mainmenu::settingsPanel, false);
        show(&mainmenu::mainMenuPanel, true);
        show(&mainmenu::iconBus, true);
        move_camera(true);
    }
}

// Settings.

// Each music button gives way to the other, so exactly one of them is on screen.
void mainmenu::OnClickMusicOn() {
    if (engine::AudioSource* music = faults_.component(*this, &mainmenu::audioSource)) music->play();
    show(&mainmenu::musicOnBtn, false);
    show(&mainmenu::musicOffBtn, true);
    // The saved flag is inverted: 0 stands for playing and 1 for silent. InitialMusicStatusCheck
    // depends on this.
    runtime().store().set_int(keys::music, 0);
}

void mainmenu::OnClickMusicOff() {
    // The buttons and the saved flag change even without an audio source, so the choice is kept
    // although nothing can be stopped.
    if (engine::AudioSource* music = faults_.component(*this, &mainmenu::audioSource)) music->stop();
    show(&mainmenu::musicOffBtn, false);
    show(&mainmenu::musicOnBtn, true);
    runtime().store().set_int(keys::music, 1);
}

// Only a saved value of exactly 1 starts silent. Anything else, such as 0 or 7, starts the music,
// and OnClickMusicOn then stores it as 0.
void mainmenu::InitialMusicStatusCheck() {
    if (musicStatus == 1)
        OnClickMusicOff();
    else
        OnClickMusicOn();
}

// All three objects are written on each call, so the previous mode's indicator goes out without
// being remembered. Note the pairing: accimg follows the tilt mode and tiltimg the direction
// buttons. A mode outside these three would hide them all.
void mainmenu::show_indicators(std::int32_t mode) {
    show(&mainmenu::steeringimg, mode == engine::ControlSettings::kSteeringWheel);
    show(&mainmenu::accimg, mode == engine::ControlSettings::kTilt);
    show(&mainmenu::tiltimg, mode == engine::ControlSettings::kDirectionButtons);
}

// The three scheme buttons and the start-up check all come through here, which keeps the indicator
// in step with the scheme passed to controls::choose.
void mainmenu::choose_scheme(std::int32_t mode) {
    controls::choose(runtime(), mode);
    show_indicators(mode);
}

void mainmenu::OnClickStearingWheel() { choose_scheme(engine::ControlSettings::kSteeringWheel); }

void mainmenu::OnClickDirectionButtons() { choose_scheme(engine::ControlSettings::kDirectionButtons); }

void mainmenu::OnClickAccelometer() { choose_scheme(engine::ControlSettings::kTilt); }

// An unknown saved scheme is replaced by the steering wheel, as on a fresh install.
void mainmenu::GameControlCheck() {
    // controlSelected is the text read in on_created, and the scheme buttons do not update it.
    // Calling this again later would therefore bring back the scheme from when the menu was
    // created.
    choose_scheme(controls::mode_of(controlSelected, engine::ControlSettings::kSteeringWheel));
}

// Runs on slider changes once on_start has attached it. The value is read from the slider and not
// from the event, so it can also be called by name, and the applied and saved volumes are the same
// number.
void mainmenu::ValueChangeCheck() {
    const engine::Slider* s = faults_.component(*this, &mainmenu::slider);
    if (!s) return;
    engine::Audio::of(runtime()).set_master_volume(s->value);
    runtime().store().set_float(keys::volume, s->value);
}

// Only records the number in the field; the audible and the saved volume are set by
// ValueChangeCheck.
void mainmenu::UpdateVolume(float volume) { musicVolume = volume; }

// Outbound links.

void mainmenu::OnClickRateUs() {
    // The address is derived from the platform settings at each press, so the menu itself holds
    // none; the two handlers below work the same way.
    engine::Platform::of(runtime()).open_link(engine::listing_url(engine::Platform::of(runtime()).settings()));
}

void mainmenu::OnClickMore() {
    engine::Platform::of(runtime()).open_link(engine::maker_page_url(engine::Platform::of(runtime()).settings()));
}

void mainmenu::OnClickPrivacyBtn() {
    engine::Platform::of(runtime()).open_link(engine::privacy_url(engine::Platform::of(runtime()).settings()));
}

// Mode and level launches.

void mainmenu::OnClickPickDropModeBtn() {
    // Nothing is loaded yet: the mode is saved now, and OnClickLevels loads the scene once a level
    // is picked.
    engine::Store& store = runtime().store();
    store.set_int(keys::mode, 2);
    store.set_int(keys::scene_to_load, 2);
    // Both level sets are switched, so the shared list shows the pick-and-drop levels even if the
    // parking ones were left on.
    show(&mainmenu::parkingLevelsPanel, false);
    show(&mainmenu::levelSelectionPanel, true);
    show(&mainmenu::pickDropLevelPanel, true);
}

void mainmenu::OnClickFreeModeBtn() {
    // Free mode loads the same scene as the pick-and-drop levels, so the mode key is what tells
    // them apart: 1 here, 2 there. It must be saved before the load is requested.
    runtime().store().set_int(keys::mode, 1);
    SceneToLoad();
    // The panel is shown after the load request, so this relies on load_scene returning while the
    // menu still exists.
    show(&mainmenu::loadingPanel, true);
}

// Opens the list without hiding any other panel, so closing it only has to hide this one.
void mainmenu::OnClickParkingModeBtn() { show(&mainmenu::parkingLevelSelectionPanel, true); }

void mainmenu::OnCloseParkinglevelSelection() { show(&mainmenu::parkingLevelSelectionPanel, false); }

// Level 1 is always open; any other needs its unlock key. A locked level shows the notice.
bool mainmenu::may_launch(std::int32_t level, const char* mode, std::string (*unlock_key)(int)) {
    // Levels count from 1, so 0 or less means the button is wired wrongly. That is reported as a
    // scene fault, and the player sees no locked notice.
    if (level < 1) {
        faults_.scene(*this, "a " + std::string(mode) + " level button carries level " + std::to_string(level));
        return false;
    }
    // Level 1 skips the store lookup. Any other level needs a stored value of exactly 1: timed
    // level 5 reads timed_parking_unlock(5), and a 0 there logs the refusal, shows the notice and
    // returns false.
    if (level != 1 && runtime().store().get_int(unlock_key(level)) != 1) {
        engine::Log::info("MENU: " + std::string(mode) + " level " + std::to_string(level) + " is locked");
        show_level_locked();
        return false;
    }
    return true;
}

void mainmenu::OnClickLevels(std::int32_t level) {
    if (!may_launch(level, "pick-and-drop", keys::level_unlock)) return;
    // The level is saved before the load so that it is in place when the new scene starts. The
    // mode key was already written when the pick-and-drop list was opened.
    runtime().store().set_int(keys::level_no, level);
    SceneToLoad();
    show(&mainmenu::loadingPanel, true);
}

void mainmenu::OnParkingLevelSelection(std::int32_t level) {
    if (!may_launch(level, "parking", keys::parking_level_unlock)) return;
    // Parking keeps its level number under a key of its own, so picking one leaves the
    // pick-and-drop number untouched.
    runtime().store().set_int(keys::parking_level_no, level);
    runtime().load_scene(scenes::parking);
    show(&mainmenu::loadingPanel, true);
}

void mainmenu::OnClickTimedParkingModeBtn() { show(&mainmenu::timedParkingLevelSelectionPanel, true); }

void mainmenu::OnCloseTimedParkingLevelSelection() { show(&mainmenu::timedParkingLevelSelectionPanel, false); }

// The timed levels share the saved "levelNo" with pick-and-drop; their own unlock keys open them.
void mainmenu::OnTimedParkingLevelSelection(std::int32_t level) {
    if (!may_launch(level, "timed parking", keys::timed_parking_unlock)) return;
    runtime().store().set_int(keys::level_no, level);
    // Normal speed is set explicitly, so the timed level does not depend on whatever time scale
    // was in force in the menu.
    runtime().set_time_scale(1.0f);
    runtime().load_scene(scenes::timed_parking_name);
    show(&mainmenu::loadingPanel, true);
}

// Shared by free mode and the pick-and-drop levels. The target is fixed: neither the sceneToLoad
// field nor the saved scene_to_load value is consulted.
void mainmenu::SceneToLoad() {
    runtime().load_scene(scenes::pick_and_drop_name);
    runtime().set_time_scale(1.0f);
}

// A locked level loads nothing: a short notice says so and the menu stays usable.
void mainmenu::show_level_locked() {
    show(&mainmenu::levelLockedPanel, true);
    // A pending close is dropped first, so each press gives the full time. With presses at 0 and
    // 1.0 seconds, the notice closes at 2.5; without the cancel, the first timer would close it at
    // 1.5.
    cancel_invoke("OnCloseLevelLockedPanel");
    invoke("OnCloseLevelLockedPanel", kLevelLockedSeconds);
}

// Runs from the timer or when called directly. In the second case the cancel removes the timer
// that is still waiting.
void mainmenu::OnCloseLevelLockedPanel() {
    cancel_invoke("OnCloseLevelLockedPanel");
    show(&mainmenu::levelLockedPanel, false);
}

// The strings are the names by which fields and methods are known outside C++. A member can be
// renamed freely as long as its string stays the same.
void mainmenu::describe(engine::Describer<mainmenu>& d) {
    d.field("loadingPanel", &mainmenu::loadingPanel);
    d.field("cam", &mainmenu::cam);
    d.field("parkingLevelSelectionPanel", &mainmenu::parkingLevelSelectionPanel);
    d.field("CoinsCash", &mainmenu::CoinsCash);
    d.field("mainMenuPanel", &mainmenu::mainMenuPanel);
    d.field("busSelectionPanel", &mainmenu::busSelectionPanel);
    d.field("levelSelectionPanel", &mainmenu::levelSelectionPanel);
    d.field("modeSelectionPanel", &mainmenu::modeSelectionPanel);
    d.field("settingsPanel", &mainmenu::settingsPanel);
    d.field("gameQuitPanel", &mainmenu::gameQuitPanel);
    d.field("notEnoughCoinsImg", &mainmenu::notEnoughCoinsImg);
    d.field("garage", &mainmenu::garage);
    d.field("parkingLevelsPanel", &mainmenu::parkingLevelsPanel);
    d.field("pickDropLevelPanel", &mainmenu::pickDropLevelPanel);
    d.field("musicOnBtn", &mainmenu::musicOnBtn);
    d.field("musicOffBtn", &mainmenu::musicOffBtn);
    d.field("steeringimg", &mainmenu::steeringimg);
    d.field("accimg", &mainmenu::accimg);
    d.field("tiltimg", &mainmenu::tiltimg);
    d.field("scoreDisplay", &mainmenu::scoreDisplay);
    d.field("iconBus", &mainmenu::iconBus);
    d.field("audioSource", &mainmenu::audioSource);
    d.field("NotEnoughCoinsTextTopBar", &mainmenu::NotEnoughCoinsTextTopBar);
    d.field("GamePlayStearingWheel", &mainmenu::GamePlayStearingWheel);
    d.field("GamePlayDirectionButtons", &mainmenu::GamePlayDirectionButtons);
    d.field("GamePlayAccelometer", &mainmenu::GamePlayAccelometer);
    d.field("CoinsUpdated", &mainmenu::CoinsUpdated);
    d.field("MainMenuPanelStatus", &mainmenu::MainMenuPanelStatus);
    d.field("BusSelectionPanelStatus", &mainmenu::BusSelectionPanelStatus);
    d.field("LevelSelectionPanelStatus", &mainmenu::LevelSelectionPanelStatus);
    d.field("SettingsPanelStatus", &mainmenu::SettingsPanelStatus);
    d.field("GameQuitPanelStatus", &mainmenu::GameQuitPanelStatus);
    // This and currentlevel are static, so the registered pointer leads to one value shared by all
    // menus, not to a field of each.
    d.field("currentTime", &mainmenu::currentTime);
    d.field("currentlevel", &mainmenu::currentlevel);
    d.field("totalScore", &mainmenu::totalScore);
    d.field("busSelectionPane", &mainmenu::busSelectionPane);
    d.field("slider", &mainmenu::slider);
    d.field("levelSelected", &mainmenu::levelSelected);
    d.field("musicStatus", &mainmenu::musicStatus);
    d.field("sceneToLoad", &mainmenu::sceneToLoad);
    d.field("levelUnlocked", &mainmenu::levelUnlocked);
    d.field("levelUnLockedParking", &mainmenu::levelUnLockedParking);
    d.field("CurrentCoinsCount", &mainmenu::CurrentCoinsCount);
    d.field("controlSelected", &mainmenu::controlSelected);
    d.field("musicVolume", &mainmenu::musicVolume);
    d.field("levelLockedPanel", &mainmenu::levelLockedPanel);
    d.field("timedParkingLevelSelectionPanel", &mainmenu::timedParkingLevelSelectionPanel);

    d.method("OnClickMainMenuNextPanelsBtn", &mainmenu::OnClickMainMenuNextPanelsBtn);
    d.method("OnClickGarageBtn", &mainmenu::OnClickGarageBtn);
    d.method("OnClickBusSelectionPanelConfirmBtn", &mainmenu::OnClickBusSelectionPanelConfirmBtn);
    d.method("OnClickSettingsPanel", &mainmenu::OnClickSettingsPanel);
    d.method("OnClickQuitBtn", &mainmenu::OnClickQuitBtn);
    d.method("OnClickNoQuitBtn", &mainmenu::OnClickNoQuitBtn);
    d.method("OnClickYesQuitBtn", &mainmenu::OnClickYesQuitBtn);
    d.method("OnClickBackPanelsBtn", &mainmenu::OnClickBackPanelsBtn);
    d.method("OnClickMusicOn", &mainmenu::OnClickMusicOn);
    d.method("OnClickMusicOff", &mainmenu::OnClickMusicOff);
    d.method("InitialMusicStatusCheck", &mainmenu::InitialMusicStatusCheck);
    d.method("OnClickStearingWheel", &mainmenu::OnClickStearingWheel);
    d.method("OnClickDirectionButtons", &mainmenu::OnClickDirectionButtons);
    d.method("OnClickAccelometer", &mainmenu::OnClickAccelometer);
    d.method("GameControlCheck", &mainmenu::GameControlCheck);
    d.method("ValueChangeCheck", &mainmenu::ValueChangeCheck);
    d.method("UpdateVolume", &mainmenu::UpdateVolume);
    d.method("OnClickRateUs", &mainmenu::OnClickRateUs);
    d.method("OnClickMore", &mainmenu::OnClickMore);
    d.method("OnClickPrivacyBtn", &mainmenu::OnClickPrivacyBtn);
    d.method("OnClickPickDropModeBtn", &mainmenu::OnClickPickDropModeBtn);
    d.method("OnClickFreeModeBtn", &mainmenu::OnClickFreeModeBtn);
    d.method("OnClickParkingModeBtn", &mainmenu::OnClickParkingModeBtn);
    d.method("OnCloseParkinglevelSelection", &mainmenu::OnCloseParkinglevelSelection);
    d.method("OnClickLevels", &mainmenu::OnClickLevels);
    d.method("OnParkingLevelSelection", &mainmenu::OnParkingLevelSelection);
    d.method("OnClickTimedParkingModeBtn", &mainmenu::OnClickTimedParkingModeBtn);
    d.method("OnCloseTimedParkingLevelSelection", &mainmenu::OnCloseTimedParkingLevelSelection);
    d.method("OnTimedParkingLevelSelection", &mainmenu::OnTimedParkingLevelSelection);
    d.method("SceneToLoad", &mainmenu::SceneToLoad);
    // Needed by show_level_locked, which passes this name to invoke; the two strings must match.
    d.method("OnCloseLevelLockedPanel", &mainmenu::OnCloseLevelLockedPanel);
}

}  // namespace game
