#pragma once
// The groups of commands that make up ScenarioCommands::standard().
#include "app/ScenarioRunner.h"

namespace app {

// store-clear, store-set, expect-store.
void add_store_commands(ScenarioCommands& commands);
// boot, load, frames, seconds, dt, and the expectations on the scene, the
// clock, the developer log and the probes.
void add_run_commands(ScenarioCommands& commands);
// call, set-field, expect-field, expect-active(-self), expect-text, tap,
// press, release, slide.
void add_target_commands(ScenarioCommands& commands);

}  // namespace app
