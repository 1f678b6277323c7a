/*
 * Runs one pick-and-drop scene from the saved mode, level and bus to the end of the run.
 * on_created reads the selection, on_start shows the level and places the bus with it, and
 * on_frame then keeps the level clock. Stops report through PassengerReached, and the end comes
 * through GameFailFunctionality or LevelCompleteFunctionality, which fill in a LevelEnding and
 * pass it to end_level. gameOver is the state they share: it stops the clock and blocks later
 * completions. isFreeMode picks the branch in nearly every step, so it has to be set first.
 */
#include "game/pickdrop/GamePlayPickDrop.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Links.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/PickUpPoint.h"
#include "game/passengers/SingleLevelFunctionality.h"
#include "game/pickdrop/CounterDisplayManagerPickDrop.h"
#include "game/pickdrop/FreeMode.h"
#include "game/state/ControlScheme.h"
#include "game/state/LevelButtons.h"
#include "game/state/LevelClock.h"
#include "game/state/LevelEnd.h"
#include "game/state/LevelTargetTime.h"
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

// Null until a controller's on_start has run.
GamePlayPickDrop* GamePlayPickDrop::_instance = nullptr;

namespace {

constexpr std::int32_t kLevelReward = 1000;
// Added to freeModeCoins for each delivery and paid out when the free-mode run fails, so three
// deliveries pay 1500.
constexpr std::int32_t kDeliveryReward = 500;
constexpr std::int32_t kLastLevel = 20;
// From this level on, on_start also shows additionalLevels.
constexpr std::int32_t kFirstTwoStopLevel = 16;

// Takes a stop off the map for good.
void retire_marker(engine::Object& stop) {
    if (auto* marker = stop.get_in_children<engine::MinimapMarker>(true)) {
        marker->isActive = false;
        marker->set_enabled(false);
    }
}

}  // namespace

GamePlayPickDrop::~GamePlayPickDrop() {
    // Only the registered controller clears the pointer. If a newer one has already started,
    // destroying this one must not wipe out its registration.
    if (_instance == this) _instance = nullptr;
}

void GamePlayPickDrop::on_created() {
    freeModeCoins = 0;
    // Must come before read_selection, which treats the saved level differently in the two modes.
    isFreeMode = runtime().store().get_int(keys::mode) == 1;
    if (isFreeMode) {
        set_shown(freeModeLevels, true);
        set_shown(map, true);
        set_shown(refillBar, true);
    }
    read_selection();
    set_shown(timerImg, !isFreeMode);
    set_shown(coinImg, isFreeMode);
    set_shown(pauseBtn, true);
    gameOver = false;
    // A fresh install has no saved volume; it starts at full volume, not silent.
    engine::Audio::of(runtime()).set_master_volume(runtime().store().get_float(keys::volume, 1.0f));
}

// Outside free mode the saved level goes through saved_level with the size of lvls. In free mode
// levelNo is just the stored number, since no entry of lvls is shown for it. The bus is read the
// same way in both modes.
void GamePlayPickDrop::read_selection() {
    // Free mode plays its own course, whatever level is saved.
    if (!isFreeMode) levelNo = saved_level(*this, faults_, &GamePlayPickDrop::levelNo, keys::level_no, lvls.size());
    busNo = saved_bus(*this, faults_, &GamePlayPickDrop::busNo, buses.size());
    musicStatus = runtime().store().get_int(keys::music);
    if (isFreeMode) levelNo = runtime().store().get_int(keys::level_no);
}

void GamePlayPickDrop::on_start() {
    // Starts the run at normal speed, whatever time scale the scene before it left behind.
    runtime().set_time_scale(1.0f);
    // Hidden at the start of every run; only completing the last level shows it.
    set_shown(NewNextBtn, false);
    _instance = this;
    GamePlayMusicManager(musicStatus);
    set_shown(timer, true);
    if (levelNo >= kFirstTwoStopLevel && !isFreeMode) set_shown(additionalLevels, true);
    if (!isFreeMode) show_level();
    BusPlacer();
    if (isFreeMode) {
        set_shown(freeModerails, false);
        set_shown(freeModeLevels, true);
        set_shown(additionalLevels, false);
    }
    // GameControlCheck works from this field, so it has to be filled in first.
    controlSelected = controls::saved(runtime().store());
    GameControlCheck();
}

// Shows one level object and hides the rest. lvls counts from zero while level numbers count from
// one, so levelSelected is the number before levelNo: saved level 5 shows lvls[4]. target_time
// later uses the same index, so it depends on this step having run.
void GamePlayPickDrop::show_level() {
    set_shown(levelsPick, true);
    if (engine::Object* m = map.get()) {
        if (auto* controller = m->get<engine::MinimapController>()) controller->set_enabled(false);
        m->set_active(false);
    }
    levelNo = runtime().store().get_int(keys::level_no);
    levelSelected = saved::previous(levelNo);
    // All levels are hidden first, so whichever ones the scene left active, at most the chosen one
    // is visible afterwards.
    for (const engine::ObjectRef& level : lvls) set_shown(level, false);
    // The saved number is read afresh above, so this check keeps a number with no level object
    // from indexing past lvls. Such a number is reported and no level is shown.
    if (levelSelected >= 0 && levelSelected < static_cast<std::int32_t>(lvls.size()))
        set_shown(lvls[static_cast<std::size_t>(levelSelected)], true);
    else
        faults_.field(*this, &GamePlayPickDrop::lvls, "has no level object for level " + std::to_string(levelNo));
    hide_level_specific_objects();
}

// The field names don't match the levels that use them: levels 1 and 11 hide level4hide, level 6
// hides level6hide, and levels 10 and 14 hide level10hide. Other levels hide nothing here.
void GamePlayPickDrop::hide_level_specific_objects() {
    switch (runtime().store().get_int(keys::level_no)) {
        case 1:
        case 11: set_shown(level4hide, false); break;
        case 6: set_shown(level6hide, false); break;
        case 10:
        case 14: set_shown(level10hide, false); break;
        default: break;
    }
}

// Activates the chosen bus and moves it to the start point. The bus is activated before the start
// point is checked, so a scene without one still has a bus to drive, standing where the scene put
// it.
void GamePlayPickDrop::BusPlacer() {
    engine::Object* start = find_with_tag(tags::start_point);
    startPoint = engine::ObjectRef(start);
    // Tested before the cast to size_t, which would turn -1 into a huge index and give a
    // misleading report.
    if (busNo < 0) {
        faults_.field(*this, &GamePlayPickDrop::busNo, std::to_string(busNo) + " names no bus");
        return;
    }
    engine::Object* bus = faults_.object_at(*this, &GamePlayPickDrop::buses, static_cast<std::size_t>(busNo));
    if (!bus) return;
    bus->set_active(true);
    if (!start) {
        faults_.scene(*this, "no active object tagged \"startPoint\"; the bus stays where it is");
        return;
    }
    bus->set_position(start->position());
    bus->set_rotation(start->local_rotation());
}

// Here a saved scheme that is neither the wheel nor tilt plays with the direction buttons.
void GamePlayPickDrop::GameControlCheck() {
    controls::choose(runtime(), controls::mode_of(controlSelected, engine::ControlSettings::kDirectionButtons));
}

void GamePlayPickDrop::on_frame() {
    // Free mode has no level clock; totalTime stays as it was and the timer texts are not touched.
    if (isFreeMode) return;
    if (!gameOver) totalTime += runtime().dt();
    // Still called once the game is over, because that is when the line changes from the elapsed
    // time to the level number.
    UpdateLevelTimer(totalTime);
}

// Runs every frame: the line is built only when its numbers change, and a
// text is written only when it shows something else.
void GamePlayPickDrop::UpdateLevelTimer(float totalSeconds) {
    TimerLine& line = timer_line_;
    if (gameOver) {
        // The level number is built on the first frame after the end, when line.over still holds
        // the previous frame's false, and again if levelNo changes.
        if (!line.built || !line.over || line.level != levelNo) {
            line.text = std::to_string(levelNo);
            line.level = levelNo;
        }
    } else {
        const clock::Elapsed parts = clock::elapsed_parts(totalSeconds);
        if (!line.built || line.over || !(line.parts == parts)) {
            line.text = clock::elapsed_text(parts);
            line.parts = parts;
        }
    }
    // Stored after both branches, since each compares it with the state the line was last built
    // in. Set any earlier, the switch from time to level number would go unnoticed.
    line.over = gameOver;
    line.built = true;
    // Both panels carry the same line. An empty reference is skipped, and the comparison avoids
    // writing a text that is already right.
    for (const auto* ref : {&LevelCompleteTimerText, &LevelFailedTimerText})
        if (engine::Text* t = ref->get(); t && t->text != line.text) t->text = line.text;
}

// A level ends once: after its fail or completion, later calls change nothing.
void GamePlayPickDrop::GameFailFunctionality() {
    // Free mode pays what its deliveries earned; a level pays nothing on a fail.
    LevelEnding ending;
    ending.reward = isFreeMode ? freeModeCoins : 0;
    ending.hide = {petrolBaranel, VDX_Buttons, timerImg, pauseBtn};
    ending.show = {levelFailPanel};
    ending.reward_text = rewardedMoneySlot1GameFail;
    ending.balance_text = rewardedMoneySlot2GameFail;
    // Level 0 stands for a free-mode run, which belongs to no numbered level.
    ending.level = isFreeMode ? 0 : levelNo;
    ending.reason = fail_reason();
    ending.result_panel = result_panel_of(levelFailPanel);
    // This method doesn't test gameOver itself; the flag goes to end_level along with the ending,
    // and the once-only rule rests on that call.
    end_level(runtime(), gameOver, ending);
}

// In free mode a completion is one delivery; the course goes on.
void GamePlayPickDrop::LevelCompleteFunctionality() {
    // Needed here because a free-mode delivery doesn't go through end_level: without it, a
    // delivery after the run had failed would still add coins and move the course on.
    if (gameOver) return;
    if (isFreeMode) {
        deliver();
        return;
    }
    LevelEnding ending;
    ending.reward = kLevelReward;
    // Empty on the last level, where there is nothing left to unlock.
    ending.unlock_key = next_unlock_key();
    ending.hide = {timerImg, pauseBtn};
    // The last level has no next one: its button leads home instead.
    if (runtime().store().get_int(keys::level_no) == kLastLevel) {
        ending.hide.push_back(NextBtnForLevelCompletePanel);
        ending.show.push_back(NewNextBtn);
    }
    ending.show.push_back(levelCompletePanel);
    ending.reward_text = rewardedMoneySlot1GameComplete;
    ending.balance_text = rewardedMoneySlot2GameComplete;
    ending.level = levelNo;
    // Carries the saved keys for this level's best time and stars, then the time driven and the
    // target to compare it with. totalTime is used as it stands, so it must not be reset before
    // this point.
    ending.run = RunRecord{keys::pickdrop_best_time(levelNo), keys::pickdrop_stars(levelNo), totalTime, target_time()};
    ending.result_panel = result_panel_of(levelCompletePanel);
    end_level(runtime(), gameOver, ending);
}

// The countdown and the fuel tank say when they ended the game; anything else was a fail object.
std::string GamePlayPickDrop::fail_reason() const {
    // The countdown is asked first, so time running out is the reason given even when another
    // cause applies as well.
    if (const auto* countdown = find_component<CounterDisplayManagerPickDrop>(); countdown && countdown->failad)
        return fail_reasons::time_up;
    const FreeMode* course = freeModeLevels ? freeModeLevels->get<FreeMode>() : nullptr;
    // The fuel level is read from the course itself, and only in free mode; a tank at exactly zero
    // counts as empty.
    if (isFreeMode && course && course->petroltank <= 0.0f) return fail_reasons::out_of_fuel;
    return fail_reasons::obstacle;
}

// Reads the target from the level object that show_level chose, so it is meaningful only after
// on_start. An index outside lvls, an empty reference and a level without a LevelTargetTime all
// end in the same report and a target of 0.
float GamePlayPickDrop::target_time() {
    engine::Object* level = levelSelected >= 0 && levelSelected < static_cast<std::int32_t>(lvls.size())
                                ? lvls[static_cast<std::size_t>(levelSelected)].get()
                                : nullptr;
    if (const auto* target = level ? level->get<LevelTargetTime>() : nullptr) return target->seconds;
    faults_.field(*this, &GamePlayPickDrop::lvls,
                  "level " + std::to_string(levelNo) + " has no LevelTargetTime; the run earns one star");
    return 0.0f;
}

// Adds the reward to the run's coins and moves the course on. Nothing is saved here: the coins are
// only shown, and are paid as the reward when the run fails. They are counted even if the course
// is missing, which is reported.
void GamePlayPickDrop::deliver() {
    freeModeCoins = saved::plus(freeModeCoins, kDeliveryReward);
    show_text(coinsText, std::to_string(freeModeCoins));
    FreeMode* course = freeModeLevels ? freeModeLevels->get<FreeMode>() : nullptr;
    if (course)
        course->GenerateNextPoint();
    else
        faults_.field(*this, &GamePlayPickDrop::freeModeLevels, "carries no FreeMode");
}

std::string GamePlayPickDrop::next_unlock_key() const {
    const std::int32_t level = runtime().store().get_int(keys::level_no);
    // Level 19 gives the key of level 20, while level 20 and any number below 1 give an empty key.
    return level >= 1 && level < kLastLevel ? keys::level_unlock(level + 1) : std::string();
}

// Unlocks the next level without ending the current one. An empty key is skipped, so on the last
// level this does nothing.
void GamePlayPickDrop::NextLevelUnlockerFunctionality() {
    if (const std::string key = next_unlock_key(); !key.empty()) progress::unlock(runtime().store(), key);
}

void GamePlayPickDrop::DisableVDXButtons() { set_shown(VDX_Buttons, false); }

void GamePlayPickDrop::EnableVDXButtons() { set_shown(VDX_Buttons, true); }

// Serves both stops of a level, and tells them apart by whether a pick-up point can still be
// found. While there is one, the call ends the boarding and opens the drop-off; once there is
// none, it ends the drop-off, opens the finish point and hides the passengers.
void GamePlayPickDrop::PassengerReached() {
    auto* flow = find_component<SingleLevelFunctionality>();
    if (!flow) {
        faults_.scene(*this, "PassengerReached needs a SingleLevelFunctionality in the scene");
        return;
    }
    if (engine::Object* pick = find_with_tag(tags::pickup_point)) {
        retire_marker(*pick);
        // The boarding is over: the player drives on to the drop-off stop.
        if (auto* stop = pick->get<PickUpPoint>()) stop->give_back_driving();
        // Switching the pick-up off is what sends the next call to the drop-off branch, since the
        // tag search then no longer finds it.
        pick->set_active(false);
        set_shown(flow->dropPoint, true);
        return;
    }
    if (engine::Object* drop = flow->dropPoint.get()) {
        retire_marker(*drop);
        if (auto* stop = drop->get<DropPoint>()) stop->give_back_driving();
        drop->set_active(false);
    }
    set_shown(flow->finishPoint, true);
    // The list is replaced, not extended, so it holds just the passengers found at this moment.
    // They are gathered before any is hidden, so hiding one can't affect the search.
    passengers.clear();
    for (engine::Object* p : find_all_with_tag(tags::passenger)) passengers.push_back(p->ref());
    for (const engine::ObjectRef& p : passengers) set_shown(p, false);
}

engine::RigidBody* GamePlayPickDrop::bus_body() {
    // A bus number outside the list gives nullptr without a report here; the report below is for a
    // listed bus that has no body.
    if (busNo < 0 || busNo >= static_cast<std::int32_t>(buses.size())) return nullptr;
    engine::RigidBody* body = refs::body_of(buses[static_cast<std::size_t>(busNo)]);
    if (!body)
        faults_.element_fault(*this, &GamePlayPickDrop::buses, static_cast<std::size_t>(busNo), "has no RigidBody");
    return body;
}

// Hides both the timer and the fuel gauge whatever the mode, since hiding the one not in use
// changes nothing. Resuming has to choose between them.
void GamePlayPickDrop::OnClickPauseBtn() {
    level::pause(runtime(), {pauseBtn, timerImg, petrolBaranel}, levelPausePanel, bus_body());
}

void GamePlayPickDrop::OnClickResumeBtn() {
    // The driving screen shows the level's timer, or free mode's fuel.
    level::resume(runtime(), {pauseBtn, isFreeMode ? petrolBaranel : timerImg}, levelPausePanel, bus_body());
}

// Reloads the current scene. The saved level isn't changed, so the new controller reads the same
// one again. The time scale is put back because the button can be pressed while the game is
// paused.
void GamePlayPickDrop::OnClickRestartBtn() {
    runtime().load_scene(scene().build_index());
    runtime().set_time_scale(1.0f);
}

void GamePlayPickDrop::OnClickNextLevelBtn() {
    engine::Store& store = runtime().store();
    // Saved before the reload, because the new scene's controller takes its level from the store:
    // with 7 saved, 8 is written and the reloaded scene shows lvls[7].
    store.set_int(keys::level_no, saved::next(store.get_int(keys::level_no)));
    runtime().load_scene(scene().build_index());
    runtime().set_time_scale(1.0f);
}

// Shared by the three home buttons below. It saves nothing, so free-mode coins earned so far are
// not paid when the player leaves this way.
void GamePlayPickDrop::leave_to_main_menu() {
    runtime().load_scene(scenes::main_menu_name);
    runtime().set_time_scale(1.0f);
}

void GamePlayPickDrop::OnClickNextLevelHomeBtn() { leave_to_main_menu(); }

void GamePlayPickDrop::NextBtnHome() { leave_to_main_menu(); }

void GamePlayPickDrop::OnClickHomeBtn() { leave_to_main_menu(); }

void GamePlayPickDrop::GamePlayMusicManager(std::int32_t status) {
    level::apply_music_status(audioGanerator.get(), status);
}

// Starts the music and swaps the two buttons so that the one offering the opposite action shows.
// Neither this nor OnClickMusicOff changes musicStatus or the store, so the choice lasts for this
// scene only.
void GamePlayPickDrop::OnClickMusicOn() {
    if (engine::AudioSource* music = audioGanerator.get()) music->play();
    set_shown(soundOnBtn, false);
    set_shown(soundOffBtn, true);
}

void GamePlayPickDrop::OnClickMusicOff() {
    if (engine::AudioSource* music = audioGanerator.get()) music->stop();
    set_shown(soundOffBtn, false);
    set_shown(soundOnBtn, true);
}

// The three scheme buttons hand their choice straight to controls::choose; controlSelected keeps
// what on_start read.
void GamePlayPickDrop::OnClickStearingWheel() { controls::choose(runtime(), engine::ControlSettings::kSteeringWheel); }

void GamePlayPickDrop::OnClickAccelometer() { controls::choose(runtime(), engine::ControlSettings::kTilt); }

void GamePlayPickDrop::OnClickDirectionButtons() {
    controls::choose(runtime(), engine::ControlSettings::kDirectionButtons);
}

void GamePlayPickDrop::OnClickSettingsPanelBtn() {
    set_shown(settingsPanel, true);
    // Opened from the pause panel, the settings take its place until closed.
    if (engine::Object* pause = levelPausePanel.get(); pause && pause->active_self()) {
        // Remembered so that closing the settings brings the pause panel back. Opened from
        // elsewhere, the flag stays false and closing shows only what lies beneath.
        settings_over_pause_ = true;
        set_shown(levelPausePanel, false);
    }
}

void GamePlayPickDrop::OnClickControlPanelExit() {
    set_shown(settingsPanel, false);
    if (settings_over_pause_) set_shown(levelPausePanel, true);
    // Cleared on each close, or settings opened later during play would bring up the pause panel
    // when closed.
    settings_over_pause_ = false;
}

void GamePlayPickDrop::OnClickMoreGames() {
    engine::Platform::of(runtime()).open_link(engine::developer_page_url(engine::Platform::of(runtime()).settings()));
}

// Publishes the fields and methods under the given strings, which repeat the members' own
// spelling, audioGanerator and OnClickStearingWheel included. Internal state such as the timer
// line and the settings flag is left out, as is the static _instance.
void GamePlayPickDrop::describe(engine::Describer<GamePlayPickDrop>& d) {
    using G = GamePlayPickDrop;
    d.field("freeModeLevels", &G::freeModeLevels);
    d.field("freeModerails", &G::freeModerails);
    d.field("NextBtnForLevelCompletePanel", &G::NextBtnForLevelCompletePanel);
    d.field("NewNextBtn", &G::NewNextBtn);
    d.field("levelsPick", &G::levelsPick);
    d.field("levelFailPanel", &G::levelFailPanel);
    d.field("levelPausePanel", &G::levelPausePanel);
    d.field("levelCompletePanel", &G::levelCompletePanel);
    d.field("settingsPanel", &G::settingsPanel);
    d.field("timer", &G::timer);
    d.field("soundOnBtn", &G::soundOnBtn);
    d.field("soundOffBtn", &G::soundOffBtn);
    d.field("timerImg", &G::timerImg);
    d.field("coinImg", &G::coinImg);
    d.field("pauseBtn", &G::pauseBtn);
    d.field("coinsText", &G::coinsText);
    d.field("passengers", &G::passengers);
    d.field("VDX_Buttons", &G::VDX_Buttons);
    d.field("buses", &G::buses);
    d.field("levelSelected", &G::levelSelected);
    d.field("busNo", &G::busNo);
    d.field("musicStatus", &G::musicStatus);
    d.field("levelNo", &G::levelNo);
    d.field("lvls", &G::lvls);
    d.field("startPoint", &G::startPoint);
    d.field("audioGanerator", &G::audioGanerator);
    d.field("controlSelected", &G::controlSelected);
    d.field("rewardedMoneySlot1GameFail", &G::rewardedMoneySlot1GameFail);
    d.field("rewardedMoneySlot2GameFail", &G::rewardedMoneySlot2GameFail);
    d.field("rewardedMoneySlot1GameComplete", &G::rewardedMoneySlot1GameComplete);
    d.field("rewardedMoneySlot2GameComplete", &G::rewardedMoneySlot2GameComplete);
    d.field("totalTime", &G::totalTime);
    d.field("LevelCompleteTimerText", &G::LevelCompleteTimerText);
    d.field("LevelFailedTimerText", &G::LevelFailedTimerText);
    d.field("level10hide", &G::level10hide);
    d.field("level4hide", &G::level4hide);
    d.field("level6hide", &G::level6hide);
    d.field("gameOver", &G::gameOver);
    d.field("isFreeMode", &G::isFreeMode);
    d.field("map", &G::map);
    d.field("refillBar", &G::refillBar);
    d.field("freeModeCoins", &G::freeModeCoins);
    d.field("petrolBaranel", &G::petrolBaranel);
    d.field("additionalLevels", &G::additionalLevels);

    d.method("GameFailFunctionality", &G::GameFailFunctionality);
    d.method("LevelCompleteFunctionality", &G::LevelCompleteFunctionality);
    d.method("NextLevelUnlockerFunctionality", &G::NextLevelUnlockerFunctionality);
    d.method("DisableVDXButtons", &G::DisableVDXButtons);
    d.method("EnableVDXButtons", &G::EnableVDXButtons);
    d.method("PassengerReached", &G::PassengerReached);
    d.method("BusPlacer", &G::BusPlacer);
    d.method("GameControlCheck", &G::GameControlCheck);
    d.method("GamePlayMusicManager", &G::GamePlayMusicManager);
    d.method("UpdateLevelTimer", &G::UpdateLevelTimer);
    d.method("OnClickPauseBtn", &G::OnClickPauseBtn);
    d.method("OnClickResumeBtn", &G::OnClickResumeBtn);
    d.method("OnClickRestartBtn", &G::OnClickRestartBtn);
    d.method("OnClickNextLevelBtn", &G::OnClickNextLevelBtn);
    d.method("OnClickNextLevelHomeBtn", &G::OnClickNextLevelHomeBtn);
    d.method("NextBtnHome", &G::NextBtnHome);
    d.method("OnClickHomeBtn", &G::OnClickHomeBtn);
    d.method("OnClickMusicOn", &G::OnClickMusicOn);
    d.method("OnClickMusicOff", &G::OnClickMusicOff);
    d.method("OnClickStearingWheel", &G::OnClickStearingWheel);
    d.method("OnClickAccelometer", &G::OnClickAccelometer);
    d.method("OnClickDirectionButtons", &G::OnClickDirectionButtons);
    d.method("OnClickSettingsPanelBtn", &G::OnClickSettingsPanelBtn);
    d.method("OnClickControlPanelExit", &G::OnClickControlPanelExit);
    d.method("OnClickMoreGames", &G::OnClickMoreGames);
}

}  // namespace game
