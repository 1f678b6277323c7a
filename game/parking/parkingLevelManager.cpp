/*
 * Reads the saved level number at the start, hides every object set in the list, then shows the
 * one in that level's slot, if it has one.
 */
#include "game/parking/parkingLevelManager.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneRefs.h"

namespace game {

namespace {

// The slot of a level's set, or -1 for a level that has none.
int slot_of(std::int32_t level) {
    if (level >= 1 && level <= 12) return level - 1;
    // Level 14 gives slot 12 and level 15 slot 13, straight after level 12's slot 11.
    if (level == 14 || level == 15) return level - 2;
    return -1;
}

}  // namespace

void parkingLevelManager::on_start() {
    levelNo = runtime().store().get_int(keys::level_no);
    // Has to run before the chosen set is shown, since it hides that one too.
    LevelDeactivator();
    if (const int slot = slot_of(levelNo); slot >= 0)
        faults_.show_element(*this, &parkingLevelManager::lvls, static_cast<std::size_t>(slot), true);
}

void parkingLevelManager::LevelDeactivator() {
    for (const engine::ObjectRef& set : lvls) refs::set_shown(set, false);
}

void parkingLevelManager::describe(engine::Describer<parkingLevelManager>& d) {
    d.field("levelNo", &parkingLevelManager::levelNo);
    d.field("lvls", &parkingLevelManager::lvls);
    d.method("LevelDeactivator", &parkingLevelManager::LevelDeactivator);
}

}  // namespace game
