#include "app/App.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <fstream>
#include <sstream>
#include <memory>
#include <thread>

#include "app/AutopilotCommands.h"
#include "app/CommandArgs.h"
#include "app/ContentDir.h"
#include "app/Monkey.h"
#include "app/ScreenshotCommand.h"
#include "app/Session.h"
#include "app/SoundCommands.h"
#include "app/WorldCommands.h"
#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/input/InputComponents.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/path/PathComponents.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/VehicleComponents.h"
#include "engine/view/ViewComponents.h"
#include "game/GameComponents.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace app {

namespace {

constexpr std::uintmax_t kMaxScenarioBytes = 64u << 20;

volatile std::sig_atomic_t g_stop = 0;
extern "C" void on_stop_signal(int) { g_stop = 1; }

// Frames of dt seconds until `frames` have run, the game asks to quit or the
// process is told to stop; paced runs wait for real time to catch up.
void run_loop(engine::Runtime& runtime, double dt, std::optional<std::uint64_t> frames, bool paced) {
    using Clock = std::chrono::steady_clock;
    g_stop = 0;
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt > 0.0 ? dt : 1.0 / 60.0));
    auto next = Clock::now();
    for (std::uint64_t n = 0; !frames || n < *frames; ++n) {
        if (g_stop || runtime.quit_requested()) break;
        runtime.run_frame(dt);
        if (!paced) continue;
        next += period;
        const auto now = Clock::now();
        // After a stall, carry on from now rather than rushing to catch up.
        if (now - next > std::chrono::milliseconds(250)) next = now;
        std::this_thread::sleep_until(next);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

bool start_index(const Options& options, const engine::Runtime& runtime, int& index, std::string& error) {
    index = 0;
    if (options.start_scene.empty()) return true;
    Token token{options.start_scene, false};
    if (scene_arg(token, runtime, index, error)) return true;
    error = "--start-scene: " + error;
    return false;
}

}  // namespace

bool read_scenario_file(const std::string& path, std::string& text, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot read scenario '" + path + "': no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "cannot read scenario '" + path + "': not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxScenarioBytes) {
        error = "cannot read scenario '" + path + "': larger than 64 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read scenario '" + path + "': " + std::strerror(errno);
        return false;
    }
    text = content.str();
    return true;
}

ScenarioCommands scenario_commands(const ScreenshotTaker& screenshots) {
    ScenarioCommands commands = ScenarioCommands::standard();
    add_world_commands(commands);
    add_autopilot_commands(commands);
    add_screenshot_command(commands, screenshots);
    add_sound_commands(commands);
    return commands;
}

void register_all_components(engine::Registry& r) {
    // In layer order: a module's types after those of the modules it uses.
    engine::register_ui_components(r);
    engine::register_input_components(r);
    engine::register_physics_components(r);
    engine::register_vehicle_components(r);
    engine::register_path_components(r);
    engine::register_audio_components(r);
    engine::register_anim_components(r);
    engine::register_minimap_components(r);
    engine::register_view_components(r);
    game::register_components(r);
}

namespace {

// The build list and settings of the content folder, into a session.
bool prepare(Session& session, const std::string& content, std::string& error) {
    std::vector<engine::SceneEntry> entries;
    if (!engine::load_build_list(content, entries, error)) return false;
    session.runtime().set_build_list(std::move(entries), engine::scene_file_source(content));
    // A bad settings file is reported and the built-in values stay.
    engine::Platform::of(session.runtime()).load_settings(content + "/settings.json");
    return true;
}

// No display: the autopilot plays level 1 on a store of its own, so the
// player's progress is untouched, and prints each stage as it happens.
int play_demo(const std::string& content, std::ostream& out, std::ostream& err) {
    Session demo(engine::Store::in_memory());
    std::string error;
    if (!prepare(demo, content, error)) {
        err << "busgame: " << error << std::endl;
        return 1;
    }
    demo.store().set_int(game::keys::level_no, 1);
    game::Autopilot::set_engaged_by_default(demo.runtime(), true);
    game::Autopilot::set_print_stages(demo.runtime(), true);
    if (!demo.load_now(game::scenes::pick_and_drop, error)) {
        err << "busgame: cannot start: " << error << std::endl;
        return 1;
    }
    // Ten minutes of game time at most; the level ends well before.
    constexpr int kMaxFrames = 60 * 60 * 10;
    engine::Runtime& runtime = demo.runtime();
    // A few frames past the end let the autopilot report it.
    int after_end = 120;
    for (int frame = 0; frame < kMaxFrames && after_end > 0; ++frame) {
        runtime.run_frame(1.0 / 60.0);
        const auto* level = runtime.find_component<game::GamePlayPickDrop>();
        if (level && level->gameOver) --after_end;
    }
    out << "busgame: demo over" << std::endl;
    return 0;
}

// The monkey plays on the given save folder, or on a fresh one of its own
// that goes when it ends: never on the player's progress by chance.
int monkey_mode(const Options& options, const std::string& content, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::string dir = options.save_dir;
    std::error_code ec;
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "busgame-monkey-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) {
            err << "busgame: --monkey: cannot make a save folder of its own: " << std::strerror(errno) << std::endl;
            return 1;
        }
        dir = pattern;
    }
    MonkeyPlan plan;
    plan.events = *options.monkey;
    plan.seed = options.seed ? *options.seed : std::random_device{}();
    plan.dt = options.dt > 0.0 ? options.dt : 1.0 / 60.0;
    const SessionMaker make = [&](std::string& error) -> std::unique_ptr<Session> {
        auto session = std::make_unique<Session>(engine::Store::open_file(dir));
        if (!prepare(*session, content, error) || !session->load_now(game::scenes::boot, error)) return nullptr;
        return session;
    };
    // Thousands of events log a great deal; the lines are kept, and only warnings are echoed.
    engine::Log::set_echo_level(engine::LogLevel::warning);
    const int code = run_monkey(plan, make, out);
    if (options.save_dir.empty()) fs::remove_all(dir, ec);
    return code;
}

}  // namespace

int run_app(const Options& options, std::ostream& out, std::ostream& err, const WindowRunner& windowed,
            const ScreenshotTaker& screenshots) {
    std::string scenario, error;
    if (!options.scenario.empty() && !read_scenario_file(options.scenario, scenario, error)) {
        err << "busgame: " << error << std::endl;
        return 2;
    }
    const ContentLookup content = locate_content(options.argv0.empty() ? nullptr : options.argv0.c_str());
    if (content.dir.empty()) {
        err << "busgame: " << content.error << std::endl;
        return 1;
    }
    if (options.monkey) return monkey_mode(options, content.dir, out, err);
    // On the heap: in a browser the window runner returns to the page's event
    // loop and frames go on after this function's stack is gone.
    auto owned = std::make_unique<Session>(
        engine::Store::open_file(options.save_dir.empty() ? engine::default_save_dir() : options.save_dir));
    Session& session = *owned;
    // Stages are printed as they happen, so a run without a display shows the game working.
    game::Autopilot::set_engaged_by_default(session.runtime(), options.autopilot);
    game::Autopilot::set_print_stages(session.runtime(), options.autopilot);
    if (!prepare(session, content.dir, error)) {
        err << "busgame: " << error << std::endl;
        return 1;
    }
    int start = 0;
    if (!start_index(options, session.runtime(), start, error)) {
        err << "busgame: " << error << std::endl;
        return 2;
    }
    if (!session.load_now(start, error)) {
        err << "busgame: cannot start: " << error << std::endl;
        return 1;
    }
    if (!options.scenario.empty()) {
        ScenarioRunner runner(session, out, scenario_commands(screenshots));
        runner.set_dt(options.dt);
        return runner.run(scenario, options.scenario).ok() ? 0 : 1;
    }
    if (!options.headless && windowed) {
        const int code = windowed(session, options);
        if (code != kNoWindowExit) return code;
        if (!options.screenshot.empty() || options.bench_frames || options.bench_startup) return 1;
        out << "busgame: no display is available; the autopilot plays level 1 headless instead" << std::endl;
        // Asked for a number of frames: run just those, headless.
        if (options.frames) {
            run_loop(session.runtime(), options.dt, options.frames, false);
            return 0;
        }
        return play_demo(content.dir, out, err);
    }
    run_loop(session.runtime(), options.dt, options.frames, !(options.headless && options.frames));
    return 0;
}

}  // namespace app
