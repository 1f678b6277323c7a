#pragma once
// Services of the device: opening a web address in the browser, quitting,
// vibration. Headless runs (tests, scenarios, until a window exists) write
// what they would do to the developer log instead.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/PlatformSettings.h"

namespace engine {

enum class LinkResult { opened, logged, rejected, failed };

class Platform {
public:
    // True until the window exists; the windowed start-up sets it false.
    static bool headless();
    static void set_headless(bool headless);

    // The link settings in use; placeholders until load_settings succeeds.
    static const PlatformSettings& settings();
    static void set_settings(const PlatformSettings& settings);
    // Reads a settings file over the current settings; problems are logged
    // and the affected settings keep their values. False on any problem.
    static bool load_settings(const std::string& path);

    // Checks the address, then hands it to the opener program as one
    // argument (no shell). Headless: logs "PLATFORM: open link <url>".
    static LinkResult open_link(const std::string& url);
    // Opener programs that are still running; finished ones are collected.
    static std::size_t running_openers();
    // Blocks until every opener started so far has finished.
    static void wait_for_openers();

    // Asks the current runtime to stop after this frame.
    static void request_quit();

    // One short vibration. Headless: logs "PLATFORM: vibrate"; otherwise the
    // rumble hook, which the input backend installs.
    static void vibrate();
    static void set_vibrate_hook(std::function<void()> hook);
};

// Starts argv[0] (looked up in PATH) with these arguments, stdin from
// /dev/null and no other inherited descriptors. False with the reason when
// it cannot be started.
bool spawn_program(const std::vector<std::string>& argv, int& pid, std::string& error);

}  // namespace engine
