/*
 * Turns one saved ownership key into isLocked, at start and again every frame, so a purchase
 * written to the store is picked up at the next update without any call to this component.
 */
#include "game/menu/BusStatus.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void BusStatus::on_start() { check_ownership(); }

void BusStatus::on_frame() { check_ownership(); }

void BusStatus::check_ownership() {
    if (isFirstOne) {
        isLocked = false;
        return;
    }
    // A negative index names no ownership key; such a bus stays locked.
    if (busIndex < 0) {
        faults_.field(*this, &BusStatus::busIndex, std::to_string(busIndex) + " names no bus");
        isLocked = true;
        return;
    }
    // A value of 0 means not owned; anything else, 1 or -1 alike, unlocks the bus.
    isLocked = runtime().store().get_int(keys::bus_owned(busIndex)) == 0;
}

void BusStatus::describe(engine::Describer<BusStatus>& d) {
    d.field("isLocked", &BusStatus::isLocked);
    d.field("isFirstOne", &BusStatus::isFirstOne);
    d.field("busPrice", &BusStatus::busPrice);
    d.field("busIndex", &BusStatus::busIndex);
}

}  // namespace game
