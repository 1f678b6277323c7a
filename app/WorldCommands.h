#pragma once
// Scenario commands for driving and input: drive, teleport, expect-near,
// expect-speed, touch-move, touch-end, key.
#include "app/ScenarioRunner.h"

namespace app {

void add_world_commands(ScenarioCommands& commands);

}  // namespace app
