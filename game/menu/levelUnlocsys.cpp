/*
 * Walks the lock fields through a table of member pointers and hides those whose saved key
 * matches; it never shows a lock again.
 */
#include "game/menu/levelUnlocsys.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void levelUnlocsys::on_frame() {
    const engine::Store& store = runtime().store();
    using L = levelUnlocsys;
    // The order counts: n starts at 2 and rises by one per entry, so a swapped entry would follow
    // another level's key.
    engine::ObjectRef L::*const locks[] = {&L::Lock2, &L::Lock3, &L::Lock4, &L::Lock5, &L::Lock6, &L::Lock7};
    int n = 2;
    for (engine::ObjectRef L::*lock : locks) {
        // Level 5 needs a saved 5; a 1 leaves its lock alone.
        if (store.get_int(keys::unlock_level(n)) == n) faults_.show(*this, lock, false);
        ++n;
    }
}

void levelUnlocsys::describe(engine::Describer<levelUnlocsys>& d) {
    d.field("Lock2", &levelUnlocsys::Lock2);
    d.field("Lock3", &levelUnlocsys::Lock3);
    d.field("Lock4", &levelUnlocsys::Lock4);
    d.field("Lock5", &levelUnlocsys::Lock5);
    d.field("Lock6", &levelUnlocsys::Lock6);
    d.field("Lock7", &levelUnlocsys::Lock7);
}

}  // namespace game
