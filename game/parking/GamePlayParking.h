#pragma once
// The level controller of the timed parking scene: reads the player's
// choices from the saved store, sets up the level and the bus, counts the
// time played, and owns the level's end (fail by an obstacle or the clock,
// completion at the finish point), its panels and their buttons. A level is
// decided once: later fails and completions change nothing.
//
// Fields beyond the level's table, for the finished scene:
//   completeSound  played when the complete panel comes up (optional)
//   failSound      played when the fail panel comes up (optional)
// Methods beyond the table: OnClickControlPanelExit closes the settings.
// The fail and complete panels may carry a LevelResultPanel, which gets the
// level and, on a fail, the reason.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace engine {
class RigidBody;
}

namespace game {

class GamePlayParking : public engine::Component {
public:
    ~GamePlayParking() override;

    std::vector<engine::ObjectRef> buses;
    std::vector<engine::ObjectRef> lvls;
    engine::ObjectRef levelFailPanel;
    engine::ObjectRef levelPausePanel;
    engine::ObjectRef levelCompletePanel;
    engine::ObjectRef settingsPanel;
    engine::ObjectRef timer;
    engine::ObjectRef timerImg;
    engine::ObjectRef pauseBtn;
    std::int32_t busNo = 0;
    std::int32_t musicStatus = 0;
    std::int32_t levelNo = 0;
    std::int32_t currentLevel = 0;
    engine::ObjectRef startPoint;
    engine::CompRef<engine::AudioSource> audioGanerator;
    static GamePlayParking* _instance;
    std::string controlSelected;
    engine::CompRef<engine::Slider> Sliderr;
    float totalTime = 0.0f;
    engine::CompRef<engine::Text> rewardedMoneySlot1GameFail;
    engine::CompRef<engine::Text> rewardedMoneySlot2GameFail;
    engine::CompRef<engine::Text> rewardedMoneySlot1GameComplete;
    engine::CompRef<engine::Text> rewardedMoneySlot2GameComplete;
    engine::CompRef<engine::Text> totalCash;
    engine::CompRef<engine::Text> LevelCompleteTimerText;
    engine::CompRef<engine::Text> LevelFailedTimerText;
    engine::CompRef<engine::AudioSource> completeSound;
    engine::CompRef<engine::AudioSource> failSound;

    static constexpr std::int32_t kReward = 1000;
    static constexpr std::int32_t kLastUnlockingLevel = 15;

    // Called by the countdown, the obstacles and the finish point.
    void GameFailFunctionality();
    void LevelCompleteFunctionality();
    // Whether the level has been decided, and whether it was won.
    bool decided() const { return ended_; }
    bool completed() const { return ended_ && completed_; }

    // Steps of the level set-up and the timer.
    void NextLevelUnlockerFunctionality();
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
    void OnClickHomeBtn();
    void OnClickMusicOn();
    void OnClickMusicOff();
    void OnClickStearingWheel();
    void OnClickAccelometer();
    void OnClickDirectionButtons();
    void OnClickSettingsPanelBtn();
    void OnClickControlPanelExit();

    void on_created() override;
    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<GamePlayParking>& d);

private:
    void show_level();
    engine::RigidBody* bus_body();
    engine::Object* bus();
    void leave(int scene_index);
    void leave(const char* scene_name);
    // Why the level failed, for the fail panel.
    std::string fail_reason() const;
    // The saved key the current level's completion unlocks; empty after the last one.
    std::string next_unlock_key() const;

    bool ended_ = false;
    bool completed_ = false;
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
