/*
 * Polls the unlock key of each level from 2 up and switches its lock and label, both found at the
 * same index: level 5 uses element 3 of each list.
 */
#include "game/menu/PickDropLevelUnlocker.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void PickDropLevelUnlocker::on_frame() {
    const engine::Store& store = runtime().store();
    for (int n = 2; n <= kLastLevel; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 2);
        // Just the value 1 counts as unlocked; any other value hides the label and leaves the lock
        // as it is.
        if (store.get_int(keys::level_unlock(n)) == 1) {
            faults_.show_element(*this, &PickDropLevelUnlocker::lvlLocks, i, false);
            faults_.show_element(*this, &PickDropLevelUnlocker::lvltext, i, true);
        } else {
            faults_.show_element(*this, &PickDropLevelUnlocker::lvltext, i, false);
        }
    }
}

void PickDropLevelUnlocker::describe(engine::Describer<PickDropLevelUnlocker>& d) {
    d.field("lvlLocks", &PickDropLevelUnlocker::lvlLocks);
    d.field("lvltext", &PickDropLevelUnlocker::lvltext);
    d.field("levelUnlocked", &PickDropLevelUnlocker::levelUnlocked);
}

}  // namespace game
