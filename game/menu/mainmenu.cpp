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
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace game {

float mainmenu::currentTime = 0.0f;
std::int32_t mainmenu::currentlevel = 1;

namespace {
// A fresh install plays at full volume; a saved value is used as it stands.
constexpr float kVolumeWhenMissing = 1.0f;
}  // namespace

void mainmenu::on_created() {
    const engine::Store& store = runtime().store();
    levelUnlocked = store.get_int(keys::level_no);
    levelUnLockedParking = store.get_int(keys::level_no_parking);
    controlSelected = store.get_string(keys::games_control, controls::steering_wheel);
    musicStatus = store.get_int(keys::music);
    totalScore = store.get_int(keys::rewarded_coins);
}

void mainmenu::on_start() {
    InitialMusicStatusCheck();
    GameControlCheck();
    show_coins();
    const float volume = runtime().store().get_float(keys::volume, kVolumeWhenMissing);
    engine::Audio::of(runtime()).set_master_volume(volume);
    // The slider is set before the listener is attached, so starting the menu saves nothing.
    if (engine::Slider* s = faults_.component(*this, slider, "slider")) {
        s->set_value(volume);
        slider_listener_ = s->on_value_changed.add_listener([this](const engine::Value&) { ValueChangeCheck(); });
    }
}

void mainmenu::on_frame() { show_coins(); }

void mainmenu::on_destroy() {
    if (engine::Slider* s = slider.get(); s && slider_listener_ != 0)
        s->on_value_changed.remove_listener(slider_listener_);
    slider_listener_ = 0;
}

void mainmenu::show_coins() {
    if (engine::Text* text = faults_.component(*this, scoreDisplay, "scoreDisplay"))
        text->text = std::to_string(runtime().store().get_int(keys::rewarded_coins));
}

void mainmenu::move_camera(bool moving) {
    if (CameraMove* camera = faults_.component(*this, cam, "cam")) camera->moveCam = moving;
}

// Panels.

void mainmenu::OnClickMainMenuNextPanelsBtn() {
    show(iconBus, "iconBus", false);
    show(mainMenuPanel, "mainMenuPanel", false);
    show(busSelectionPanel, "busSelectionPanel", true);
    move_camera(true);
}

void mainmenu::OnClickGarageBtn() {
    show(mainMenuPanel, "mainMenuPanel", false);
    show(busSelectionPanel, "busSelectionPanel", true);
    show(iconBus, "iconBus", false);
}

void mainmenu::OnClickBusSelectionPanelConfirmBtn() {
    show(iconBus, "iconBus", false);
    show(mainMenuPanel, "mainMenuPanel", false);
    show(busSelectionPanel, "busSelectionPanel", false);
    show(modeSelectionPanel, "modeSelectionPanel", true);
    move_camera(false);
}

void mainmenu::OnClickSettingsPanel() {
    show(iconBus, "iconBus", false);
    show(mainMenuPanel, "mainMenuPanel", false);
    show(settingsPanel, "settingsPanel", true);
    move_camera(false);
}

void mainmenu::OnClickQuitBtn() {
    show(gameQuitPanel, "gameQuitPanel", true);
    show(iconBus, "iconBus", false);
    show(mainMenuPanel, "mainMenuPanel", false);
    move_camera(false);
}

void mainmenu::OnClickNoQuitBtn() {
    show(gameQuitPanel, "gameQuitPanel", false);
    show(mainMenuPanel, "mainMenuPanel", true);
    show(iconBus, "iconBus", true);
    move_camera(true);
}

void mainmenu::OnClickYesQuitBtn() { engine::Platform::of(runtime()).request_quit(); }

void mainmenu::OnClickBackPanelsBtn() {
    // The first shown panel of this order decides; the quit confirmation is not one of them.
    auto shown = [this](const engine::ObjectRef& ref, const char* field) {
        const engine::Object* panel = faults_.object(*this, ref, field);
        return panel && panel->active_self();
    };
    if (shown(levelSelectionPanel, "levelSelectionPanel")) {
        show(iconBus, "iconBus", false);
        show(levelSelectionPanel, "levelSelectionPanel", false);
        show(mainMenuPanel, "mainMenuPanel", false);
        show(busSelectionPanel, "busSelectionPanel", true);
        show(garage, "garage", true);
        move_camera(true);
    } else if (shown(busSelectionPanel, "busSelectionPanel")) {
        show(busSelectionPanel, "busSelectionPanel", false);
        show(mainMenuPanel, "mainMenuPanel", true);
        show(iconBus, "iconBus", true);
        move_camera(true);
    } else if (shown(modeSelectionPanel, "modeSelectionPanel")) {
        show(modeSelectionPanel, "modeSelectionPanel", false);
        show(mainMenuPanel, "mainMenuPanel", false);
        show(busSelectionPanel, "busSelectionPanel", true);
    } else if (shown(settingsPanel, "settingsPanel")) {
        show(settingsPanel, "settingsPanel", false);
        show(mainMenuPanel, "mainMenuPanel", true);
        show(iconBus, "iconBus", true);
        move_camera(true);
    }
}

// Settings.

// Each music button gives way to the other, so exactly one of them is on screen.
void mainmenu::OnClickMusicOn() {
    if (engine::AudioSource* music = faults_.component(*this, audioSource, "audioSource")) music->play();
    show(musicOnBtn, "musicOnBtn", false);
    show(musicOffBtn, "musicOffBtn", true);
    runtime().store().set_int(keys::music, 0);
}

void mainmenu::OnClickMusicOff() {
    if (engine::AudioSource* music = faults_.component(*this, audioSource, "audioSource")) music->stop();
    show(musicOffBtn, "musicOffBtn", false);
    show(musicOnBtn, "musicOnBtn", true);
    runtime().store().set_int(keys::music, 1);
}

void mainmenu::InitialMusicStatusCheck() {
    if (musicStatus == 1)
        OnClickMusicOff();
    else
        OnClickMusicOn();
}

void mainmenu::show_indicators(bool steering, bool acc, bool tilt) {
    show(steeringimg, "steeringimg", steering);
    show(accimg, "accimg", acc);
    show(tiltimg, "tiltimg", tilt);
}

void mainmenu::OnClickStearingWheel() {
    runtime().store().set_string(keys::games_control, controls::steering_wheel);
    engine::ControlSettings::of(runtime()).mode = engine::ControlSettings::kSteeringWheel;
    show_indicators(true, false, false);
}

void mainmenu::OnClickDirectionButtons() {
    engine::ControlSettings::of(runtime()).mode = engine::ControlSettings::kDirectionButtons;
    show_indicators(false, false, true);
    runtime().store().set_string(keys::games_control, controls::touch);
}

void mainmenu::OnClickAccelometer() {
    engine::ControlSettings::of(runtime()).mode = engine::ControlSettings::kTilt;
    show_indicators(false, true, false);
    runtime().store().set_string(keys::games_control, controls::gyro);
}

void mainmenu::GameControlCheck() {
    if (controlSelected == controls::touch) {
        OnClickDirectionButtons();
        show_indicators(false, false, true);
    } else if (controlSelected == controls::steering_wheel) {
        OnClickStearingWheel();
        show_indicators(true, false, false);
    } else if (controlSelected == controls::gyro) {
        OnClickAccelometer();
        show_indicators(false, true, false);
    } else {
        OnClickStearingWheel();
    }
}

void mainmenu::ValueChangeCheck() {
    const engine::Slider* s = faults_.component(*this, slider, "slider");
    if (!s) return;
    engine::Audio::of(runtime()).set_master_volume(s->value);
    runtime().store().set_float(keys::volume, s->value);
}

void mainmenu::UpdateVolume(float volume) { musicVolume = volume; }

// Outbound links.

void mainmenu::OnClickRateUs() { engine::Platform::of(runtime()).open_link(engine::listing_url(engine::Platform::of(runtime()).settings())); }

void mainmenu::OnClickMore() { engine::Platform::of(runtime()).open_link(engine::maker_page_url(engine::Platform::of(runtime()).settings())); }

void mainmenu::OnClickPrivacyBtn() { engine::Platform::of(runtime()).open_link(engine::privacy_url(engine::Platform::of(runtime()).settings())); }

// Mode and level launches.

void mainmenu::OnClickPickDropModeBtn() {
    engine::Store& store = runtime().store();
    store.set_int(keys::mode, 2);
    store.set_int(keys::scene_to_load, 2);
    show(parkingLevelsPanel, "parkingLevelsPanel", false);
    show(levelSelectionPanel, "levelSelectionPanel", true);
    show(pickDropLevelPanel, "pickDropLevelPanel", true);
}

void mainmenu::OnClickParkingModeBtn() { show(parkingLevelSelectionPanel, "parkingLevelSelectionPanel", true); }

void mainmenu::OnCloseParkinglevelSelection() { show(parkingLevelSelectionPanel, "parkingLevelSelectionPanel", false); }

void mainmenu::OnClickLevels(std::int32_t level) {
    if (level < 1) {
        faults_.report(*this, "a pick-and-drop level button carries level " + std::to_string(level));
        return;
    }
    engine::Store& store = runtime().store();
    if (store.get_int(keys::level_unlock(level)) != 1 && level != 1) {
        engine::Log::info("MENU: pick-and-drop level " + std::to_string(level) + " is locked");
        show_level_locked();
        return;
    }
    store.set_int(keys::level_no, level);
    SceneToLoad();
    show(loadingPanel, "loadingPanel", true);
}

void mainmenu::OnParkingLevelSelection(std::int32_t level) {
    if (level < 1) {
        faults_.report(*this, "a parking level button carries level " + std::to_string(level));
        return;
    }
    engine::Store& store = runtime().store();
    if (store.get_int(keys::parking_level_unlock(level)) != 1 && level != 1) {
        engine::Log::info("MENU: parking level " + std::to_string(level) + " is locked");
        show_level_locked();
        return;
    }
    store.set_int(keys::parking_level_no, level);
    runtime().load_scene(scenes::parking);
    show(loadingPanel, "loadingPanel", true);
}

void mainmenu::SceneToLoad() {
    runtime().load_scene(scenes::pick_and_drop_name);
    runtime().set_time_scale(1.0f);
}

// A locked level loads nothing: a short notice says so and the menu stays usable.
void mainmenu::show_level_locked() {
    show(levelLockedPanel, "levelLockedPanel", true);
    cancel_invoke("OnCloseLevelLockedPanel");
    invoke("OnCloseLevelLockedPanel", kLevelLockedSeconds);
}

void mainmenu::OnCloseLevelLockedPanel() {
    cancel_invoke("OnCloseLevelLockedPanel");
    show(levelLockedPanel, "levelLockedPanel", false);
}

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
    d.method("OnClickParkingModeBtn", &mainmenu::OnClickParkingModeBtn);
    d.method("OnCloseParkinglevelSelection", &mainmenu::OnCloseParkinglevelSelection);
    d.method("OnClickLevels", &mainmenu::OnClickLevels);
    d.method("OnParkingLevelSelection", &mainmenu::OnParkingLevelSelection);
    d.method("SceneToLoad", &mainmenu::SceneToLoad);
    d.method("OnCloseLevelLockedPanel", &mainmenu::OnCloseLevelLockedPanel);
}

}  // namespace game
