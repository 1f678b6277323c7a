#include <chrono>
#include <iostream>
#include <optional>

#include "app/App.h"
#include "app/FrameBench.h"
#include "app/FrameScreenshot.h"
#include "app/Options.h"
#include "app/ScreenshotCommand.h"
#include "app/Session.h"
#include "app/StartupBench.h"
#include "app/StartupWork.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "game/state/SceneTable.h"

namespace {

// Taken first thing in main, for --bench-startup.
std::chrono::steady_clock::time_point g_main_start;
std::optional<double> g_before_main;

void open_audio_now(engine::Runtime& runtime) {
    std::string error;
    if (auto out = engine::open_sdl_audio(error))
        engine::Audio::of(runtime).set_backend(std::move(out));
    else
        engine::Log::warning("AUDIO: " + error);
}

// The menu's look drawn once off the screen, from a runtime of its own.
void draw_menu_ahead(engine::Runtime& window) {
    auto store = engine::Store::in_memory();
    engine::Runtime runtime(*store);
    runtime.set_build_list({{"MenuLookalike", ""}}, [](engine::Scene& scene, const engine::SceneEntry&, std::string&) {
        app::build_menu_lookalike(scene);
        return true;
    });
    if (runtime.load_now(0)) engine::draw_ahead(window, runtime);
}

engine::WindowOptions window_options(const app::Options& options) {
    engine::WindowOptions window;
    window.width = options.window_width;
    window.height = options.window_height;
    window.fullscreen = options.fullscreen;
    window.multisample = options.multisample;
    window.title = "Kerbside Buses";
    // --frames without a screenshot: run that many frames, then end.
    if (options.frames && options.screenshot.empty())
        window.hooks.add({.frame_begins = [left = *options.frames](engine::Runtime&) mutable { return left-- > 0; }});
    return window;
}

// After a run that had a window: the picture's and the bench's results.
int report_measures(const std::optional<app::FrameScreenshot>& shot, const std::optional<app::FrameBench>& bench,
                    const std::optional<app::StartupBench>& startup) {
    int code = shot ? shot->finish() : 0;
    if (bench) std::cout << bench->report() << std::flush;
    if (startup) {
        std::cout << startup->report() << std::flush;
        if (!startup->finished()) code = 1;
    }
    return code;
}

// The windowed game: sound through SDL_mixer, links opened in the browser.
int run_windowed(app::Session& session, const app::Options& options) {
    engine::WindowOptions window = window_options(options);
    // Screenshots and benchmarks stay silent and open no browser.
    const bool interactive = options.screenshot.empty() && options.bench_frames == 0;
    const engine::Scene* first = session.runtime().scene();
    // The game's own start: the silent boot splash shows first, and the
    // start-up work that is not needed for it is done while it shows.
    const bool splash_first = interactive && first && first->build_index() == game::scenes::boot;
    if (interactive && !splash_first) open_audio_now(session.runtime());
    // Once the splash is on the screen, helper threads make the pictures and
    // open the sound device; once the pictures are made, the menu's look is
    // drawn ahead, so that its first frame draws without compiling.
    std::optional<app::PicturesAhead> pictures;
    app::AudioOpening audio;
    bool drawn_ahead = false;
    window.hooks.add({.presented = [&](engine::Runtime& runtime, const engine::DrawnFrame&) {
        if (splash_first && !pictures) {
            pictures.emplace();
            audio.start(runtime, engine::open_sdl_audio);
        } else if (splash_first && !drawn_ahead && pictures->done()) {
            drawn_ahead = true;
            draw_menu_ahead(runtime);
        }
        return true;
    }});
    std::optional<app::StartupBench> startup;
    if (options.bench_startup) startup.emplace(g_main_start, g_before_main).attach(window, session.runtime());
    std::optional<app::FrameBench> bench;
    if (options.bench_frames > 0) bench.emplace(options.bench_frames).attach(window);
    std::optional<app::FrameScreenshot> shot;
    if (!options.screenshot.empty())
        shot.emplace(options.screenshot, options.frames ? static_cast<int>(*options.frames) : 60).attach(window);
    if (interactive) engine::Platform::of(session.runtime()).set_headless(false);
    const int code = engine::run_window(session.runtime(), window);
    engine::Platform::of(session.runtime()).set_headless(true);
    // No window: the game plays on headless, with sound as before.
    if (interactive && code == engine::kNoWindow && !audio.installed()) open_audio_now(session.runtime());
    return code == engine::kNoWindow ? app::kNoWindowExit : report_measures(shot, bench, startup);
}

}  // namespace

int main(int argc, char** argv) {
    g_main_start = std::chrono::steady_clock::now();
    g_before_main = app::seconds_since_process_start();
    const app::ParsedOptions parsed = app::parse_options(argc, argv);
    if (!parsed.ok()) {
        std::cerr << "busgame: " << parsed.error << std::endl;
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usage_text();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << app::version_text() << std::endl;
        return 0;
    }
    return app::run_app(parsed.options, std::cout, std::cerr, run_windowed, engine::draw_screenshot);
}
