#pragma once
// The executable after its command line is read: start-up, then a scenario
// or the headless loop. Returns the exit code.
#include <functional>
#include <ostream>

#include "app/Options.h"
#include "app/ScenarioRunner.h"
#include "app/ScreenshotCommand.h"

namespace engine {
class Registry;
}

namespace app {

// What a windowed run returns when no window can be opened.
inline constexpr int kNoWindowExit = 3;
// Runs the game in a window; only the windowed executable links one.
using WindowRunner = std::function<int(Session& session, const Options& options)>;

// Without --headless and with a window runner, the game opens a window; if
// there is no display it says so and the autopilot plays level 1 headless.
// Scenario screenshots are drawn by `screenshots` (only the windowed
// executable links one; without it the command fails with a reason).
int run_app(const Options& options, std::ostream& out, std::ostream& err, const WindowRunner& windowed = {},
            const ScreenshotTaker& screenshots = {});

// The scenario commands of the executable: the standard ones and those of
// the modules that add their own.
ScenarioCommands scenario_commands(const ScreenshotTaker& screenshots = {});
// Every component type of the engine and the game, into a runtime's
// registry (each session does it for its runtime).
void register_all_components(engine::Registry& registry);

// Reads a whole scenario file; false with a one-line reason.
bool read_scenario_file(const std::string& path, std::string& text, std::string& error);

}  // namespace app
