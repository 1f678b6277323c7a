#pragma once
// The executable after its command line is read: start-up, then a scenario
// or the headless loop. Returns the exit code.
#include <ostream>

#include "app/Options.h"
#include "app/ScenarioRunner.h"

namespace app {

int run_app(const Options& options, std::ostream& out, std::ostream& err);

// The scenario commands of the executable: the standard ones and those of
// the modules that add their own.
ScenarioCommands scenario_commands();
// Every component type of the engine and the game, once per process.
void register_all_components();

// Reads a whole scenario file; false with a one-line reason.
bool read_scenario_file(const std::string& path, std::string& text, std::string& error);

}  // namespace app
