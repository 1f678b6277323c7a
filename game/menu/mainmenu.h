#pragma once
// The main menu's controller: the coin balance, the panels and the back
// button, music, master volume and control scheme (each saved at once),
// quitting, the outbound links, and the mode and level launches.
#include <cstdint>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusSelectionPane;
class CameraMove;

class mainmenu : public engine::Component {
public:
    engine::ObjectRef loadingPanel;
    engine::CompRef<CameraMove> cam;
    engine::ObjectRef parkingLevelSelectionPanel;
    engine::ObjectRef CoinsCash;
    engine::ObjectRef mainMenuPanel;
    engine::ObjectRef busSelectionPanel;
    engine::ObjectRef levelSelectionPanel;
    engine::ObjectRef modeSelectionPanel;
    engine::ObjectRef settingsPanel;
    engine::ObjectRef gameQuitPanel;
    engine::ObjectRef notEnoughCoinsImg;
    engine::ObjectRef garage;
    engine::ObjectRef parkingLevelsPanel;
    engine::ObjectRef pickDropLevelPanel;
    engine::ObjectRef musicOnBtn;
    engine::ObjectRef musicOffBtn;
    engine::ObjectRef steeringimg;
    engine::ObjectRef accimg;
    engine::ObjectRef tiltimg;
    engine::CompRef<engine::Text> scoreDisplay;
    engine::ObjectRef iconBus;
    engine::CompRef<engine::AudioSource> audioSource;
    engine::CompRef<engine::Text> NotEnoughCoinsTextTopBar;
    bool GamePlayStearingWheel = false;
    bool GamePlayDirectionButtons = false;
    bool GamePlayAccelometer = false;
    bool CoinsUpdated = false;
    bool MainMenuPanelStatus = false;
    bool BusSelectionPanelStatus = false;
    bool LevelSelectionPanelStatus = false;
    bool SettingsPanelStatus = false;
    bool GameQuitPanelStatus = false;
    static float currentTime;
    static std::int32_t currentlevel;
    std::int32_t totalScore = 0;
    engine::CompRef<BusSelectionPane> busSelectionPane;
    engine::CompRef<engine::Slider> slider;
    std::int32_t levelSelected = 0;
    std::int32_t musicStatus = 0;
    std::int32_t sceneToLoad = 0;
    std::int32_t levelUnlocked = 0;
    std::int32_t levelUnLockedParking = 0;
    std::int32_t CurrentCoinsCount = 0;
    std::string controlSelected;
    float musicVolume = 1.0f;
    // Shown for a moment when a locked level's button is pressed.
    engine::ObjectRef levelLockedPanel;
    // The timed parking list, opened by its mode card.
    engine::ObjectRef timedParkingLevelSelectionPanel;

    // How long the locked-level notice stays up.
    static constexpr float kLevelLockedSeconds = 1.5f;

    void on_created() override;
    void on_start() override;
    void on_frame() override;
    void on_destroy() override;

    // Panels.
    void OnClickMainMenuNextPanelsBtn();
    void OnClickGarageBtn();
    void OnClickBusSelectionPanelConfirmBtn();
    void OnClickSettingsPanel();
    void OnClickQuitBtn();
    void OnClickNoQuitBtn();
    void OnClickYesQuitBtn();
    void OnClickBackPanelsBtn();

    // Settings.
    void OnClickMusicOn();
    void OnClickMusicOff();
    void InitialMusicStatusCheck();
    void OnClickStearingWheel();
    void OnClickDirectionButtons();
    void OnClickAccelometer();
    void GameControlCheck();
    void ValueChangeCheck();
    void UpdateVolume(float volume);

    // Outbound links.
    void OnClickRateUs();
    void OnClickMore();
    void OnClickPrivacyBtn();

    // Mode and level launches.
    void OnClickPickDropModeBtn();
    // The free-mode card: the endless delivery circuit in the pick-and-drop scene.
    void OnClickFreeModeBtn();
    void OnClickParkingModeBtn();
    void OnCloseParkinglevelSelection();
    void OnClickLevels(std::int32_t level);
    void OnParkingLevelSelection(std::int32_t level);
    void OnClickTimedParkingModeBtn();
    void OnCloseTimedParkingLevelSelection();
    void OnTimedParkingLevelSelection(std::int32_t level);
    void SceneToLoad();
    void OnCloseLevelLockedPanel();

    static void describe(engine::Describer<mainmenu>& d);

private:
    void show(engine::ObjectRef mainmenu::*field, bool shown) { faults_.show(*this, field, shown); }
    void move_camera(bool moving);
    // Shows exactly the indicator of the mode.
    void show_indicators(std::int32_t mode);
    void choose_scheme(std::int32_t mode);
    void show_coins();
    void show_level_locked();
    // Whether a level button's level may load; reports why not.
    bool may_launch(std::int32_t level, const char* mode, std::string (*unlock_key)(int));

    ConfigFaults faults_{"MENU"};
    int slider_listener_ = 0;
};

}  // namespace game
