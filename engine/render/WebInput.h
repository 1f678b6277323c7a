#pragma once
// Feeds the page's events into engine::Input: touches (each finger its own
// touch), the mouse, keys, gamepads, the device's motion sensor as tilt, and
// the browser's back button as the key "escape". Key names are those of the
// desktop window ("escape", "left_shift", "up", "w", "space", "return").
//
// Browsers deliver events between frames through callbacks; they are fed to
// Input as they come, which keeps them for the next frame. Gamepads and the
// back button are polled once a frame.
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class WebInput {
public:
    // `canvas` is the element's selector ("#canvas").
    WebInput(Input& input, const char* canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Drawing-buffer pixels per CSS pixel, for event positions.
    void set_scale(float x, float y) { scale_ = Vec2(x, y); }
    // Once a frame, before the frame's input is taken.
    void poll();

    // Callbacks' entry points (public for the C callbacks only).
    void touch(int type, int identifier, float css_x, float css_y);
    void mouse(int type, int button, float css_x, float css_y);
    void key(const std::string& code, bool down, bool repeat);
    void motion(double x, double y, double z);
    void focus_lost();

    // "KeyA" -> "a", "ArrowUp" -> "up", "ShiftLeft" -> "left_shift"; empty
    // for codes the game has no name for.
    static std::string key_name(const std::string& code);

private:
    int touch_id(int identifier, bool begin);
    void poll_gamepads();

    Input& input_;
    std::string canvas_;
    Vec2 scale_{1.0f};
    std::map<int, int> fingers_;
    std::map<std::string, bool> pad_buttons_;
    bool pad_connected_ = false;
};

}  // namespace engine
