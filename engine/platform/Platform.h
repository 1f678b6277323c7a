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

class Runtime;

// One for each runtime (see of).
class Platform {
public:
    static Platform& of(Runtime& runtime);

    // True until the window exists; the windowed start-up sets it false.
    bool headless() const { return headless_; }
    void set_headless(bool headless) { headless_ = headless; }

    // The link settings in use; placeholders until load_settings succeeds.
    const PlatformSettings& settings() const { return settings_; }
    void set_settings(const PlatformSettings& settings) { settings_ = settings; }
    // Reads a settings file over the current settings; problems are logged
    // and the affected settings keep their values. False on any problem.
    bool load_settings(const std::string& path);

    // Checks the address, then hands it to the opener program as one
    // argument (no shell). Headless: logs "PLATFORM: open link <url>".
    LinkResult open_link(const std::string& url);
    // Opener programs that are still running; finished ones are collected.
    std::size_t running_openers();
    // Blocks until every opener started so far has finished.
    void wait_for_openers();

    // Asks the runtime to stop after this frame.
    void request_quit();

    // One short vibration. Headless: logs "PLATFORM: vibrate"; otherwise the
    // rumble hook, which the input backend installs.
    void vibrate();
    void set_vibrate_hook(std::function<void()> hook) { vibrate_hook_ = std::move(hook); }

private:
    void collect_openers(bool block);

    Runtime* runtime_ = nullptr;
    bool headless_ = true;
    PlatformSettings settings_;
    std::vector<int> openers_;
    std::function<void()> vibrate_hook_;
};

// Starts argv[0] (looked up in PATH) with these arguments, stdin from
// /dev/null and no other inherited descriptors. False with the reason when
// it cannot be started.
bool spawn_program(const std::vector<std::string>& argv, int& pid, std::string& error);

}  // namespace engine
