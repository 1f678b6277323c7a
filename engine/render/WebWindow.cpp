// The windowed loop in a browser: a WebGL2 context on the page's canvas,
// frames driven by the browser's animation frames, input from the page's
// events (see WebInput.h). The canvas is kept at the size the page gives it
// times the device pixel ratio, capped so that a phone's frame time holds.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/CanvasSize.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/RunningWindow.h"
#include "engine/render/Screenshot.h"
#include "engine/render/WebInput.h"
#include "engine/render/Window.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

using window_parts::kFixedFrame;
using window_parts::renderer_of;
using window_parts::RunningWindow;

constexpr const char* kCanvas = "#canvas";

double now_seconds() { return emscripten_get_now() / 1000.0; }

bool write_frame(const Renderer& renderer, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.read_pixels(rgba, w, h)) {
        error = "cannot read the frame back";
        return false;
    }
    return write_png(path, w, h, rgba, error);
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

}  // namespace

namespace {

// Everything the loop needs between animation frames. The browser calls
// the frame function long after run_window's caller has "returned" into
// the event loop, so this lives on the heap for the page's life.
struct WebLoop {
    Runtime* runtime = nullptr;
    WindowOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<WebInput> input;
    RunningWindow* running = nullptr;
    double last = 0.0;
    std::uint64_t frame = 0;
    bool stopped = false;

    void resize() {
        double css_w = 0.0, css_h = 0.0;
        emscripten_get_element_css_size(kCanvas, &css_w, &css_h);
        const CanvasPixels size = canvas_pixels(css_w, css_h, emscripten_get_device_pixel_ratio());
        const int w = size.width, h = size.height;
        int cw = 0, ch = 0;
        emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
        if (cw != w || ch != h) emscripten_set_canvas_element_size(kCanvas, w, h);
        input->set_scale(css_w > 0.0 ? static_cast<float>(w / css_w) : 1.0f,
                         css_h > 0.0 ? static_cast<float>(h / css_h) : 1.0f);
        renderer->set_size(w, h);
        const Vec2 pixels(static_cast<float>(w), static_cast<float>(h));
        if (screen_size(*runtime) != pixels) set_screen_size(*runtime, pixels);
    }

    void stop() {
        if (stopped) return;
        stopped = true;
        emscripten_cancel_main_loop();
        runtime->remove_system(renderer.get());
        running->renderer = nullptr;
        Log::info("RENDER: the game has stopped");
    }

    void step() {
        if (stopped) return;
        FramePhases phases;
        const double events_start = now_seconds();
        input->poll();
        if (runtime->quit_requested() || !options.hooks.frame_begins(*runtime)) {
            stop();
            return;
        }
        resize();
        const double now = now_seconds();
        phases.events = (now - events_start) * 1000.0;
        const double real = now - last;
        last = now;
        const double ahead = std::min(std::exchange(running->ahead_seconds, 0.0), real);
        runtime->run_frame(options.fixed_frames ? kFixedFrame : clamp_frame_time(real - ahead) + ahead);
        const DrawTimes& drawing = renderer->draw_times();
        phases.world = drawing.world_ms;
        phases.ui = drawing.ui_ms;
        phases.simulation = std::max((now_seconds() - now) * 1000.0 - phases.world - phases.ui, 0.0);
        DrawnFrame drawn = describe(*renderer, ++frame);
        drawn.phases = phases;
        if (!options.hooks.drawn(*runtime, drawn)) {
            stop();
            return;
        }
        // The browser shows the frame when this returns; there is no swap to time.
        drawn.write_png = nullptr;
        if (!options.hooks.presented(*runtime, drawn)) stop();
    }
};

void web_frame(void* loop) { static_cast<WebLoop*>(loop)->step(); }

}  // namespace

bool save_screenshot(Runtime& runtime, const std::string& path) {
    Renderer* renderer = renderer_of(runtime);
    if (!renderer) {
        Log::error("RENDER: no window to take a screenshot of");
        return false;
    }
    renderer->draw(runtime);
    std::string error;
    if (write_frame(*renderer, path, error)) return true;
    Log::error("RENDER: screenshot failed: " + error);
    return false;
}

bool draw_ahead(Runtime& window, const Runtime& runtime) {
    Renderer* renderer = renderer_of(window);
    if (!renderer) return false;
    const double start = now_seconds();
    renderer->draw_to_prepare(runtime);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, renderer->width(), renderer->height());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.services().get<RunningWindow>().ahead_seconds += now_seconds() - start;
    return true;
}

bool draw_screenshot(Runtime& runtime, const std::string& path, int, int, std::string& error) {
    if (Renderer* running = renderer_of(runtime)) {
        running->draw(runtime);
        return write_frame(*running, path, error);
    }
    error = "the browser draws only into the page's canvas";
    return false;
}

int run_window(Runtime& runtime, const WindowOptions& options) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = false;
    // The renderer smooths edges itself where the device can afford it.
    attributes.antialias = false;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "busgame: no window: this browser has no WebGL2\n");
        return kNoWindow;
    }
    emscripten_webgl_make_context_current(context);
    options.hooks.opened();

    // Never freed: the page ends the game, not a return from here.
    auto* loop = new WebLoop;
    loop->runtime = &runtime;
    loop->options = options;
    loop->context = context;
    loop->renderer = std::make_unique<Renderer>();
    std::string error;
    if (!loop->renderer->init(error, options.profile)) {
        std::fprintf(stderr, "busgame: no window: %s\n", error.c_str());
        delete loop;
        return kNoWindow;
    }
    loop->renderer->set_world_scale(options.world_scale);
    // WebGL2 resolves a multisampled picture only into a target of the same
    // size and format, which the page's canvas is not: no edge smoothing.
    loop->renderer->set_multisample(0);
    loop->input = std::make_unique<WebInput>(Input::of(runtime), kCanvas);
    runtime.add_system(loop->renderer.get());
    loop->running = &runtime.services().get<RunningWindow>();
    loop->running->renderer = loop->renderer.get();
    loop->resize();
    loop->last = now_seconds();
    // The browser's animation frames pace the loop; this call does not
    // return to its caller, whose stack stays as it is (nothing on it is
    // destroyed), so the session and runtime the caller holds live on.
    emscripten_set_main_loop_arg(web_frame, loop, 0, 1);
    return 0;
}

}  // namespace engine
