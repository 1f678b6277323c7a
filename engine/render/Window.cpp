#include "engine/render/Window.h"

#include <SDL.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/RunningWindow.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SdlInput.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

using window_parts::kFixedFrame;
using window_parts::renderer_of;
using window_parts::RunningWindow;

double ticks_per_second() { return static_cast<double>(SDL_GetPerformanceFrequency()); }

double ms_between(Uint64 start, Uint64 end) { return static_cast<double>(end - start) * 1000.0 / ticks_per_second(); }

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

class SdlSession {
public:
    ~SdlSession() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // Sound has its own subsystem and outlives the window.
        if (started) SDL_QuitSubSystem(kSubsystems);
    }
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

const char* env_value(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Left to itself, SDL takes the first video driver that starts, and when the
// display cannot be reached for a moment (a virtual display still starting,
// or gone) that is the invisible offscreen surface: the game then looked as
// if there were no display at all. A player's window therefore asks for the
// driver of the display the environment names, waits a little for it, and
// otherwise fails with the reason.
bool start_player_video(std::string& error) {
    if (env_value("SDL_VIDEODRIVER")) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
        error = std::string("video driver '") + env_value("SDL_VIDEODRIVER") + "': " + SDL_GetError();
        return false;
    }
    std::vector<std::pair<const char*, std::string>> drivers;
    if (const char* wayland = env_value("WAYLAND_DISPLAY")) drivers.emplace_back("wayland", wayland);
    if (const char* x11 = env_value("DISPLAY")) drivers.emplace_back("x11", x11);
    if (drivers.empty()) {
        error = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
        return false;
    }
    constexpr Uint32 kWaits[] = {0, 100, 250, 500, 1000};
    for (const Uint32 wait : kWaits) {
        SDL_Delay(wait);
        for (const auto& [driver, display] : drivers) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
            error = "cannot open the display '" + display + "' (" + driver + ": " + SDL_GetError() + ")";
        }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return false;
}

bool open_window(SdlSession& s, const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Pictures and measurements are content with SDL's invisible surface.
    const bool for_player = !options.hidden && !options.fixed_frames;
    if (for_player && !start_player_video(error)) return false;
    if (!for_player && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    s.started = true;
    // Controllers and sensors are welcome but not needed.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::clamp(options.width, 64, 16384), h = std::clamp(options.height, 64, 16384);
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s.window) {
        error = SDL_GetError();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    if (epoxy_gl_version() < 33 && epoxy_is_desktop_gl()) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " is older than 3.3";
        return false;
    }
    return true;
}

struct Sizes {
    Vec2 points{1.0f};
    Vec2 pixels{1.0f};
};

Sizes window_sizes(SDL_Window* window) {
    int pw = 1, ph = 1, ww = 1, wh = 1;
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    SDL_GetWindowSize(window, &ww, &wh);
    return {Vec2(static_cast<float>(std::max(ww, 1)), static_cast<float>(std::max(wh, 1))),
            Vec2(static_cast<float>(std::max(pw, 1)), static_cast<float>(std::max(ph, 1)))};
}

bool write_frame(const Renderer& renderer, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.read_pixels(rgba, w, h)) {
        error = "cannot read the frame back";
        return false;
    }
    return write_png(path, w, h, rgba, error);
}

bool write_frame(const Renderer& renderer, const std::string& path) {
    std::string error;
    if (write_frame(renderer, path, error)) {
        Log::info("RENDER: screenshot " + path);
        return true;
    }
    Log::error("RENDER: screenshot failed: " + error);
    return false;
}

DrawnFrame describe(const Renderer& renderer, std::uint64_t number) {
    DrawnFrame frame;
    frame.number = number;
    frame.width = renderer.width();
    frame.height = renderer.height();
    frame.light_profile = renderer.light_profile();
    frame.world_scale = renderer.world_scale();
    frame.samples = renderer.multisample();
    frame.stats = renderer.world_stats();
    frame.write_png = [&renderer](const std::string& path, std::string& error) {
        return write_frame(renderer, path, error);
    };
    return frame;
}

// The window's place on the desktop, kept while it is fullscreen.
struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;
};

// F11. Without a window manager nothing gives the window its old size and
// place back when it leaves fullscreen, and it stays as large as the screen
// where it was, partly off the screen: so the loop puts it back itself.
void toggle_fullscreen(SDL_Window* window, WindowPlace& windowed) {
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, windowed.width, windowed.height);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
}

// Mesa's software renderer draws with one thread per core, and each thread
// takes its share of the screen's tiles. Between the game's own work and
// uneven tiles, cores then sit idle for part of every frame; twice as many
// threads keep them busy (2 cores: a median 14-17 ms a frame against 16-20).
// Other drivers ignore the setting, and a value the player set stays.
void tune_software_renderer() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    int count = 1;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) count = std::max(CPU_COUNT(&cores), 1);
    const std::string threads = std::to_string(std::clamp(2 * count, 2, 16));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}

}  // namespace

bool save_screenshot(Runtime& runtime, const std::string& path) {
    Renderer* renderer = renderer_of(runtime);
    if (!renderer) {
        Log::error("RENDER: no window to take a screenshot of");
        return false;
    }
    renderer->draw(runtime);
    return write_frame(*renderer, path);
}

bool draw_ahead(Runtime& window, const Runtime& runtime) {
    Renderer* renderer = renderer_of(window);
    if (!renderer) return false;
    const Uint64 start = SDL_GetPerformanceCounter();
    renderer->draw_to_prepare(runtime);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, renderer->width(), renderer->height());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Finished here, so that all of its time is known.
    glFinish();
    window.services().get<RunningWindow>().ahead_seconds +=
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    return true;
}

bool draw_screenshot(Runtime& runtime, const std::string& path, int width, int height, std::string& error) {
    if (width < 16 || height < 16 || width > 8192 || height > 8192) {
        error = "the picture size must be from 16 to 8192 pixels a side";
        return false;
    }
    // The running window, when there is one, draws it.
    if (Renderer* running = renderer_of(runtime)) {
        running->draw(runtime);
        return write_frame(*running, path, error);
    }
    tune_software_renderer();
    SdlSession sdl;
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    if (!open_window(sdl, options, error)) return false;
    bool written = false;
    {
        Renderer renderer;
        if (!renderer.init(error)) return false;
        int pw = width, ph = height;
        SDL_GL_GetDrawableSize(sdl.window, &pw, &ph);
        renderer.set_size(pw, ph);
        renderer.draw(runtime);
        written = write_frame(renderer, path, error);
    }
    if (written) Log::info("RENDER: screenshot " + path);
    return written;
}

int run_window(Runtime& runtime, const WindowOptions& options) {
    tune_software_renderer();
    SdlSession sdl;
    std::string error;
    if (!open_window(sdl, options, error)) {
        std::fprintf(stderr, "busgame: no window: %s\n", error.c_str());
        return kNoWindow;
    }
    // Without a display SDL falls back to an invisible surface: good for
    // pictures and measurements, no use to a player unless asked for.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen" && !options.fixed_frames && !(asked && *asked)) {
        std::fprintf(stderr, "busgame: no window: no display\n");
        return kNoWindow;
    }
    SDL_GL_SetSwapInterval(options.vsync && !options.fixed_frames ? 1 : 0);
    options.hooks.opened();

    Renderer renderer;
    if (!renderer.init(error, options.profile)) {
        std::fprintf(stderr, "busgame: no window: %s\n", error.c_str());
        return kNoWindow;
    }
    renderer.set_world_scale(options.world_scale);
    renderer.set_multisample(options.multisample);
    renderer.set_finish_each_pass(options.finish_each_phase);
    SdlInput input(Input::of(runtime));
    input.open_sensors();
    runtime.add_system(&renderer);
    RunningWindow& running = runtime.services().get<RunningWindow>();
    running.renderer = &renderer;
    struct Detach {
        Runtime& runtime;
        Renderer& renderer;
        RunningWindow& running;
        ~Detach() {
            runtime.remove_system(&renderer);
            running.renderer = nullptr;
        }
    } detach{runtime, renderer, running};

    Sizes sizes = window_sizes(sdl.window);
    // A game started fullscreen leaves it for a window of the size asked for.
    WindowPlace windowed;
    windowed.width = std::clamp(options.width, 64, 16384);
    windowed.height = std::clamp(options.height, 64, 16384);
    Uint64 last = SDL_GetPerformanceCounter();
    for (std::uint64_t frame = 1;; ++frame) {
        FramePhases phases;
        const Uint64 events_start = SDL_GetPerformanceCounter();
        bool quit = false, screenshot = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11)
                toggle_fullscreen(sdl.window, windowed);
            if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12) screenshot = true;
            input.handle(e, sizes.points, sizes.pixels);
        }
        if (quit || runtime.quit_requested()) break;
        if (!options.hooks.frame_begins(runtime)) break;

        sizes = window_sizes(sdl.window);
        renderer.set_size(static_cast<int>(sizes.pixels.x), static_cast<int>(sizes.pixels.y));
        if (screen_size(runtime) != sizes.pixels) set_screen_size(runtime, sizes.pixels);

        const Uint64 now = SDL_GetPerformanceCounter();
        phases.events = ms_between(events_start, now);
        const double real = static_cast<double>(now - last) / ticks_per_second();
        last = now;
        // Drawing ahead is no stall: its time passes in full, so a splash is not held up by it.
        const double ahead = std::min(std::exchange(running.ahead_seconds, 0.0), real);
        runtime.run_frame(options.fixed_frames ? kFixedFrame : clamp_frame_time(real - ahead) + ahead);
        const DrawTimes& drawing = renderer.draw_times();
        phases.world = drawing.world_ms;
        phases.ui = drawing.ui_ms;
        phases.simulation = std::max(ms_between(now, SDL_GetPerformanceCounter()) - phases.world - phases.ui, 0.0);

        DrawnFrame drawn = describe(renderer, frame);
        drawn.phases = phases;
        if (!options.hooks.drawn(runtime, drawn)) break;
        if (screenshot) write_frame(renderer, new_screenshot_path(pictures_folder()));
        const Uint64 swap_start = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(sdl.window);
        if (options.finish_each_phase) glFinish();
        drawn.phases.swap = ms_between(swap_start, SDL_GetPerformanceCounter());
        // The back buffer holds nothing worth reading once it is shown.
        drawn.write_png = nullptr;
        if (!options.hooks.presented(runtime, drawn)) break;
    }
    return 0;
}

}  // namespace engine
