/*
 * Turns the argument list into an Options value or a single error line. parse_options looks each
 * argument up first among the plain flags, then among the options that take a value, whose setters
 * check the range and store the result. Parsing stops at the first bad argument. Rules about
 * combinations are checked only after the whole list is read, so the order in which options are
 * given does not matter to them.
 */
#include "app/Options.h"

#include <functional>
#include <map>

#include "app/CommandArgs.h"
#include "app/ScenarioSyntax.h"

namespace app {

namespace {

using Setter = std::function<bool(Options&, const std::string& value, std::string& error)>;

bool set_dt(Options& o, const std::string& value, std::string& error) {
    // Parsing writes straight into o.dt, so a number out of range may stay there; the options
    // count only when the error is empty. NaN fails both comparisons and is refused, while 0 is
    // accepted.
    if (parse_number(value, o.dt) && o.dt >= 0.0 && o.dt <= kMaxSeconds) return true;
    error = "--dt: '" + value + "' is not a frame length from 0 to " + std::to_string(static_cast<int>(kMaxSeconds)) +
            " seconds";
    return false;
}

bool set_frames(Options& o, const std::string& value, std::string& error) {
    std::uint64_t n = 0;
    if (!parse_count(value, UINT64_MAX, n)) {
        error = "--frames: '" + value + "' is not a whole number of frames";
        return false;
    }
    // Zero is stored too, and since the field is optional, "--frames 0" still counts as given in
    // the combination rules.
    o.frames = n;
    return true;
}

bool set_window(Options& o, const std::string& value, std::string& error) {
    const std::size_t x = value.find('x');
    std::uint64_t w = 0, h = 0;
    // The test for a missing "x" must come first. Without it, npos + 1 would wrap to 0 and "800"
    // would be read as both width and height, giving 800x800. Both halves are checked before
    // either field is set, so a bad height leaves the default size whole.
    if (x != std::string::npos && parse_count(value.substr(0, x), 16384, w) &&
        parse_count(value.substr(x + 1), 16384, h) && w >= 160 && h >= 120) {
        o.window_width = static_cast<int>(w);
        o.window_height = static_cast<int>(h);
        return true;
    }
    error = "--window: '" + value + "' is not a size like 1280x720 (160x120 to 16384x16384)";
    return false;
}

bool set_bench_frames(Options& o, const std::string& value, std::string& error) {
    std::uint64_t n = 0;
    // Zero is refused because a bench_frames of 0 means that no benchmark was asked for. The upper
    // limit also keeps the cast to int lossless.
    if (parse_count(value, 1000000, n) && n > 0) {
        o.bench_frames = static_cast<int>(n);
        return true;
    }
    error = "--bench-frames: '" + value + "' is not a number of frames from 1 to 1000000";
    return false;
}

bool set_multisample(Options& o, const std::string& value, std::string& error) {
    std::uint64_t n = 0;
    // Zero is a real choice here, no smoothing, and differs from the default of -1, which leaves
    // the choice to the renderer.
    if (parse_count(value, 16, n)) {
        o.multisample = static_cast<int>(n);
        return true;
    }
    error = "--msaa: '" + value + "' is not a number of samples from 0 (none) to 16";
    return false;
}

bool set_monkey(Options& o, const std::string& value, std::string& error) {
    std::uint64_t n = 0;
    if (parse_count(value, 100000000, n) && n > 0) {
        o.monkey = n;
        return true;
    }
    error = "--monkey: '" + value + "' is not a number of events from 1 to 100000000";
    return false;
}

bool set_seed(Options& o, const std::string& value, std::string& error) {
    std::uint64_t n = 0;
    // The full 64-bit range is allowed, 0 included; the optional field tells a seed of 0 from no
    // seed.
    if (parse_count(value, UINT64_MAX, n)) {
        o.seed = n;
        return true;
    }
    error = "--seed: '" + value + "' is not a whole number";
    return false;
}

// Makes a setter for one text field from a pointer to that member. The setter keeps only the
// name's pointer, so the name must outlive it, as the string literals in the table do. An empty
// value is refused because an empty field already means that the option was not given.
Setter text(std::string Options::*member, const char* name) {
    return [member, name](Options& o, const std::string& value, std::string& error) {
        if (value.empty()) {
            error = std::string(name) + ": the value is empty";
            return false;
        }
        o.*member = value;
        return true;
    };
}

// Built on the first call and shared afterwards, so the iterators that parse_options compares come
// from the same map. A new option with a value needs an entry here, a field in Options and a line
// in usage_text.
const std::map<std::string, Setter>& valued_options() {
    static const std::map<std::string, Setter> table = {
        {"--scenario", text(&Options::scenario, "--scenario")},
        {"--dt", set_dt},
        {"--save-dir", text(&Options::save_dir, "--save-dir")},
        {"--start-scene", text(&Options::start_scene, "--start-scene")},
        {"--frames", set_frames},
        {"--screenshot", text(&Options::screenshot, "--screenshot")},
        {"--window", set_window},
        {"--bench-frames", set_bench_frames},
        {"--msaa", set_multisample},
        {"--monkey", set_monkey},
        {"--seed", set_seed},
    };
    return table;
}

const std::map<std::string, bool Options::*>& flags() {
    static const std::map<std::string, bool Options::*> table = {
        {"--help", &Options::help},
        {"-h", &Options::help},
        {"--version", &Options::version},
        {"--headless", &Options::headless},
        {"--autopilot", &Options::autopilot},
        {"--fullscreen", &Options::fullscreen},
        {"--bench-startup", &Options::bench_startup},
    };
    return table;
}

}  // namespace

ParsedOptions parse_options(int argc, const char* const* argv) {
    ParsedOptions result;
    Options& o = result.options;
    if (argc > 0 && argv[0]) o.argv0 = argv[0];
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        const std::size_t equals = arg.find('=');
        // With no "=", the position is npos and the name is the whole argument.
        const std::string name = arg.substr(0, equals);
        // Flags are matched on the whole argument, not on the name, so "--headless=1" is no flag;
        // it is then not found among the valued options and is reported as unknown.
        if (auto flag = flags().find(arg); flag != flags().end()) {
            o.*(flag->second) = true;
            continue;
        }
        auto valued = valued_options().find(name);
        if (valued == valued_options().end()) {
            result.error =
                (arg.compare(0, 1, "-") == 0 ? "unknown option '" : "unexpected argument '") + arg + "' (see --help)";
            return result;
        }
        std::string value;
        if (equals != std::string::npos) {
            // Only the first "=" splits, so "--save-dir=a=b" gives the value "a=b". This form also
            // allows a value that starts with "--".
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc && argv[i + 1] && std::string(argv[i + 1]).compare(0, 2, "--") != 0) {
            // The next argument is consumed as the value unless it starts with two dashes, so
            // "--dt --headless" reports a missing value. One dash is let through: "--dt -1"
            // reaches set_dt, which gives the more exact range message.
            value = argv[++i];
        } else {
            result.error = name + ": missing value (see --help)";
            return result;
        }
        // The setter has already filled in the error. When an option is repeated, the later value
        // replaces the earlier one.
        if (!valued->second(o, value, result.error)) return result;
    }
    // The first rule that matches gives the only message, so "--headless --bench-startup --frames
    // 5" is reported for --headless. The optional fields are tested for presence, not for value:
    // "--seed 0" without --monkey is an error too.
    if (o.seed && !o.monkey)
        result.error = "--seed goes with --monkey";
    else if (o.monkey && (o.frames || !o.scenario.empty() || !o.screenshot.empty() || o.bench_frames || o.bench_startup ||
                          o.autopilot))
        result.error = "--monkey plays on its own, headless: not with --frames, --scenario, --screenshot, "
                       "--bench-frames, --bench-startup or --autopilot";
    else if (o.frames && !o.scenario.empty())
        result.error = "--frames and --scenario cannot be used together";
    else if (o.headless && (!o.screenshot.empty() || o.bench_frames || o.bench_startup))
        result.error = "--screenshot, --bench-frames and --bench-startup need a window, not --headless";
    else if (o.bench_startup && (o.frames || !o.scenario.empty() || !o.screenshot.empty() || o.bench_frames))
        result.error =
            "--bench-startup runs the game on its own: not with --frames, --scenario, --screenshot or "
            "--bench-frames";
    return result;
}

std::string usage_text() {
    // The defaults and limits quoted here are plain text, so a change to Options or to a setter
    // must be repeated by hand.
    return "usage: busgame [options]\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --headless           run without a window, with fixed-length frames\n"
           "  --scenario FILE      run a scenario file headless and report its expectations\n"
           "  --dt SECONDS         frame length of headless runs (default 1/60)\n"
           "  --save-dir DIR       folder of the saved store (default: the user's data folder)\n"
           "  --start-scene NAME|INDEX  first scene (default: build index 0)\n"
           "  --frames N           run N frames, then exit\n"
           "  --autopilot          the QA autopilot drives the pick-and-drop and parking levels and prints each stage\n"
           "  --window WxH         window size (default 1280x720)\n"
           "  --fullscreen         start in fullscreen (F11 toggles)\n"
           "  --msaa N             edge smoothing of the 3D world, N samples a pixel (0 none; default 4, none on software OpenGL)\n"
           "  --screenshot FILE    render --frames frames (default 60), write a PNG of the last, exit\n"
           "  --bench-frames N     render N frames, print the median and 99th-percentile frame time\n"
           "  --bench-startup      start as usual, print the time from launch to an interactive main menu\n"
           "                       (less the splash's designed delay) and its parts, exit\n"
           "  --monkey N           headless: N random player events (touches, swipes, keys, pedals and wheel,\n"
           "                       taps on the buttons on the screen) across every scene, checking after each\n"
           "                       that coins, unlocks and bought buses are kept, the time scale is 0 or 1 and\n"
           "                       objects and memory stay bounded; prints the seed and the first broken promise\n"
           "                       with the events before it. Plays on --save-dir, else on a folder of its own\n"
           "  --seed S             the monkey's seed (default: a fresh one, printed); the same seed, the same run\n"
           "Exit codes: 0 success, 1 a failed scenario or a scene that cannot start, 2 a bad command line\n"
           "or an unreadable scenario file; with --monkey, 1 a broken promise.\n";
}

// The first part is made a std::string so that + joins text; two string literals cannot be added.
std::string version_text() { return std::string("busgame ") + BUSGAME_VERSION; }

}  // namespace app
