/*
 * Controls a timed parking level: it sets up the bus, level, sound and controls, shows the elapsed
 * time, and ends the level when told to. Setup has two steps: on_created() reads the saved choices
 * and shows the bus, then on_start() shows the level and places the bus in it. The finish point,
 * the obstacles and the countdown report the end through LevelCompleteFunctionality or
 * GameFailFunctionality. Both pass a LevelEnding and the shared ended_ to end_level, so the first
 * end stands. The other methods mostly serve the panels' buttons.
 */
#include "game/parking/GamePlayParking.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/parking/CounterDisplayManagerParking.h"
#include "game/state/ControlScheme.h"
#include "game/state/LevelButtons.h"
#include "game/state/LevelClock.h"
#include "game/state/LevelEnd.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedSelection.h"
#include "game/state/SceneRefs.h"
#include "game/state/SceneTable.h"
#include "game/state/Tags.h"
#include "game/state/SavedNumbers.h"
#include "game/state/Progress.h"

namespace game {

using refs::set_shown;
using refs::show_text;

GamePlayParking* GamePlayParking::_instance = nullptr;

GamePlayParking::~GamePlayParking() {
    // The pointer is cleared only by the controller it still names. If a newer controller has
    // already started and taken it over, destroying the old one leaves the new pointer alone.
    if (_instance == this) _instance = nullptr;
}

void GamePlayParking::on_created() {
    // Both numbers are settled before on_start(), whose steps use them to pick the level and the
    // bus.
    levelNo = saved_level(*this, faults_, &GamePlayParking::levelNo, keys::level_no, lvls.size());
    busNo = saved_bus(*this, faults_, &GamePlayParking::busNo, buses.size());
    musicStatus = runtime().store().get_int(keys::music);
    faults_.show_element(*this, &GamePlayParking::buses, static_cast<std::size_t>(busNo), true);
    engine::Log::info("PARKING: level " + std::to_string(levelNo));
    engine::Log::info("PARKING: bus " + std::to_string(busNo));
    // The slider starts where the player left the volume; a fresh install plays at full volume.
    if (engine::Slider* slider = Sliderr.get())
        slider->set_value_without_notify(runtime().store().get_float(keys::volume, 1.0f));
}

void GamePlayParking::on_start() {
    runtime().set_time_scale(1.0f);
    _instance = this;
    GamePlayMusicManager(musicStatus);
    set_shown(timer, true);
    // The level has to be shown before BusPlacer() runs: that looks for an active start point, and
    // one inside a level counts only while the level is active.
    show_level();
    BusPlacer();
    // Read before GameControlCheck(), which turns controlSelected into a control mode.
    controlSelected = controls::saved(runtime().store());
    GameControlCheck();
}

void GamePlayParking::show_level() {
    currentLevel = saved::previous(levelNo);
    // All levels go off first, so one left on in the scene cannot add its own obstacles or a
    // second start point to the chosen level.
    for (const engine::ObjectRef& level : lvls) set_shown(level, false);
    faults_.show_element(*this, &GamePlayParking::lvls, static_cast<std::size_t>(currentLevel), true);
}

engine::Object* GamePlayParking::bus() {
    return faults_.object_at(*this, &GamePlayParking::buses, static_cast<std::size_t>(busNo));
}

void GamePlayParking::BusPlacer() {
    engine::Object* start = find_with_tag(tags::start_point);
    startPoint = engine::ObjectRef(start);
    engine::Object* placed = bus();
    if (!placed) return;
    // Without a start point the bus keeps its place and the level goes on; the fault is only
    // reported.
    if (!start) {
        faults_.scene(*this, "no active object tagged \"startPoint\"; the bus stays where it is");
        return;
    }
    placed->set_position(start->position());
    placed->set_rotation(start->local_rotation());
}

// A scheme that is neither the wheel nor tilt plays with the direction buttons.
void GamePlayParking::GameControlCheck() {
    controls::use(runtime(), controls::mode_of(controlSelected, engine::ControlSettings::kDirectionButtons));
}

// The volume follows the slider every frame, also behind the pause panel.
void GamePlayParking::on_frame() {
    // The slider's value is applied but not saved here. Without a slider the master volume is left
    // alone.
    if (const engine::Slider* slider = Sliderr.get()) engine::Audio::of(runtime()).set_master_volume(slider->value);
    // This clock counts up and is separate from the countdown that limits the level.
    totalTime += runtime().dt();
    UpdateLevelTimer(totalTime);
}

// Both end panels' texts are kept current from on_frame(), so neither ending has to fill in the
// time itself.
void GamePlayParking::UpdateLevelTimer(float totalSeconds) {
    const std::string shown = clock::elapsed_text(totalSeconds);
    show_text(LevelCompleteTimerText, shown);
    show_text(LevelFailedTimerText, shown);
}

void GamePlayParking::GameFailFunctionality() {
    LevelEnding ending;
    ending.hide = {timerImg, pauseBtn};
    ending.show = {levelFailPanel};
    ending.balance_text = rewardedMoneySlot2GameFail;
    ending.level = levelNo;
    // Taken now, while the countdown still shows whether it ran out.
    ending.reason = fail_reason();
    ending.result_panel = result_panel_of(levelFailPanel);
    // When the level has already ended, the balance text, the vibration and the sound are skipped
    // as well, so an obstacle hit after the end goes unnoticed.
    if (!end_level(runtime(), ended_, ending)) return;
    // Both coin texts of the fail panel show the balance.
    show_text(rewardedMoneySlot1GameFail, std::to_string(runtime().store().get_int(keys::rewarded_coins)));
    engine::Platform::of(runtime()).vibrate();
    if (engine::AudioSource* sound = failSound.get()) sound->play();
}

void GamePlayParking::LevelCompleteFunctionality() {
    LevelEnding ending;
    ending.reward = kReward;
    // The unlock travels with the reward in one ending, so both stand behind the same ended_
    // check.
    ending.unlock_key = next_unlock_key();
    ending.hide = {timerImg, pauseBtn};
    ending.show = {levelCompletePanel};
    ending.balance_text = rewardedMoneySlot2GameComplete;
    ending.level = levelNo;
    ending.result_panel = result_panel_of(levelCompletePanel);
    if (!end_level(runtime(), ended_, ending)) return;
    // Set only once the ending has been accepted. The finish point relies on this to decide
    // whether the saved level moves on, so setting it earlier would advance the level after a
    // fail.
    completed_ = true;
    // Read after end_level, so the text shows the balance as the ending left it.
    show_text(rewardedMoneySlot1GameComplete, std::to_string(runtime().store().get_int(keys::rewarded_coins)));
    if (engine::AudioSource* sound = completeSound.get()) sound->play();
}

std::string GamePlayParking::fail_reason() const {
    const auto* countdown = find_component<CounterDisplayManagerParking>();
    // The countdown raises failad before it calls GameFailFunctionality(), so a run-out clock is
    // seen here. A countdown still running, or none in the scene, gives the obstacle reason.
    return countdown && countdown->failad ? fail_reasons::time_up : fail_reasons::obstacle;
}

std::string GamePlayParking::next_unlock_key() const {
    // This is the saved level, not levelNo. During a completion the two still agree, because the
    // finish point moves the saved one on only afterwards: a saved 4 within the limit gives the
    // key of level 5. A saved 0, or a level past kLastUnlockingLevel, gives an empty string,
    // meaning there is nothing to unlock.
    const std::int32_t level = runtime().store().get_int(keys::level_no);
    return level >= 1 && level <= kLastUnlockingLevel ? keys::timed_parking_unlock(level + 1) : std::string();
}

// The result depends on when this is called: once the finish point has moved the saved level from
// 4 to 5, the key is the one for level 6.
void GamePlayParking::NextLevelUnlockerFunctionality() {
    if (const std::string key = next_unlock_key(); !key.empty()) progress::unlock(runtime().store(), key);
}

engine::RigidBody* GamePlayParking::bus_body() {
    engine::Object* b = bus();
    engine::RigidBody* body = refs::body_of(b);
    // The fault is raised only when the bus is there but has no body, so a missing bus is not
    // reported as a missing RigidBody.
    if (b && !body)
        faults_.element_fault(*this, &GamePlayParking::buses, static_cast<std::size_t>(busNo), "has no RigidBody");
    return body;
}

// The pause panel shows the balance.
void GamePlayParking::OnClickPauseBtn() {
    show_text(totalCash, std::to_string(runtime().store().get_int(keys::rewarded_coins)));
    level::pause(runtime(), {pauseBtn, timerImg}, levelPausePanel, bus_body());
}

void GamePlayParking::OnClickResumeBtn() {
    // Takes the same objects, panel and body as the pause, which it undoes; a change to one call
    // belongs in the other too.
    level::resume(runtime(), {pauseBtn, timerImg}, levelPausePanel, bus_body());
}

// The restart, next-level and home buttons all go through one of the two leave() overloads, by
// build index or by name, so a level left from the pause panel does not hand a stopped clock to
// the next scene.
void GamePlayParking::leave(int scene_index) {
    runtime().load_scene(scene_index);
    runtime().set_time_scale(1.0f);
}

void GamePlayParking::leave(const char* scene_name) {
    runtime().load_scene(std::string(scene_name));
    runtime().set_time_scale(1.0f);
}

// The finish point has advanced the saved level: restart puts back the one this scene played.
void GamePlayParking::OnClickRestartBtn() {
    // After level 4 is completed the store holds 5; writing 4 back must come before the reload,
    // because on_created() reads the level from there.
    runtime().store().set_int(keys::level_no, levelNo);
    leave(scene().build_index());
}

// Nothing is stored here: after a completion the finish point has already saved the number that
// the reloaded scene will read.
void GamePlayParking::OnClickNextLevelBtn() { leave(scene().build_index()); }

void GamePlayParking::OnClickNextLevelHomeBtn() { leave(scenes::main_menu_name); }

void GamePlayParking::OnClickHomeBtn() { leave(scenes::main_menu_name); }

void GamePlayParking::GamePlayMusicManager(std::int32_t status) {
    level::apply_music_status(audioGanerator.get(), status);
}

// Status 0 plays the music and 1 silences it. Neither musicStatus nor the store is written by
// these two buttons, so the next start goes by the saved setting again.
void GamePlayParking::OnClickMusicOn() { level::apply_music_status(audioGanerator.get(), 0); }

void GamePlayParking::OnClickMusicOff() { level::apply_music_status(audioGanerator.get(), 1); }

// In the level the buttons change the controls for this run only; the menu's choice stays saved.
void GamePlayParking::OnClickStearingWheel() { controls::use(runtime(), engine::ControlSettings::kSteeringWheel); }

void GamePlayParking::OnClickAccelometer() { controls::use(runtime(), engine::ControlSettings::kTilt); }

void GamePlayParking::OnClickDirectionButtons() {
    controls::use(runtime(), engine::ControlSettings::kDirectionButtons);
}

// Opening and closing this panel leaves the time scale alone, unlike a pause.
void GamePlayParking::OnClickSettingsPanelBtn() { set_shown(settingsPanel, true); }

void GamePlayParking::OnClickControlPanelExit() { set_shown(settingsPanel, false); }

// Access by name goes by these strings, odd spellings included, so a member can be renamed in C++
// while its string stays as it is.
void GamePlayParking::describe(engine::Describer<GamePlayParking>& d) {
    using G = GamePlayParking;
    d.field("buses", &G::buses);
    d.field("lvls", &G::lvls);
    d.field("levelFailPanel", &G::levelFailPanel);
    d.field("levelPausePanel", &G::levelPausePanel);
    d.field("levelCompletePanel", &G::levelCompletePanel);
    d.field("settingsPanel", &G::settingsPanel);
    d.field("timer", &G::timer);
    d.field("timerImg", &G::timerImg);
    d.field("pauseBtn", &G::pauseBtn);
    d.field("busNo", &G::busNo);
    d.field("musicStatus", &G::musicStatus);
    d.field("levelNo", &G::levelNo);
    d.field("currentLevel", &G::currentLevel);
    d.field("startPoint", &G::startPoint);
    d.field("audioGanerator", &G::audioGanerator);
    d.field("controlSelected", &G::controlSelected);
    d.field("Sliderr", &G::Sliderr);
    d.field("totalTime", &G::totalTime);
    d.field("rewardedMoneySlot1GameFail", &G::rewardedMoneySlot1GameFail);
    d.field("rewardedMoneySlot2GameFail", &G::rewardedMoneySlot2GameFail);
    d.field("rewardedMoneySlot1GameComplete", &G::rewardedMoneySlot1GameComplete);
    d.field("rewardedMoneySlot2GameComplete", &G::rewardedMoneySlot2GameComplete);
    d.field("totalCash", &G::totalCash);
    d.field("LevelCompleteTimerText", &G::LevelCompleteTimerText);
    d.field("LevelFailedTimerText", &G::LevelFailedTimerText);
    d.field("completeSound", &G::completeSound);
    d.field("failSound", &G::failSound);

    d.method("GameFailFunctionality", &G::GameFailFunctionality);
    d.method("LevelCompleteFunctionality", &G::LevelCompleteFunctionality);
    d.method("NextLevelUnlockerFunctionality", &G::NextLevelUnlockerFunctionality);
    d.method("BusPlacer", &G::BusPlacer);
    d.method("GameControlCheck", &G::GameControlCheck);
    d.method("GamePlayMusicManager", &G::GamePlayMusicManager);
    d.method("UpdateLevelTimer", &G::UpdateLevelTimer);
    d.method("OnClickPauseBtn", &G::OnClickPauseBtn);
    d.method("OnClickResumeBtn", &G::OnClickResumeBtn);
    d.method("OnClickRestartBtn", &G::OnClickRestartBtn);
    d.method("OnClickNextLevelBtn", &G::OnClickNextLevelBtn);
    d.method("OnClickNextLevelHomeBtn", &G::OnClickNextLevelHomeBtn);
    d.method("OnClickHomeBtn", &G::OnClickHomeBtn);
    d.method("OnClickMusicOn", &G::OnClickMusicOn);
    d.method("OnClickMusicOff", &G::OnClickMusicOff);
    d.method("OnClickStearingWheel", &G::OnClickStearingWheel);
    d.method("OnClickAccelometer", &G::OnClickAccelometer);
    d.method("OnClickDirectionButtons", &G::OnClickDirectionButtons);
    d.method("OnClickSettingsPanelBtn", &G::OnClickSettingsPanelBtn);
    d.method("OnClickControlPanelExit", &G::OnClickControlPanelExit);
}

}  // namespace game
