/*
 * Turns its object by rate times frame time, singly or batched: 0.02 s gives 0.2 degrees.
 */
#include "game/scenery/roa.h"

#include "engine/core/Runtime.h"
#include "game/scenery/Spin.h"

namespace game {

void roa::on_frame() { spin_local(object(), kAxis, kDegreesPerSecond * runtime().dt()); }

engine::BatchHook roa::frame_batch() const { return &run_spinners<roa>; }

void roa::describe(engine::Describer<roa>&) {}

}  // namespace game
