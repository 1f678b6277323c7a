/*
 * Registers browser callbacks for one canvas and the page around it, and turns what they deliver
 * into feed calls on an Input. Each C callback gets its WebInput back from the user pointer and
 * hands over to a member, which scales positions, translates names and drops what has no use here.
 * Gamepads and back presses are asked for in poll() instead, so it has to be called regularly.
 * Touch ids are remembered from a finger's start to its end, and pad buttons from poll to poll, so
 * that only their changes are fed.
 */
#include "engine/render/WebInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <set>

#include "engine/input/BrowserKeys.h"
#include "engine/input/MotionTilt.h"

namespace engine {

namespace {

// The page's back button: every press is counted by the page's script (see
// web/shell.html) and taken here once a frame.
EM_JS(int, web_take_back_presses, (), {
    var n = Module.busgameBackPresses | 0;
    Module.busgameBackPresses = 0;
    return n;
});

// Degrees the screen is turned by. The older window.orientation gives -90 where
// screen.orientation.angle gives 270, so the result may be negative.
EM_JS(int, web_screen_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    if (typeof window.orientation === "number") return window.orientation;
    return 0;
});

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists the fingers that are still down as well. Without this test a second
        // finger's start would feed a second start for the first one too.
        if (!t.isChanged) continue;
        in->touch(type, static_cast<int>(t.identifier), static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    // Taken: no scrolling, zooming or made-up mouse events.
    return EM_TRUE;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* self) {
    static_cast<WebInput*>(self)->mouse(type, e->button, static_cast<float>(e->targetX),
                                        static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    const std::string code = e->code;
    in->key(code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat != 0);
    // Keys the game uses are its own; the rest, and the function keys
    // (reload, full screen, developer tools), stay the browser's.
    const std::string name = WebInput::key_name(code);
    // The length test keeps the letter "f" for the game: only longer names that begin with it,
    // such as "f5", go on to the browser.
    return name.empty() || (name.size() >= 2 && name[0] == 'f') ? EM_FALSE : EM_TRUE;
}

EM_BOOL on_motion(int, const EmscriptenDeviceMotionEvent* e, void* self) {
    // Without gravity in the reading there is no telling which way is down, so no tilt can be had
    // from it.
    if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
    static_cast<WebInput*>(self)->motion(e->accelerationIncludingGravityX, e->accelerationIncludingGravityY,
                                         e->accelerationIncludingGravityZ);
    return EM_FALSE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<WebInput*>(self)->focus_lost();
    return EM_FALSE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    if (e->hidden) static_cast<WebInput*>(self)->focus_lost();
    return EM_FALSE;
}

}  // namespace

// The browser keeps `this` as the user pointer, so the object has to stay at its address until the
// destructor has run. The selector is stored because the destructor needs it again. Keys are heard
// on the window, since a canvas does not take keyboard focus by itself.
WebInput::WebInput(Input& input, const char* canvas) : input_(input), canvas_(canvas) {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, on_touch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, on_touch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, on_mouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, on_mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_key);
    emscripten_set_devicemotion_callback(this, EM_TRUE, on_motion);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, on_blur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, on_visibility);
}

// A null callback unregisters the handler. The targets must match those in the constructor; one
// left registered would call into a destroyed object.
WebInput::~WebInput() {
    const char* c = canvas_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_devicemotion_callback(nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

std::string WebInput::key_name(const std::string& code) { return browser_key_name(code); }

// Gives the game's id for a browser finger, making one only at a touch's start. A finger not in
// the map gets -2 and is ignored by touch(), as happens to one still held down when focus_lost()
// emptied the map.
int WebInput::touch_id(int identifier, bool begin) {
    const auto it = fingers_.find(identifier);
    if (it != fingers_.end()) return it->second;
    if (!begin) return -2;
    // The smallest id not in use, so ids stay small and never the mouse's.
    std::set<int> used;
    for (const auto& f : fingers_) used.insert(f.second);
    // With ids 0 and 2 in use, the next finger gets 1.
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[identifier] = id;
    return id;
}

void WebInput::touch(int type, int identifier, float css_x, float css_y) {
    const bool begin = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const int id = touch_id(identifier, begin);
    if (id < 0) return;
    // CSS pixels to drawing-buffer pixels: at a scale of 2, (100, 50) becomes (200, 100).
    const Vec2 at = Vec2(css_x, css_y) * scale_;
    TouchPhase phase = TouchPhase::moved;
    if (begin) phase = TouchPhase::began;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = TouchPhase::ended;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = TouchPhase::cancelled;
    input_.feed_touch(id, phase, at);
    // Forgotten only after the last phase has been fed under its id; from here on a new finger may
    // get that id.
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) fingers_.erase(identifier);
}

void WebInput::mouse(int type, int button, float css_x, float css_y) {
    const Vec2 at = Vec2(css_x, css_y) * scale_;
    // Mouse-up comes from the whole page, so a drag may end off the canvas;
    // its position is then not the canvas's.
    if (type != EMSCRIPTEN_EVENT_MOUSEUP) input_.feed_mouse_move(at);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return;
    // The page numbers the middle button 1 and the right 2; the game the other way round.
    const int ours = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
    // For a press the position was fed above, so the button goes down at the right place. Further
    // buttons, such as a mouse's side buttons, came out as -1 and are dropped.
    if (ours >= 0) input_.feed_mouse_button(ours, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
}

void WebInput::key(const std::string& code, bool down, bool repeat) {
    // A held key sends more key-downs; only the first counts as a press.
    if (repeat) return;
    const std::string name = key_name(code);
    if (!name.empty()) input_.feed_key(name, down);
}

void WebInput::motion(double x, double y, double z) {
    Vec3 tilt;
    if (tilt_from_motion(Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)),
                         web_screen_angle(), tilt))
        input_.feed_tilt(tilt);
}

// The ends of touches under way may never reach the page, so the fingers are forgotten here and
// count again only from a new start.
void WebInput::focus_lost() {
    input_.feed_focus_lost();
    fingers_.clear();
}

// Each back press becomes a full down and up, so the key is never left held; two presses since the
// last poll make two such pairs.
void WebInput::poll() {
    for (int n = web_take_back_presses(); n > 0; --n) {
        input_.feed_key("escape", true);
        input_.feed_key("escape", false);
    }
    poll_gamepads();
}

void WebInput::poll_gamepads() {
    // Takes the snapshot that the count and status calls below read from, so it must come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    EmscriptenGamepadEvent pad;
    bool found = false;
    // The first connected pad with the standard layout plays.
    for (int i = 0; i < count && !found; ++i) {
        if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
        if (std::string(pad.mapping) != "standard") continue;
        // Ends the loop before another status call can overwrite `pad`, which is read below.
        found = true;
    }
    if (found != pad_connected_) {
        pad_connected_ = found;
        input_.feed_gamepad_connected(found);
        if (!found) {
            // A pad that has gone sends no releases, so its held buttons are let go here. Clearing
            // the map makes the next pad start with every button up.
            for (auto& b : pad_buttons_)
                if (b.second) input_.feed_gamepad_button(b.first, false);
            pad_buttons_.clear();
        }
    }
    if (!found) return;
    if (pad.numAxes >= 2) {
        input_.feed_gamepad_axis("left_x", browser_stick(pad.axis[0]));
        // The browser counts a stick's y downwards, hence the minus sign.
        input_.feed_gamepad_axis("left_y", -browser_stick(pad.axis[1]));
    }
    if (pad.numAxes >= 4) {
        input_.feed_gamepad_axis("right_x", browser_stick(pad.axis[2]));
        input_.feed_gamepad_axis("right_y", -browser_stick(pad.axis[3]));
    }
    // In the standard layout buttons 6 and 7 are the analogue triggers, so at least eight buttons
    // must be there before they are read.
    if (pad.numButtons > 7) {
        input_.feed_gamepad_axis("trigger_left", static_cast<float>(std::clamp(pad.analogButton[6], 0.0, 1.0)));
        input_.feed_gamepad_axis("trigger_right", static_cast<float>(std::clamp(pad.analogButton[7], 0.0, 1.0)));
    }
    for (int b = 0; b < pad.numButtons; ++b) {
        const char* name = browser_pad_button(b);
        if (!name) continue;
        const bool down = pad.digitalButton[b] != 0;
        // A name seen for the first time starts as false: a button already held is fed as a press,
        // one at rest feeds nothing.
        bool& was = pad_buttons_[name];
        if (was != down) input_.feed_gamepad_button(name, down);
        was = down;
    }
}

}  // namespace engine
