#pragma once
// The scenario command that hands the bus to the QA autopilot: autopilot on|off.
#include "app/ScenarioRunner.h"

namespace app {

void add_autopilot_commands(ScenarioCommands& commands);

}  // namespace app
