/*
 * Translates SDL events into calls on the Input it refers to, which must outlive it. The event
 * loop passes each event to handle, which brings positions to framebuffer pixels and axes to fixed
 * ranges before feeding them on. Three maps carry state between events: fingers to small touch
 * ids, and open controllers and sensors by SDL instance id, which are closed on destruction.
 * Controllers open themselves through their added events, but tilt arrives only after open_sensors
 * has been called.
 */
#include "engine/render/SdlInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace engine {

namespace {

// The share of a stick's travel around its centre that counts as rest.
constexpr float kStickDeadZone = 0.12f;

// The range beyond the dead zone is stretched back to 0..1, so the value grows from 0 at its edge
// instead of jumping to 0.12. A raw 16384 is about 0.5 and gives (0.5 - 0.12) / 0.88, about 0.43.
// The clamp is for -32768, which would land just below -1.
float stick(Sint16 raw, bool flip) {
    float v = std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
    if (flip) v = -v;
    const float magnitude = std::abs(v);
    if (magnitude < kStickDeadZone) return 0.0f;
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

const char* axis_name(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return "left_x";
        case SDL_CONTROLLER_AXIS_LEFTY: return "left_y";
        case SDL_CONTROLLER_AXIS_RIGHTX: return "right_x";
        case SDL_CONTROLLER_AXIS_RIGHTY: return "right_y";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "trigger_left";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "trigger_right";
        default: return nullptr;
    }
}

// Accelerometers report in the device's own axes; turn them into those of
// the landscape screen the game is shown on.
Vec3 landscape_tilt(Vec3 a) {
    // A quarter turn about the axis out of the screen, so z stays as it is: in landscape a reading
    // of (0, 1, 0) becomes (-1, 0, 0). Portrait and unknown orientations pass unchanged.
    switch (SDL_GetDisplayOrientation(0)) {
        case SDL_ORIENTATION_LANDSCAPE: return Vec3(-a.y, a.x, a.z);
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return Vec3(a.y, -a.x, a.z);
        default: return a;
    }
}

}  // namespace

SdlInput::SdlInput(Input& input) : input_(input) {}

SdlInput::~SdlInput() { close_all(); }

void SdlInput::close_all() {
    for (auto& c : controllers_) SDL_GameControllerClose(c.second);
    controllers_.clear();
    for (auto& s : sensors_) SDL_SensorClose(s.second);
    sensors_.clear();
}

void SdlInput::open_sensors() {
    // Devices are opened by index but stored by instance id, because that is what sensor events
    // carry.
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_[SDL_SensorGetInstanceID(s)] = s;
    }
}

std::string SdlInput::key_name(SDL_Scancode code) {
    if (code == SDL_SCANCODE_AC_BACK) return "escape";
    std::string name = SDL_GetScancodeName(code);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of non-ASCII names can be.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Returns the id a finger already holds, or gives it one when it begins. A finger that is unknown
// and not beginning gets -2, which handle drops. With ids 0 and 1 held, lifting 0 makes the next
// finger 0 again.
int SdlInput::touch_id(SDL_FingerID finger, bool begin) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!begin) return -2;
    // The smallest id not in use, so ids stay small and never the mouse's.
    std::set<int> used;
    for (const auto& f : fingers_) used.insert(f.second);
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::handle(const SDL_Event& e, Vec2 points, Vec2 pixels) {
    // A window of 800 by 600 points on 1600 by 1200 pixels gives a scale of 2. A window without
    // size gets 1, which avoids dividing by zero.
    const Vec2 scale = points.x > 0 && points.y > 0 ? pixels / points : Vec2(1.0f);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id; they are skipped since the
            // finger events already feed them.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.feed_mouse_move(Vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            // Moves first, so that the press or release happens at the event's own position even
            // if no motion came before it.
            input_.feed_mouse_move(Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale);
            input_.feed_mouse_button(button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool begin = e.type == SDL_FINGERDOWN;
            const int id = touch_id(e.tfinger.fingerId, begin);
            if (id < 0) break;
            // Finger positions are fractions of the window, 0 to 1, so they take the pixel size
            // directly and not the scale.
            const Vec2 at = Vec2(e.tfinger.x, e.tfinger.y) * pixels;
            const TouchPhase phase = begin                    ? TouchPhase::began
                                     : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                              : TouchPhase::moved;
            input_.feed_touch(id, phase, at);
            // Forgotten only after the end has been fed under its id, which is then free for the
            // next finger.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key repeats its down event; only the first one is fed.
            if (e.key.repeat) break;
            if (const std::string name = key_name(e.key.keysym.scancode); !name.empty())
                input_.feed_key(name, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removed event it is the instance id,
            // hence the key used for the map.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                input_.feed_gamepad_connected(true);
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // Stays connected while another controller is still open.
            input_.feed_gamepad_connected(!controllers_.empty());
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const char* axis = axis_name(e.caxis.axis)) {
                // Relies on SDL numbering the trigger axes after the stick axes. Triggers get no
                // dead zone, and only sticks' vertical axes are flipped, as SDL counts down as
                // positive.
                const bool trigger = e.caxis.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT;
                const bool vertical =
                    e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
                const float value =
                    trigger ? std::max(e.caxis.value, Sint16(0)) / 32767.0f : stick(e.caxis.value, vertical);
                input_.feed_gamepad_axis(axis, value);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name =
                    SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                input_.feed_gamepad_button(name, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            if (sensors_.count(e.sensor.which)) {
                const Vec3 a(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]);
                // SDL reports metres per second squared; after the division a device at rest reads
                // a length of about 1.
                input_.feed_tilt(landscape_tilt(a / SDL_STANDARD_GRAVITY));
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_.feed_focus_lost();
                // Fingers still down lose their ids, so their later moves and lifts are ignored
                // until they touch again.
                fingers_.clear();
            }
            break;
        default: break;
    }
}

}  // namespace engine
