/*
 * Reads the saved level index once at start, disables the whole button list, then enables the
 * unlocked front part of it.
 */
#include "game/menu/LevelSelectionScript.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void LevelSelectionScript::on_start() {
    levelUnlocked = runtime().store().get_int(keys::unlocked_level);
    for (std::size_t i = 0; i < levelBtns.size(); ++i) set_usable(i, false);
    // Cast to size_t, a negative value would become huge and open the whole list.
    if (levelUnlocked < 0) return;
    // The bound is inclusive: a saved 2 opens buttons 0, 1 and 2.
    for (std::size_t i = 0; i < levelBtns.size() && i <= static_cast<std::size_t>(levelUnlocked); ++i)
        set_usable(i, true);
}

void LevelSelectionScript::set_usable(std::size_t i, bool usable) {
    if (engine::Button* button = levelBtns[i].get())
        button->interactable = usable;
    else
        faults_.element_fault(*this, &LevelSelectionScript::levelBtns, i, "is not set");
}

void LevelSelectionScript::describe(engine::Describer<LevelSelectionScript>& d) {
    d.field("levelBtns", &LevelSelectionScript::levelBtns);
    d.field("levelUnlocked", &LevelSelectionScript::levelUnlocked);
}

}  // namespace game
