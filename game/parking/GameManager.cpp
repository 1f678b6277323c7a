/*
 * Runs one parking level from its setup to its end panel. The start reads the saved level and bus,
 * shows both and puts the bus on its spawn point. OnGameFail and OnLevelComplete then compete for
 * outcome_: the first one sets it and schedules the delayed steps, which check outcome_ again
 * before they act. The flag ended_ goes to end_level, so the panel step pays and shows once. The
 * buttons work through the time scale and scene loading.
 */
#include "game/parking/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/state/ControlScheme.h"
#include "game/state/LevelButtons.h"
#include "game/state/LevelEnd.h"
#include "game/state/LevelResultPanel.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedSelection.h"
#include "game/state/SceneRefs.h"
#include "game/state/SceneTable.h"
#include "game/state/SavedNumbers.h"
#include "game/state/Progress.h"

namespace game {

using refs::set_shown;
using refs::show_text;

void GameManager::on_start() {
    runtime().set_time_scale(1.0f);
    // Comes before everything that indexes the lists, since levelNo and busNo are settled here.
    read_selection();
    // The level lists are indexed by the number before the level's, while busNo is used as an
    // index as it stands.
    const auto level = static_cast<std::size_t>(saved::previous(levelNo));
    faults_.show_element(*this, &GameManager::levels, level, true);
    faults_.show_element(*this, &GameManager::buses, static_cast<std::size_t>(busNo), true);
    place_bus();
    // The player's music setting holds here as in every other level.
    level::apply_music_status(music.get(), runtime().store().get_int(keys::music));
    // The on-screen controls are the ones the player chose in the menu.
    controls::use(runtime(),
                  controls::mode_of(controls::saved(runtime().store()), engine::ControlSettings::kDirectionButtons));
}

void GameManager::read_selection() {
    levelNo = saved_level(*this, faults_, &GameManager::levelNo, keys::parking_level_no, levels.size());
    busNo = saved_bus(*this, faults_, &GameManager::busNo, buses.size());
}

void GameManager::place_bus() {
    engine::Object* bus = faults_.object_at(*this, &GameManager::buses, static_cast<std::size_t>(busNo));
    engine::Object* spawn = faults_.object_at(*this, &GameManager::spawnPoints, static_cast<std::size_t>(saved::previous(levelNo)));
    // Both objects must be there before anything moves, so the bus either gets the whole placement
    // or stays where it is.
    if (!bus || !spawn) return;
    bus->set_position(spawn->position());
    bus->set_rotation(spawn->rotation());
}

void GameManager::on_frame() {
    if (!onGameComplete) return;
    // The circle grows from its present amount by the frame's share of 3 seconds: a frame of 0.03
    // s adds 0.01. An empty circle is therefore full at about the time the parking image appears.
    if (engine::Image* circle = parkingCircle.get())
        circle->set_fill_amount(circle->fill_amount + runtime().dt() / kCircleFillSeconds);
}

void GameManager::OnGameFail(engine::Vec3 pos) {
    if (decided()) return;
    // Set at once, not with the panel 2 seconds later, so a target touched during the delay can no
    // longer complete the level.
    outcome_ = Outcome::failed;
    if (engine::Object* fx = failfx.get()) {
        fx->set_position(pos);
        fx->set_active(true);
    }
    set_shown(VDX_Buttons, false);
    engine::Platform::of(runtime()).vibrate();
    invoke("OnLevelFailed", kFailPanelDelay);
}

// The scene plays on behind the fail panel: time is not stopped.
void GameManager::OnLevelFailed() {
    // This step is also registered as a method and can be called without OnGameFail(), so it
    // refuses a completed level and sets the outcome itself.
    if (outcome_ == Outcome::completed) return;
    outcome_ = Outcome::failed;
    LevelEnding ending;
    ending.show = {failPanel};
    ending.balance_text = loseTCtxt;
    ending.level = levelNo;
    ending.reason = fail_reasons::obstacle;
    ending.result_panel = result_panel_of(failPanel);
    ending.stop_time = false;
    // A second call is turned down here through ended_, before the texts are written and the sound
    // plays again.
    if (!end_level(runtime(), ended_, ending)) return;
    show_text(loseLvlTxt, std::to_string(levelNo));
    show_text(loseCRtxt, "000");
    if (engine::AudioSource* sound = failSound.get()) sound->play();
}

void GameManager::OnLevelComplete() {
    if (decided()) return;
    outcome_ = Outcome::completed;
    set_shown(VDX_Buttons, false);
    faults_.show_element(*this, &GameManager::completefx, static_cast<std::size_t>(saved::previous(levelNo)), true);
    // From now on on_frame() fills the parking circle.
    onGameComplete = true;
    engine::Store& store = runtime().store();
    // The next level is unlocked at the contact, not with the panel, so it does not depend on the
    // player staying for the 4 seconds. The reward does wait for the panel step.
    const std::string key = keys::parking_level_unlock(saved::next(levelNo));
    progress::unlock(store, key);
    engine::Log::info("PARKING: " + key + " = " + std::to_string(store.get_int(key)));
    invoke("SetParkingImage", kParkingImageDelay);
    invoke("LevelCompleteFunctionality", kCompletePanelDelay);
}

void GameManager::SetParkingImage() {
    if (outcome_ != Outcome::failed) set_shown(parkingImage, true);
}

void GameManager::LevelCompleteFunctionality() {
    // The counterpart of OnLevelFailed(): a failed level cannot be completed afterwards, whichever
    // way this step is called.
    if (outcome_ == Outcome::failed) return;
    outcome_ = Outcome::completed;
    LevelEnding ending;
    // The 1000 is handed to end_level together with ended_ instead of being added here, so a
    // repeated call does not pay twice.
    ending.reward = kReward;
    ending.show = {completePanel};
    ending.reward_text = winCRtxt;
    ending.balance_text = winTCtxt;
    ending.level = levelNo;
    ending.result_panel = result_panel_of(completePanel);
    if (!end_level(runtime(), ended_, ending)) return;
    show_text(winLevelTxt, std::to_string(levelNo));
    if (engine::AudioSource* sound = completeSound.get()) sound->play();
}

void GameManager::OnPause() {
    set_shown(pausePanel, true);
    // Everything driven by scaled time stops here; OnResume() and leave() set the scale back to 1.
    runtime().set_time_scale(0.0f);
}

void GameManager::OnResume() {
    set_shown(pausePanel, false);
    runtime().set_time_scale(1.0f);
}

void GameManager::leave(int scene_index) {
    // The buttons can be pressed while the level is paused, so time is set running again for
    // whichever scene comes next, the main menu included.
    runtime().set_time_scale(1.0f);
    runtime().load_scene(scene_index);
}

void GameManager::OnRestart() { leave(scene().build_index()); }

// The same level again: the saved level is left as it is.
void GameManager::OnNextLevel() { leave(scene().build_index()); }

void GameManager::OnClickNextLevelBtn() {
    // On level 10 the button goes to the main menu and the saved level is not touched; on level 9
    // the number is moved on and the scene reloaded.
    if (levelNo >= kLastLevel) {
        leave(scenes::main_menu);
        return;
    }
    engine::Store& store = runtime().store();
    // The new number must be stored before the reload: all levels share this scene, and
    // read_selection() takes the level from the store when it starts again.
    store.set_int(keys::parking_level_no, saved::next(store.get_int(keys::parking_level_no)));
    leave(scene().build_index());
}

void GameManager::OnMainMenu() { leave(scenes::main_menu); }

void GameManager::describe(engine::Describer<GameManager>& d) {
    using G = GameManager;
    d.field("spawnPoints", &G::spawnPoints);
    d.field("levels", &G::levels);
    d.field("buses", &G::buses);
    d.field("completefx", &G::completefx);
    d.field("failfx", &G::failfx);
    d.field("VDX_Buttons", &G::VDX_Buttons);
    d.field("pausePanel", &G::pausePanel);
    d.field("completePanel", &G::completePanel);
    d.field("failPanel", &G::failPanel);
    d.field("onGameComplete", &G::onGameComplete);
    d.field("levelNo", &G::levelNo);
    d.field("busNo", &G::busNo);
    d.field("parkingCircle", &G::parkingCircle);
    d.field("parkingImage", &G::parkingImage);
    d.field("winLevelTxt", &G::winLevelTxt);
    d.field("winTCtxt", &G::winTCtxt);
    d.field("winCRtxt", &G::winCRtxt);
    d.field("loseLvlTxt", &G::loseLvlTxt);
    d.field("loseTCtxt", &G::loseTCtxt);
    d.field("loseCRtxt", &G::loseCRtxt);
    d.field("completeSound", &G::completeSound);
    d.field("failSound", &G::failSound);
    d.field("music", &G::music);

    d.method("OnGameFail", &G::OnGameFail);
    d.method("OnLevelComplete", &G::OnLevelComplete);
    // This step and the next two are scheduled by invoke() under these same strings, so a rename
    // has to be made in both places.
    d.method("OnLevelFailed", &G::OnLevelFailed);
    d.method("SetParkingImage", &G::SetParkingImage);
    d.method("LevelCompleteFunctionality", &G::LevelCompleteFunctionality);
    d.method("OnPause", &G::OnPause);
    d.method("OnResume", &G::OnResume);
    d.method("OnRestart", &G::OnRestart);
    d.method("OnNextLevel", &G::OnNextLevel);
    d.method("OnClickNextLevelBtn", &G::OnClickNextLevelBtn);
    d.method("OnMainMenu", &G::OnMainMenu);
}

}  // namespace game
