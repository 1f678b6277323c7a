#include "game/scenery/rot.h"

#include "engine/core/Runtime.h"
#include "game/scenery/Spin.h"

namespace game {

void rot::on_frame() { spin_local(object(), {0.0f, 0.0f, 1.0f}, 40.0f * runtime().dt()); }

void rot::describe(engine::Describer<rot>&) {}

}  // namespace game
