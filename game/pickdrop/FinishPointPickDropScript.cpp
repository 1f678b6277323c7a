/*
 * Entering the trigger with the player tag starts a routine that holds the bus, waits, and then
 * asks the scene's GamePlayPickDrop to complete the level. The bus is looked up by tag once, at
 * start, and that reference is the one held later.
 */
#include "game/pickdrop/FinishPointPickDropScript.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/FinishWait.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneRefs.h"
#include "game/state/Tags.h"

namespace game {

namespace {
constexpr std::int32_t kLevelWithoutNextButton = 10;
}  // namespace

void FinishPointPickDropScript::on_start() { Bus = engine::ObjectRef(find_with_tag(tags::player)); }

void FinishPointPickDropScript::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::player)) return;
    start_routine(WaitForParking());
    engine::Log::info("In On Trigger Enter");
}

engine::Routine FinishPointPickDropScript::WaitForParking() {
    // A failed hold is only reported: the wait and the completion still follow, so the level can
    // end without a body to stop.
    if (!finish::hold(Bus, counterDisplayManager, parkingProgress))
        faults_.scene(*this, "the bus tagged \"Player\" with a RigidBody was not found");
    co_await engine::wait_seconds(finish::kWaitSeconds);

    // The controller is looked up after the wait, so no pointer to it is kept across the
    // suspension.
    if (auto* controller = find_component<GamePlayPickDrop>())
        controller->LevelCompleteFunctionality();
    else
        faults_.scene(*this, "no GamePlayPickDrop in the scene");
    if (runtime().store().get_int(keys::level_no) == kLevelWithoutNextButton)
        refs::set_shown(NextBtnForLevelCompletePanel, false);
}

void FinishPointPickDropScript::describe(engine::Describer<FinishPointPickDropScript>& d) {
    using F = FinishPointPickDropScript;
    d.field("Bus", &F::Bus);
    d.field("parkingProgress", &F::parkingProgress);
    d.field("counterDisplayManager", &F::counterDisplayManager);
    d.field("NextBtnForLevelCompletePanel", &F::NextBtnForLevelCompletePanel);
    d.method("WaitForParking", &F::WaitForParking);
}

}  // namespace game
