#include "game/scenery/roa.h"

#include "engine/core/Runtime.h"
#include "game/scenery/Spin.h"

namespace game {

void roa::on_frame() { spin_local(object(), {0.0f, 1.0f, 0.0f}, 10.0f * runtime().dt()); }

void roa::describe(engine::Describer<roa>&) {}

}  // namespace game
