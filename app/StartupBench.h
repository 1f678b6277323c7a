#pragma once
// --bench-startup: the time from launch to the first main-menu frame on the
// screen whose buttons take a click, less the designed delays of the scenes
// before it (the boot splash), which are measured as the game time spent in
// them. The game runs as a player starts it: real frame times, the splash's
// own wait, sound and all.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {
struct WindowOptions;
}

namespace app {

// Seconds from the process's start (as the kernel records it, in clock
// ticks of 10 ms on most systems, so up to one tick too long) to the call;
// nothing when /proc/self/stat cannot be read.
std::optional<double> seconds_since_process_start();
// The process start time out of the text of /proc/<pid>/stat: field 22, in
// clock ticks since boot; nothing for text that is not such a line.
std::optional<std::uint64_t> start_ticks_of_stat(const std::string& stat);

class StartupBench : public engine::System {
public:
    using Clock = std::chrono::steady_clock;

    // `main_start` is taken first thing in main, `before_main` is how long
    // the process ran before it. Starts timing the window's opening.
    StartupBench(Clock::time_point main_start, std::optional<double> before_main);
    ~StartupBench() override;
    StartupBench(const StartupBench&) = delete;
    StartupBench& operator=(const StartupBench&) = delete;

    // Adds its hooks to the window's; the loop ends once the menu takes
    // clicks, or after kGiveUpSeconds without it.
    void attach(engine::WindowOptions& window, engine::Runtime& runtime);
    static constexpr double kGiveUpSeconds = 30.0;

    void render(engine::Runtime& runtime) override;
    void scene_changed(engine::Runtime& runtime) override;

    bool finished() const { return menu_ready_.has_value(); }
    // The result line, or why there is none.
    std::string report() const;

private:
    void opened();
    bool frame_begins(engine::Runtime& runtime);
    bool presented(engine::Runtime& runtime);
    double since_main(Clock::time_point t) const;

    Clock::time_point main_start_;
    std::optional<double> before_main_;
    Clock::time_point app_ready_;
    engine::Runtime* runtime_ = nullptr;
    bool added_ = false;
    std::optional<Clock::time_point> window_open_, first_frame_, last_render_, menu_live_, menu_ready_;
    // The process's processor time (every thread, from its start) at the
    // same moments, in seconds: a figure the host's other work barely moves.
    double cpu_ready_ = 0.0, cpu_window_open_ = 0.0, cpu_first_frame_ = 0.0, cpu_last_render_ = 0.0,
           cpu_menu_ready_ = 0.0;
    // The render point of the frame that followed the menu's arrival.
    std::optional<Clock::time_point> menu_rendered_, menu_frame_start_;
    Clock::time_point frame_start_;
    double delay_ = 0.0;  // game time spent before the menu
    std::string button_;  // the button found under a click
    bool gave_up_ = false;
};

}  // namespace app
