/*
 * Removes and counts the passengers that enter, and tells the level controller when the count
 * reaches two.
 */
#include "game/passengers/BusEntryPoint.h"

#include "engine/core/Runtime.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/Tags.h"

namespace game {

void BusEntryPoint::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::passenger)) return;
    destroy(&other);
    count += 1;
    // Equality, so a third passenger is still removed and counted but does not advance the level
    // again.
    if (count != 2) return;
    if (auto* controller = find_component<GamePlayPickDrop>())
        controller->PassengerReached();
    else
        faults_.scene(*this, "no GamePlayPickDrop in the scene");
}

void BusEntryPoint::describe(engine::Describer<BusEntryPoint>& d) { d.field("count", &BusEntryPoint::count); }

}  // namespace game
