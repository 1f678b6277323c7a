#include <iostream>

#include "app/App.h"
#include "app/Options.h"
#include "app/ScreenshotCommand.h"
#include "app/Session.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Window.h"

namespace {

// The windowed game: sound through SDL_mixer, links opened in the browser.
int run_windowed(app::Session& session, const app::Options& options) {
    engine::WindowOptions window;
    window.width = options.window_width;
    window.height = options.window_height;
    window.fullscreen = options.fullscreen;
    window.title = "Kerbside Buses";
    window.screenshot_path = options.screenshot;
    if (options.frames) window.screenshot_frames = static_cast<int>(*options.frames);
    window.bench_frames = options.bench_frames;
    // --frames without a screenshot: run that many frames, then end.
    if (options.frames && options.screenshot.empty()) {
        window.frame_hook = [left = *options.frames](engine::Runtime&) mutable { return left-- > 0; };
    }
    // Screenshots and benchmarks stay silent and open no browser.
    const bool interactive = options.screenshot.empty() && options.bench_frames == 0;
    if (interactive) {
        std::string error;
        if (auto out = engine::open_sdl_audio(error))
            engine::Audio::set_backend(std::move(out));
        else
            engine::Log::warning("AUDIO: " + error);
        engine::Platform::set_headless(false);
    }
    const int code = engine::run_window(session.runtime(), window);
    engine::Platform::set_headless(true);
    return code == engine::kNoWindow ? app::kNoWindowExit : code;
}

}  // namespace

int main(int argc, char** argv) {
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
    app::set_screenshot_taker(engine::draw_screenshot);
    return app::run_app(parsed.options, std::cout, std::cerr, run_windowed);
}
