/*
 * Polls the unlock key of each level from 2 up and sets its lock and label to match, so an unlock
 * saved while the list is open shows without a reload.
 */
#include "game/menu/ParkingLevelUnlocker.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void ParkingLevelUnlocker::on_frame() {
    const engine::Store& store = runtime().store();
    for (int n = 2; n <= kLastLevel; ++n) {
        // The two lists are offset by one: level 5 uses lock 3 and label 4.
        const std::size_t lock = static_cast<std::size_t>(n - 2);
        const std::size_t label = static_cast<std::size_t>(n - 1);
        if (store.get_int(keys::parking_level_unlock(n)) == 1) {
            faults_.show_element(*this, &ParkingLevelUnlocker::lvlLocks, lock, false);
            faults_.show_element(*this, &ParkingLevelUnlocker::lvltext, label, true);
        } else {
            // The lock is left as it is here, so this code hides locks but never shows one again.
            faults_.show_element(*this, &ParkingLevelUnlocker::lvltext, label, false);
        }
    }
}

void ParkingLevelUnlocker::describe(engine::Describer<ParkingLevelUnlocker>& d) {
    d.field("lvlLocks", &ParkingLevelUnlocker::lvlLocks);
    d.field("lvltext", &ParkingLevelUnlocker::lvltext);
    d.field("levelUnlocked", &ParkingLevelUnlocker::levelUnlocked);
}

}  // namespace game
