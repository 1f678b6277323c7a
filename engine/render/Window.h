#pragma once
// The windowed loop: an SDL window with an OpenGL context, the render
// system, input from SDL, F11 for fullscreen and F12 for a screenshot in
// the pictures folder. Escape (and a phone's back button) reach the game as
// the key "escape" of engine::Input.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class Runtime;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // never shown (pictures drawn for scenario files)
    bool vsync = true;
    // The 3D world's resolution relative to the window (see
    // Renderer::set_world_scale); 0 chooses by profile.
    float world_scale = 0.0f;
    RenderProfile profile = RenderProfile::automatic;
    std::string title = "Bus Game";
    // Renders screenshot_frames frames, writes the last one there and ends.
    std::string screenshot_path;
    int screenshot_frames = 60;
    // Renders this many frames (after a few uncounted warm-up frames) and
    // prints the median and 99th-percentile frame times; 0 is off.
    int bench_frames = 0;
    // Runs before each frame; returning false ends the loop.
    std::function<bool(Runtime&)> frame_hook;
    // Told once the window and its OpenGL context are open, before the renderer is set up.
    std::function<void()> opened_hook;
    // Runs once each frame is on the screen (after the buffer swap); returning false ends the loop.
    std::function<bool(Runtime&)> presented_hook;
};

// Exit codes of run_window besides 0 (done) and 1 (a screenshot could not
// be written): no window or no suitable OpenGL, so the caller may run headless.
constexpr int kNoWindow = 3;

// Runs frames until the window is closed, the game quits, the hook says so
// or the screenshot or bench frames are done. Frame time is real time,
// clamped after a stall; screenshot and bench runs use 1/60 s frames so
// that they are the same run every time.
int run_window(Runtime& runtime, const WindowOptions& options);

// What the renderer of the running window drew in its last frame; false
// when no window runs.
struct WorldStats;
bool window_stats(WorldStats& out);

// Draws the runtime's current scene once, as it stands (no frame is run),
// into a hidden window of width x height and writes it as a PNG. For
// scenario files, which run without a window; false with a reason when no
// OpenGL 3.3 context can be had or the file cannot be written.
bool draw_screenshot(Runtime& runtime, const std::string& path, int width, int height, std::string& error);

// Draws `runtime`'s scene with the running window's renderer into the back
// buffer and clears it again, so that the driver prepares its shaders and
// the textures are made before the scene they are meant for shows (call it
// between frames, while a still picture is on the screen). Its time is not
// clamped as a stall's is: the next frame's time includes all of it, so a
// splash waiting out its delay is not held up. False when no window runs.
bool draw_ahead(const Runtime& runtime);

// Real frame time made safe: 0 for negative or non-finite, at most 0.1 s.
double clamp_frame_time(double seconds);

}  // namespace engine
