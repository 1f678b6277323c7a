#pragma once
// What the player is doing with touches, mouse, keys, gamepad and tilt.
// A platform backend (or a test, or the scenario runner) feeds raw events
// at any time; begin_frame turns everything fed since the previous frame
// into this frame's state, which components read during the frame.
//
// Rules of the frame state:
// - A touch reports began in its first frame, then moved (it moved since the
//   last frame) or stationary, and finally ended or cancelled exactly once,
//   after which it is gone. A touch that begins and ends between two frames
//   reports began first and ended in the next frame, so no tap is lost.
// - The left mouse button acts as one touch (id kMouseTouchId) while no real
//   touch is down.
// - A key (or gamepad button) pressed and released between two frames is
//   pressed and held in the first frame and released in the next.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

enum class TouchPhase { began, moved, stationary, ended, cancelled };
const char* touch_phase_name(TouchPhase phase);

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    Vec2 position{0.0f};  // screen pixels, origin top-left
    Vec2 delta{0.0f};     // movement since the last frame
    bool from_mouse = false;
};

// Held / pressed-this-frame / released-this-frame for named buttons.
class ButtonStates {
public:
    void feed(const std::string& name, bool down);
    void begin_frame();
    // Lifts everything that is down (focus lost, device gone).
    void release_all();
    void clear();

    bool held(const std::string& name) const { return held_.count(name) != 0; }
    bool pressed(const std::string& name) const { return pressed_.count(name) != 0; }
    bool released(const std::string& name) const { return released_.count(name) != 0; }
    bool any_held() const { return !held_.empty(); }
    bool any_pressed() const { return !pressed_.empty(); }

private:
    std::vector<std::pair<std::string, bool>> pending_;
    std::set<std::string> down_;  // as fed, before frames
    std::set<std::string> held_;
    std::set<std::string> pressed_;
    std::set<std::string> released_;
};

class Input {
public:
    static constexpr int kMouseTouchId = -1;

    // The input of a runtime, read by its components.
    static Input& of(Runtime& runtime);

    // Events. Names are lowercased; positions are screen pixels. Bad values
    // (non-finite numbers, empty names, a touch id of kMouseTouchId) are
    // ignored with a warning.
    void feed_touch(int id, TouchPhase phase, Vec2 position);
    void feed_mouse_move(Vec2 position);
    // Button 0 is the left button, 1 the right, 2 the middle.
    void feed_mouse_button(int button, bool down);
    void feed_key(const std::string& name, bool down);
    // Axes "left_x", "left_y", "right_x", "right_y" in -1..1 and
    // "trigger_left", "trigger_right" in 0..1; values are clamped.
    void feed_gamepad_axis(const std::string& axis, float value);
    void feed_gamepad_button(const std::string& button, bool down);
    void feed_gamepad_connected(bool connected);
    // Gravity in units of g in the device's landscape frame, x to the right:
    // dipping the right edge makes x positive (steers right).
    void feed_tilt(Vec3 acceleration);
    // Window focus lost: touches are cancelled, keys and buttons lifted.
    void feed_focus_lost();

    // Turns the events fed since the last call into this frame's state.
    void begin_frame();
    // Forgets every event and all state (tests, backend restart).
    void reset();

    // Touches, in the order they began.
    std::size_t touch_count() const { return touches_.size(); }
    const Touch& touch(std::size_t i) const { return touches_[i]; }
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* find_touch(int id) const;

    bool key_held(const std::string& name) const;
    bool key_pressed(const std::string& name) const;
    bool key_released(const std::string& name) const;
    // True while no key is held: every key_held is false.
    bool no_key_held() const { return !keys_.any_held(); }
    // True while no key went down this frame: every key_pressed is false.
    bool no_key_pressed() const { return !keys_.any_pressed(); }

    Vec2 mouse_position() const { return mouse_position_; }
    bool mouse_held(int button) const;

    bool gamepad_connected() const { return gamepad_connected_; }
    float gamepad_axis(const std::string& axis) const;
    bool gamepad_held(const std::string& button) const;
    bool gamepad_pressed(const std::string& button) const;
    bool gamepad_released(const std::string& button) const;
    // True while no pad button is held and every axis reads zero.
    bool gamepad_idle() const;

    // The last accelerometer reading; has_tilt is false until one arrives.
    bool has_tilt() const { return has_tilt_; }
    Vec3 tilt() const { return tilt_; }

private:
    struct TouchEvent {
        int id;
        TouchPhase phase;
        Vec2 position;
        bool from_mouse;
    };
    struct TouchTrack {
        Touch touch;
        Vec2 last_frame_position{0.0f};
        bool finished = false;  // reported ended or cancelled this frame
    };

    void push_touch_event(int id, TouchPhase phase, Vec2 position, bool from_mouse);
    bool real_touch_down() const;
    void apply_touch_events();

    std::vector<TouchEvent> pending_touches_;
    std::vector<TouchTrack> tracks_;
    std::vector<Touch> touches_;
    std::set<int> touch_down_;  // as fed, before frames
    bool mouse_touch_down_ = false;
    Vec2 mouse_position_{0.0f};
    std::set<int> mouse_buttons_;
    ButtonStates keys_;
    ButtonStates pad_buttons_;
    std::map<std::string, float> pad_axes_;
    bool gamepad_connected_ = false;
    Vec3 tilt_{0.0f};
    bool has_tilt_ = false;
};

}  // namespace engine
