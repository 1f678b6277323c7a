#pragma once
// The windowed loop: an SDL window with an OpenGL context, the render
// system, input from SDL, F11 for fullscreen and F12 for a screenshot in
// the pictures folder. Escape (and a phone's back button) reach the game as
// the key "escape" of engine::Input.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Runtime;

// Where a frame's time went, in ms of the main thread. The swap includes
// whatever drawing the driver had not finished before it.
struct FramePhases {
    double events = 0.0;      // polling events and the frame_begins hooks
    double simulation = 0.0;  // the game's frame less its drawing
    double world = 0.0;       // drawing the world
    double ui = 0.0;          // drawing the interface
    double swap = 0.0;        // the buffer swap
};

// A frame the loop has drawn, as its hooks see it.
struct DrawnFrame {
    std::uint64_t number = 0;  // counted from 1
    int width = 0;             // the framebuffer, in pixels
    int height = 0;
    bool light_profile = false;
    float world_scale = 1.0f;
    int samples = 1;   // per pixel of the world: edge smoothing when above 1
    WorldStats stats;  // what the world renderer drew
    FramePhases phases;  // the swap's only once it is presented
    // Reads the frame back and writes it as a PNG; false with a reason. Set
    // only while the frame is drawn and not yet shown.
    std::function<bool(const std::string& path, std::string& error)> write_png;
};

// What the app does around the window's frames (frame limits, pictures,
// measurements), so the loop needs to know nothing of why. Any hook may be
// left empty; one that returns false ends the loop.
struct FrameHooks {
    // Once the window and its OpenGL context are open, before the renderer is set up.
    std::function<void()> opened = nullptr;
    // After the frame's events, before the frame runs.
    std::function<bool(Runtime&)> frame_begins = nullptr;
    // The frame is drawn and not yet shown; ending here leaves it unshown.
    std::function<bool(Runtime&, const DrawnFrame&)> drawn = nullptr;
    // The frame is on the screen (after the buffer swap).
    std::function<bool(Runtime&, const DrawnFrame&)> presented = nullptr;
};

// The hooks of several parties, asked in the order they were added. The
// first that returns false ends the loop; the ones after it are not asked.
class FrameHookList {
public:
    void add(FrameHooks hooks) { list_.push_back(std::move(hooks)); }
    void opened() const {
        for (const FrameHooks& h : list_)
            if (h.opened) h.opened();
    }
    bool frame_begins(Runtime& runtime) const { return ask(&FrameHooks::frame_begins, runtime); }
    bool drawn(Runtime& runtime, const DrawnFrame& frame) const { return ask(&FrameHooks::drawn, runtime, frame); }
    bool presented(Runtime& runtime, const DrawnFrame& frame) const {
        return ask(&FrameHooks::presented, runtime, frame);
    }

private:
    template <class Hook, class... Args>
    bool ask(const Hook FrameHooks::*hook, Args&... args) const {
        for (const FrameHooks& h : list_)
            if (h.*hook && !(h.*hook)(args...)) return false;
        return true;
    }
    std::vector<FrameHooks> list_;
};

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // never shown (pictures drawn for scenario files)
    bool vsync = true;
    // The 3D world's resolution relative to the window (see
    // Renderer::set_world_scale); 0 chooses by profile.
    float world_scale = 0.0f;
    // Edge smoothing of the world (see Renderer::set_multisample): samples
    // per pixel, 0 or 1 for none, below 0 chosen by profile.
    int multisample = -1;
    RenderProfile profile = RenderProfile::automatic;
    std::string title = "Bus Game";
    // Frames of 1/60 s without vsync, so that the run is the same every
    // time. Such runs are for pictures and measurements, not for a player,
    // so SDL's invisible surface does when there is no display.
    bool fixed_frames = false;
    // Waits for the driver after each drawing phase and the swap, so that
    // FramePhases tells the phases apart (measurements only: it costs overlap).
    bool finish_each_phase = false;
    FrameHookList hooks;
};

// Exit code of run_window besides 0 (done): no window or no suitable
// OpenGL, so the caller may run headless.
constexpr int kNoWindow = 3;

// Runs frames until the window is closed, the game quits or a hook says
// so. Frame time is real time, clamped after a stall, or 1/60 s with
// fixed_frames.
int run_window(Runtime& runtime, const WindowOptions& options);

// What the renderer of the window `runtime` runs in drew in its last frame;
// false when it runs in none.
bool window_stats(const Runtime& runtime, WorldStats& out);

// Draws the runtime's current scene once, as it stands (no frame is run),
// into a hidden window of width x height and writes it as a PNG; a scene
// that has not run its first frame yet gives a black picture. For
// scenario files, which run without a window; false with a reason when no
// OpenGL 3.3 context can be had or the file cannot be written.
bool draw_screenshot(Runtime& runtime, const std::string& path, int width, int height, std::string& error);

// Draws `runtime`'s scene with the renderer of the window that `window` runs in into the back
// buffer and clears it again, so that the driver prepares its shaders and
// the textures are made before the scene they are meant for shows (call it
// between frames, while a still picture is on the screen). Its time is not
// clamped as a stall's is: the next frame's time includes all of it, so a
// splash waiting out its delay is not held up. False when `window` runs in no window.
bool draw_ahead(Runtime& window, const Runtime& runtime);

// Real frame time made safe: 0 for negative or non-finite, at most 0.1 s.
double clamp_frame_time(double seconds);

}  // namespace engine
