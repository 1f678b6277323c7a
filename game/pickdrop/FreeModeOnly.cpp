/*
 * Mode 1 is free mode: on creation the listed objects are switched on in that mode and off in any
 * other, skipping empty references.
 */
#include "game/pickdrop/FreeModeOnly.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/state/SavedKeys.h"

namespace game {

void FreeModeOnly::on_created() {
    const bool free = runtime().store().get_int(keys::mode) == 1;
    for (const engine::ObjectRef& ref : shown)
        if (engine::Object* o = ref.get()) o->set_active(free);
}

void FreeModeOnly::describe(engine::Describer<FreeModeOnly>& d) { d.field("shown", &FreeModeOnly::shown); }

}  // namespace game
