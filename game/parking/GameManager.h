#pragma once
// The level controller of the parking scene: puts the chosen bus on the
// level's spawn point, runs the fail sequence (effect, vibration, the fail
// panel 2 seconds later, the scene still running) and the completion
// (controls off, the level's effect, the parking circle filling, the
// parking image at 3 seconds, the reward and the complete panel at 4), and
// the panel buttons. A level is decided by its first obstacle or target
// contact; later contacts and repeated end steps change nothing.
//
// Fields beyond the level's table, for the finished scene:
//   completeSound  played when the complete panel comes up (optional)
//   failSound      played when the fail panel comes up (optional)
//   music          the level music, played or not as the saved "Music" says (optional)
// The fail and complete panels may carry a LevelResultPanel, which gets the
// level and, on a fail, the reason.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class GameManager : public engine::Component {
public:
    std::vector<engine::ObjectRef> spawnPoints;
    std::vector<engine::ObjectRef> levels;
    std::vector<engine::ObjectRef> buses;
    std::vector<engine::ObjectRef> completefx;
    engine::ObjectRef failfx;
    engine::ObjectRef VDX_Buttons;
    engine::ObjectRef pausePanel;
    engine::ObjectRef completePanel;
    engine::ObjectRef failPanel;
    bool onGameComplete = false;
    std::int32_t levelNo = 0;
    std::int32_t busNo = 0;
    engine::CompRef<engine::Image> parkingCircle;
    engine::ObjectRef parkingImage;
    engine::CompRef<engine::Text> winLevelTxt;
    engine::CompRef<engine::Text> winTCtxt;
    engine::CompRef<engine::Text> winCRtxt;
    engine::CompRef<engine::Text> loseLvlTxt;
    engine::CompRef<engine::Text> loseTCtxt;
    engine::CompRef<engine::Text> loseCRtxt;
    engine::CompRef<engine::AudioSource> completeSound;
    engine::CompRef<engine::AudioSource> failSound;
    engine::CompRef<engine::AudioSource> music;

    static constexpr std::int32_t kLastLevel = 10;
    static constexpr std::int32_t kReward = 1000;
    static constexpr float kFailPanelDelay = 2.0f;
    static constexpr float kParkingImageDelay = 3.0f;
    static constexpr float kCompletePanelDelay = 4.0f;
    static constexpr float kCircleFillSeconds = 3.0f;

    // The bus's contacts (through CollisionDetector).
    void OnGameFail(engine::Vec3 pos);
    void OnLevelComplete();
    // The delayed steps of the two sequences.
    void OnLevelFailed();
    void SetParkingImage();
    void LevelCompleteFunctionality();

    // Panel buttons.
    void OnPause();
    void OnResume();
    void OnRestart();
    void OnNextLevel();
    void OnClickNextLevelBtn();
    void OnMainMenu();

    // Whether the first contact has decided the level.
    bool decided() const { return outcome_ != Outcome::open; }

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<GameManager>& d);

private:
    enum class Outcome { open, failed, completed };

    void read_selection();
    void place_bus();
    void leave(int scene_index);

    Outcome outcome_ = Outcome::open;
    // The panel step has run: the end is paid and shown once.
    bool ended_ = false;
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
