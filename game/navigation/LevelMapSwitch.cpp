/*
 * Switches its own object off as it is created when the saved mode is 1; any other value leaves
 * the object as it is.
 */
#include "game/navigation/LevelMapSwitch.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void LevelMapSwitch::on_created() {
    if (runtime().store().get_int(keys::mode) == 1) object().set_active(false);
}

}  // namespace game
