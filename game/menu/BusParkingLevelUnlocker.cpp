#include "game/menu/BusParkingLevelUnlocker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/menu/mainmenu.h"
#include "game/state/SavedKeys.h"

namespace game {

void BusParkingLevelUnlocker::on_start() {
    if (const mainmenu* menu = find_component<mainmenu>())
        levelUnlocked = menu->levelUnLockedParking;
    else
        faults_.scene(*this, "the scene has no mainmenu");
}

void BusParkingLevelUnlocker::on_frame() {
    const engine::Store& store = runtime().store();
    // The menu lists the levels that have buttons: completing the last one
    // writes the key of a level past the list, which has no lock to hide.
    const int last = std::min(kLastLevel, static_cast<int>(lvlLocks.size()) + 1);
    for (int n = 2; n <= last; ++n)
        if (store.get_int(keys::timed_parking_unlock(n)) == 1)
            faults_.show_element(*this, &BusParkingLevelUnlocker::lvlLocks, static_cast<std::size_t>(n - 2), false);
}

void BusParkingLevelUnlocker::describe(engine::Describer<BusParkingLevelUnlocker>& d) {
    d.field("lvlLocks", &BusParkingLevelUnlocker::lvlLocks);
    d.field("levelUnlocked", &BusParkingLevelUnlocker::levelUnlocked);
}

}  // namespace game
