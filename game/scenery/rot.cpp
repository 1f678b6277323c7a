/*
 * Turns its object by rate times frame time, singly or batched: 0.02 s gives 0.8 degrees.
 */
#include "game/scenery/rot.h"

#include "engine/core/Runtime.h"
#include "game/scenery/Spin.h"

namespace game {

void rot::on_frame() { spin_local(object(), kAxis, kDegreesPerSecond * runtime().dt()); }

engine::BatchHook rot::frame_batch() const { return &run_spinners<rot>; }

void rot::describe(engine::Describer<rot>&) {}

}  // namespace game
