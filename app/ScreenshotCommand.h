#pragma once
// The scenario command "screenshot FILE [WxH]": a picture of the scene as it
// stands. Drawing needs OpenGL, which only the windowed executable links, so
// it hands in the function that draws.
#include <functional>
#include <string>

#include "app/ScenarioRunner.h"

namespace engine {
class Runtime;
}

namespace app {

using ScreenshotTaker =
    std::function<bool(engine::Runtime& runtime, const std::string& path, int width, int height, std::string& error)>;

// Without a taker the command fails with a reason, never silently.
void add_screenshot_command(ScenarioCommands& commands, ScreenshotTaker taker);

}  // namespace app
