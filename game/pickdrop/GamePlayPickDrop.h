#pragma once
// The level controller of the pick-and-drop scene: reads the player's
// choices from the saved store, sets up the level and the bus, counts the
// level time, and owns the level's end (fail, complete) and its panels.
// The same controller runs free mode, where each completion is a delivery.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"
#include "game/state/LevelClock.h"

namespace engine {
class RigidBody;
}

namespace game {

class GamePlayPickDrop : public engine::Component {
public:
    ~GamePlayPickDrop() override;

    engine::ObjectRef freeModeLevels;
    engine::ObjectRef freeModerails;
    engine::ObjectRef NextBtnForLevelCompletePanel;
    engine::ObjectRef NewNextBtn;
    engine::ObjectRef levelsPick;
    engine::ObjectRef levelFailPanel;
    engine::ObjectRef levelPausePanel;
    engine::ObjectRef levelCompletePanel;
    engine::ObjectRef settingsPanel;
    engine::ObjectRef timer;
    engine::ObjectRef soundOnBtn;
    engine::ObjectRef soundOffBtn;
    engine::ObjectRef timerImg;
    engine::ObjectRef coinImg;
    engine::ObjectRef pauseBtn;
    engine::CompRef<engine::Text> coinsText;
    std::vector<engine::ObjectRef> passengers;
    engine::ObjectRef VDX_Buttons;
    std::vector<engine::ObjectRef> buses;
    std::int32_t levelSelected = 0;
    std::int32_t busNo = 0;
    std::int32_t musicStatus = 0;
    std::int32_t levelNo = 0;
    std::vector<engine::ObjectRef> lvls;
    engine::ObjectRef startPoint;
    engine::CompRef<engine::AudioSource> audioGanerator;
    static GamePlayPickDrop* _instance;
    std::string controlSelected;
    engine::CompRef<engine::Text> rewardedMoneySlot1GameFail;
    engine::CompRef<engine::Text> rewardedMoneySlot2GameFail;
    engine::CompRef<engine::Text> rewardedMoneySlot1GameComplete;
    engine::CompRef<engine::Text> rewardedMoneySlot2GameComplete;
    float totalTime = 0.0f;
    engine::CompRef<engine::Text> LevelCompleteTimerText;
    engine::CompRef<engine::Text> LevelFailedTimerText;
    engine::ObjectRef level10hide;
    engine::ObjectRef level4hide;
    engine::ObjectRef level6hide;
    bool gameOver = false;
    bool isFreeMode = false;
    engine::ObjectRef map;
    engine::ObjectRef refillBar;
    std::int32_t freeModeCoins = 0;
    engine::ObjectRef petrolBaranel;
    engine::ObjectRef additionalLevels;

    // Called by the countdown, the free-mode fuel, the bus and the stops.
    void GameFailFunctionality();
    void LevelCompleteFunctionality();
    void NextLevelUnlockerFunctionality();
    void DisableVDXButtons();
    void EnableVDXButtons();
    void PassengerReached();

    // Steps of the level set-up and the timer.
    void BusPlacer();
    void GameControlCheck();
    void GamePlayMusicManager(std::int32_t status);
    void UpdateLevelTimer(float totalSeconds);

    // Panel buttons.
    void OnClickPauseBtn();
    void OnClickResumeBtn();
    void OnClickRestartBtn();
    void OnClickNextLevelBtn();
    void OnClickNextLevelHomeBtn();
    void NextBtnHome();
    void OnClickHomeBtn();
    void OnClickMusicOn();
    void OnClickMusicOff();
    void OnClickStearingWheel();
    void OnClickAccelometer();
    void OnClickDirectionButtons();
    void OnClickSettingsPanelBtn();
    void OnClickControlPanelExit();
    void OnClickMoreGames();

    void on_created() override;
    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<GamePlayPickDrop>& d);

private:
    void read_selection();
    void show_level();
    void hide_level_specific_objects();
    // The chosen bus's body, or nullptr after reporting it.
    engine::RigidBody* bus_body();
    void leave_to_main_menu();
    void deliver();
    // Why the level failed, for the fail panel.
    std::string fail_reason() const;
    // The current level's target time for three stars; 0 when the level has none.
    float target_time();
    // The saved key the current level's completion unlocks; empty after the last level.
    std::string next_unlock_key() const;

    ConfigFaults faults_{"PICKDROP"};
    // The settings were opened from the pause panel, which they hide meanwhile.
    bool settings_over_pause_ = false;
    // The timer line last built and what it was built from: the clock's
    // minutes and seconds while playing, the level number once over.
    struct TimerLine {
        bool built = false;
        bool over = false;
        std::int32_t level = 0;
        clock::Elapsed parts;
        std::string text;
    };
    TimerLine timer_line_;
};

}  // namespace game
