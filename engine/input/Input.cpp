/*
 * Collects raw input events between frames and turns them into a steady picture of each frame. The
 * feed functions check and queue touches, keys and pad buttons; begin_frame then applies the
 * queues, and the touch and button queries answer from the result. Changes that would hide each
 * other within one frame are spread over several, so a quick tap is still seen. Mouse buttons,
 * axes and tilt skip the queue and change as soon as they are fed. The left mouse button also acts
 * as a touch with an id of its own.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

std::string lowercase(const std::string& name) {
    std::string out = name;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool known_axis(const std::string& axis) {
    return axis == "left_x" || axis == "left_y" || axis == "right_x" || axis == "right_y" || axis == "trigger_left" ||
           axis == "trigger_right";
}

}  // namespace

const char* touch_phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began: return "began";
        case TouchPhase::moved: return "moved";
        case TouchPhase::stationary: return "stationary";
        case TouchPhase::ended: return "ended";
        case TouchPhase::cancelled: return "cancelled";
    }
    return "?";
}

// down_ follows the events at once, while held_ changes only in begin_frame; release_all needs the
// first to know what is down before the queue is applied.
void ButtonStates::feed(const std::string& name, bool down) {
    if (down)
        down_.insert(name);
    else
        down_.erase(name);
    pending_.emplace_back(name, down);
}

// Pressed and released cover one frame only. A press and release fed together give pressed in this
// frame and released in the next. A repeated down for a held name is no new press, and a release
// for a name not held is dropped.
void ButtonStates::begin_frame() {
    pressed_.clear();
    released_.clear();
    std::vector<std::pair<std::string, bool>> later;
    std::set<std::string> deferred;
    for (auto& event : pending_) {
        const std::string& name = event.first;
        // Once one event of a name waits, its later ones wait too, or a second press would
        // overtake the release before it.
        if (deferred.count(name)) {
            later.push_back(std::move(event));
            continue;
        }
        if (event.second) {
            if (held_.insert(name).second) pressed_.insert(name);
        } else if (held_.count(name)) {
            // Pressed since the last frame: it is held for this frame, lifted in the next.
            if (pressed_.count(name)) {
                deferred.insert(name);
                later.push_back(std::move(event));
                continue;
            }
            held_.erase(name);
            released_.insert(name);
        }
    }
    pending_ = std::move(later);
}

void ButtonStates::release_all() {
    // feed erases from down_, so the loop runs over a copy. The releases go through the queue and
    // show up at the next begin_frame.
    const std::set<std::string> down = down_;
    for (const auto& name : down) feed(name, false);
}

void ButtonStates::clear() {
    pending_.clear();
    down_.clear();
    held_.clear();
    pressed_.clear();
    released_.clear();
}

Input& Input::of(Runtime& runtime) { return runtime.services().get<Input>(); }

void Input::feed_touch(int id, TouchPhase phase, Vec2 position) {
    if (id == kMouseTouchId) {
        Log::warning("INPUT: touch id " + std::to_string(id) + " is kept for the mouse; event ignored");
        return;
    }
    if (!finite(position)) {
        Log::warning("INPUT: touch " + std::to_string(id) + " at a non-finite position ignored");
        return;
    }
    push_touch_event(id, phase, position, false);
}

// Keeps each id's events in a valid order: a began first, then moves, then one end. Moves and ends
// of an id that is not down are dropped.
void Input::push_touch_event(int id, TouchPhase phase, Vec2 position, bool from_mouse) {
    const bool down = touch_down_.count(id) != 0;
    switch (phase) {
        case TouchPhase::began:
            // A second down without an up is a move of the same finger.
            if (down) phase = TouchPhase::moved;
            touch_down_.insert(id);
            break;
        case TouchPhase::moved:
        case TouchPhase::stationary:
            if (!down) return;
            // Stationary is queued as a move too, because apply_touch_events works the phase out
            // again from the distance covered.
            phase = TouchPhase::moved;
            break;
        case TouchPhase::ended:
        case TouchPhase::cancelled:
            if (!down) return;
            touch_down_.erase(id);
            break;
    }
    pending_touches_.push_back({id, phase, position, from_mouse});
}

bool Input::real_touch_down() const {
    for (int id : touch_down_)
        if (id != kMouseTouchId) return true;
    return false;
}

void Input::feed_mouse_move(Vec2 position) {
    if (!finite(position)) return;
    mouse_position_ = position;
    if (mouse_touch_down_) push_touch_event(kMouseTouchId, TouchPhase::moved, position, true);
}

void Input::feed_mouse_button(int button, bool down) {
    if (down)
        mouse_buttons_.insert(button);
    else
        mouse_buttons_.erase(button);
    if (button != 0) return;
    // No mouse touch starts while a finger is down, though the button still counts as held. The
    // flag makes sure that an end is sent only for a began that was.
    if (down && !mouse_touch_down_ && !real_touch_down()) {
        mouse_touch_down_ = true;
        push_touch_event(kMouseTouchId, TouchPhase::began, mouse_position_, true);
    } else if (!down && mouse_touch_down_) {
        mouse_touch_down_ = false;
        push_touch_event(kMouseTouchId, TouchPhase::ended, mouse_position_, true);
    }
}

void Input::feed_key(const std::string& name, bool down) {
    if (name.empty()) {
        Log::warning("INPUT: key event without a name ignored");
        return;
    }
    keys_.feed(lowercase(name), down);
}

void Input::feed_gamepad_axis(const std::string& axis, float value) {
    const std::string name = lowercase(axis);
    if (!known_axis(name)) {
        Log::warning("INPUT: unknown gamepad axis '" + axis + "' ignored");
        return;
    }
    // A reading that is not finite counts as centred. Triggers run from 0 to 1 and sticks from -1
    // to 1, so -0.3 becomes 0 on "trigger_left" and stays on "left_x".
    if (!std::isfinite(value)) value = 0.0f;
    const bool trigger = name.compare(0, 8, "trigger_") == 0;
    pad_axes_[name] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::feed_gamepad_button(const std::string& button, bool down) {
    if (button.empty()) return;
    pad_buttons_.feed(lowercase(button), down);
}

// On disconnect the axes read 0 at once, while the buttons are released through the queue.
void Input::feed_gamepad_connected(bool connected) {
    gamepad_connected_ = connected;
    if (!connected) {
        pad_axes_.clear();
        pad_buttons_.release_all();
    }
}

void Input::feed_tilt(Vec3 acceleration) {
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) || !std::isfinite(acceleration.z)) return;
    tilt_ = acceleration;
    has_tilt_ = true;
}

// Ends everything that is down, as the events that would lift it may never arrive. Touches are
// cancelled at their last known place, where a queued position beats the tracked one because it is
// newer.
void Input::feed_focus_lost() {
    // push_touch_event erases the id from touch_down_, so the loop needs a copy.
    const std::set<int> down = touch_down_;
    for (int id : down) {
        const Vec2 at = id == kMouseTouchId ? mouse_position_ : Vec2(0.0f);
        Vec2 last = at;
        for (const auto& t : tracks_)
            if (t.touch.id == id) last = t.touch.position;
        for (const auto& e : pending_touches_)
            if (e.id == id) last = e.position;
        push_touch_event(id, TouchPhase::cancelled, last, id == kMouseTouchId);
    }
    mouse_touch_down_ = false;
    mouse_buttons_.clear();
    keys_.release_all();
    pad_buttons_.release_all();
}

void Input::apply_touch_events() {
    std::vector<TouchEvent> later;
    std::set<int> deferred;
    std::set<int> began_now;
    auto track_of = [this](int id) -> TouchTrack* {
        for (auto& t : tracks_)
            if (t.touch.id == id) return &t;
        return nullptr;
    };
    for (const TouchEvent& e : pending_touches_) {
        // Looked up afresh for each event, since the push_back below may move the tracks.
        TouchTrack* track = track_of(e.id);
        // An id that ended this frame, or began this frame and is ending, waits for the next frame.
        const bool wait =
            deferred.count(e.id) || (track && track->finished) ||
            (track && began_now.count(e.id) && (e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled));
        if (wait) {
            deferred.insert(e.id);
            later.push_back(e);
            continue;
        }
        if (e.phase == TouchPhase::began) {
            TouchTrack fresh;
            fresh.touch = Touch{e.id, TouchPhase::began, e.position, Vec2(0.0f), e.from_mouse};
            fresh.last_frame_position = e.position;
            tracks_.push_back(fresh);
            began_now.insert(e.id);
        } else if (track) {
            track->touch.position = e.position;
            if (e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled) {
                track->touch.phase = e.phase;
                track->finished = true;
            }
        }
    }
    pending_touches_ = std::move(later);

    // Movement is measured over the whole frame: from x 10 through 14 to 20 gives a delta of 10,
    // and a touch that returns to its start is stationary. A touch that began now has no delta,
    // even if it moved since, and a finished one keeps its final phase.
    for (auto& t : tracks_) {
        if (began_now.count(t.touch.id)) {
            t.touch.delta = Vec2(0.0f);
            continue;
        }
        t.touch.delta = t.touch.position - t.last_frame_position;
        if (!t.finished) t.touch.phase = t.touch.delta == Vec2(0.0f) ? TouchPhase::stationary : TouchPhase::moved;
    }
}

// The order matters. Touches that finished last frame go first, which frees their ids for a
// waiting began; positions are saved before events move them, and touches_ is copied once all is
// settled.
void Input::begin_frame() {
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(), [](const TouchTrack& t) { return t.finished; }),
                  tracks_.end());
    for (auto& t : tracks_) t.last_frame_position = t.touch.position;
    apply_touch_events();
    touches_.clear();
    for (const auto& t : tracks_) touches_.push_back(t.touch);
    keys_.begin_frame();
    pad_buttons_.begin_frame();
}

// Drops queued events as well, and nothing is reported as released or cancelled, unlike
// feed_focus_lost.
void Input::reset() { *this = Input(); }

// The pointer is into touches_, which is rebuilt by begin_frame, so don't keep it across frames.
const Touch* Input::find_touch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::key_held(const std::string& name) const { return keys_.held(lowercase(name)); }
bool Input::key_pressed(const std::string& name) const { return keys_.pressed(lowercase(name)); }
bool Input::key_released(const std::string& name) const { return keys_.released(lowercase(name)); }

bool Input::mouse_held(int button) const { return mouse_buttons_.count(button) != 0; }

float Input::gamepad_axis(const std::string& axis) const {
    auto it = pad_axes_.find(lowercase(axis));
    return it == pad_axes_.end() ? 0.0f : it->second;
}

bool Input::gamepad_idle() const {
    if (pad_buttons_.any_held()) return false;
    // Compares with exactly 0, so a stick that rests slightly off centre counts as in use.
    for (const auto& axis : pad_axes_)
        if (axis.second != 0.0f) return false;
    return true;
}

bool Input::gamepad_held(const std::string& button) const { return pad_buttons_.held(lowercase(button)); }
bool Input::gamepad_pressed(const std::string& button) const { return pad_buttons_.pressed(lowercase(button)); }
bool Input::gamepad_released(const std::string& button) const { return pad_buttons_.released(lowercase(button)); }

}  // namespace engine
