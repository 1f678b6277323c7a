/*
 * Carries a level from the bus's entry to the saved progress. The trigger starts a routine that
 * holds the bus, waits, completes the level through the controller, and moves the saved level on
 * only if the completion was accepted. Once waiting_ is set it stays set, so later entries start
 * nothing.
 */
#include "game/parking/FinishPointParking.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/parking/GamePlayParking.h"
#include "game/state/FinishWait.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneRefs.h"
#include "game/state/Tags.h"
#include "game/state/SavedNumbers.h"

namespace game {

// Replaces whatever the scene put in Bus with the object tagged as the player.
void FinishPointParking::on_start() { Bus = engine::ObjectRef(find_with_tag(tags::player)); }

void FinishPointParking::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::player) || waiting_) return;
    const auto* controller = find_component<GamePlayParking>();
    // A missing controller does not turn the entry away; the routine reports it after the wait.
    if (controller && controller->decided()) return;
    start_routine(WaitForParking());
    engine::Log::info("In On Trigger Enter");
}

engine::Routine FinishPointParking::WaitForParking() {
    waiting_ = true;
    // A failed hold is reported but does not end the routine: the wait and the completion still
    // follow.
    if (!finish::hold(Bus, counterDisplayManager, parkingProgress))
        faults_.scene(*this, "the bus tagged \"Player\" with a RigidBody was not found");
    co_await engine::wait_seconds(finish::kWaitSeconds);

    // Looked up after the wait, so no controller pointer is carried across the suspension.
    auto* controller = find_component<GamePlayParking>();
    if (!controller) {
        faults_.scene(*this, "no GamePlayParking in the scene");
        co_return;
    }
    // A level decided meanwhile (an obstacle, the clock) is not completed over it.
    if (controller->decided()) co_return;
    controller->LevelCompleteFunctionality();
    // Asked after the call because the controller can turn a completion down; the saved level must
    // not move on then.
    if (controller->completed()) advance_saved_level();
}

// The last level stays the saved one, and its panel offers no next level.
void FinishPointParking::advance_saved_level() {
    engine::Store& store = runtime().store();
    if (store.get_int(keys::level_no) == kLastLevel - 1) store.set_int(keys::level_no, kLastLevel);
    if (store.get_int(keys::level_no) == kLastLevel)
        refs::set_shown(NextLevelBtnForGameComplete, false);
    else
        store.set_int(keys::level_no, saved::next(store.get_int(keys::level_no)));
}

void FinishPointParking::describe(engine::Describer<FinishPointParking>& d) {
    using F = FinishPointParking;
    d.field("Bus", &F::Bus);
    d.field("parkingProgress", &F::parkingProgress);
    d.field("counterDisplayManager", &F::counterDisplayManager);
    d.field("NextLevelBtnForGameComplete", &F::NextLevelBtnForGameComplete);
    d.method("WaitForParking", &F::WaitForParking);
}

}  // namespace game
