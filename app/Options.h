#pragma once
// The command line of the busgame executable.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autopilot = false;   // the QA autopilot drives the pick-and-drop levels
    std::string scenario;     // scenario file, or empty
    double dt = 1.0 / 60.0;   // frame length of headless runs
    std::string save_dir;     // empty: engine::default_save_dir()
    std::string start_scene;  // NAME or INDEX; empty: build index 0
    std::optional<std::uint64_t> frames;
    // Windowed runs.
    std::string screenshot;  // write a PNG of the last of `frames` (default 60) frames, then exit
    int window_width = 1280;
    int window_height = 720;
    bool fullscreen = false;
    int multisample = -1;  // edge smoothing of the world: samples per pixel, 0 none, -1 the renderer's choice
    int bench_frames = 0;        // render this many frames and print the frame times
    bool bench_startup = false;  // time the launch to an interactive main menu, then exit
    // Random player input, headless, with the game's promises checked after each event.
    std::optional<std::uint64_t> monkey;  // number of events
    std::optional<std::uint64_t> seed;    // of the monkey's choices; none: a fresh one, printed
    std::string argv0;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one line, empty when the command line is good
    bool ok() const { return error.empty(); }
};

ParsedOptions parse_options(int argc, const char* const* argv);
std::string usage_text();
// "busgame " and the version.
std::string version_text();

}  // namespace app
