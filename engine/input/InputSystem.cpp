/*
 * Turns each frame's touches into presses, releases and slider drags. before_frame first advances
 * the input, then dispatches to the current scene if there is one. The object under a touch's
 * first event is kept in captures_ by pointer id, and later events of that pointer go to it
 * without a new hit test. The entry goes when the touch ends or is cancelled, or when the scene
 * changes or ends.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

PointerEvent event_of(const Touch& t) { return PointerEvent{t.id, t.position, t.delta}; }

// Handlers may hide the object or add components: walk a copy and re-check each one.
template <class Send>
void send_to(Object& object, Send send) {
    std::vector<Component*> targets;
    for (const auto& c : object.components()) targets.push_back(c.get());
    for (Component* c : targets)
        if (c->active_and_enabled()) send(*c);
}

// Only the horizontal position counts. With a rect starting at x 100 and 200 wide, a point at x
// 150 gives t 0.25, so a slider from 0 to 10 gets 2.5. Points beyond either end clamp to the
// minimum or maximum.
void drag_slider(Object& object, Vec2 point) {
    auto* slider = object.get<Slider>();
    if (!slider || !slider->can_use()) return;
    UiRect rect;
    if (!ui_rect(object, rect) || rect.size.x <= 0.0f) return;
    const float t = std::clamp((point.x - rect.min.x) / rect.size.x, 0.0f, 1.0f);
    slider->set_value(slider->min_value + t * (slider->max_value - slider->min_value));
}

}  // namespace

void InputSystem::before_frame(Runtime& runtime) {
    Input::of(runtime).begin_frame();
    if (runtime.scene()) dispatch(*runtime.scene());
}

Object* InputSystem::captured(int pointer_id) const {
    for (const auto& c : captures_)
        if (c.first == pointer_id) return c.second.get();
    return nullptr;
}

void InputSystem::dispatch(Scene& scene) {
    // Copies: a handler may feed input or change the scene's UI.
    const std::vector<Touch> touches = Input::of(scene.runtime()).touches();
    for (const Touch& t : touches) {
        const PointerEvent event = event_of(t);
        if (t.phase == TouchPhase::began) {
            // A new press drops any capture left under the same id, even when it then hits
            // nothing, so a pointer has at most one entry.
            captures_.erase(
                std::remove_if(captures_.begin(), captures_.end(), [&](const auto& c) { return c.first == t.id; }),
                captures_.end());
            Object* hit = hit_test(scene, t.position).object;
            if (!hit) continue;
            // Stored before the handlers run, so captured() already answers inside
            // on_pointer_down.
            captures_.emplace_back(t.id, hit->ref());
            send_to(*hit, [&](Component& c) { c.on_pointer_down(event); });
            // The press itself moves the slider to the touched point, before any drag.
            drag_slider(*hit, t.position);
            continue;
        }
        auto it = std::find_if(captures_.begin(), captures_.end(), [&](const auto& c) { return c.first == t.id; });
        if (it == captures_.end()) continue;
        Object* object = it->second.get();
        if (t.phase == TouchPhase::moved) {
            // A hidden object keeps its capture, but its slider stops following the pointer.
            if (object && object->active()) drag_slider(*object, t.position);
        } else if (t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled) {
            // Erased before the handlers run, because they may change captures_ and leave the
            // iterator invalid.
            captures_.erase(it);
            if (object) send_to(*object, [&](Component& c) { c.on_pointer_up(event); });
        }
    }
}

}  // namespace engine
