/*
 * Queues path-driven cars that enter against the light and pauses each one's tween at its own slot
 * before the line. A trigger entry fills queue_ and wakes the frame callback, which then holds the
 * queue or, on green, releases all of it. The queue, the waiting count and the idle flag must
 * change together.
 */
#include "game/traffic/TrafficLightStop.h"

#include <algorithm>

#include "engine/path/PathMover.h"
#include "game/traffic/TrafficLightsControl.h"
#include "game/traffic/TrafficLightsControl1.h"

namespace game {

namespace {

// The collider may sit on a child of the car, so the search climbs to the nearest object with a
// mover.
engine::PathMover* mover_of(engine::Object& o) {
    for (engine::Object* up = &o; up; up = up->parent())
        if (auto* mover = up->get<engine::PathMover>()) return mover;
    return nullptr;
}

bool lamp_on(const engine::ObjectRef& lamp) {
    const engine::Object* o = lamp.get();
    return o && o->active_self();
}

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0.0f;
    return v;
}

}  // namespace

bool TrafficLightStop::green() const {
    const engine::Object* head = faults_.object(*this, &TrafficLightStop::light);
    if (!head) return true;
    if (!(head->ref() == head_) || head->components().size() != head_components_) {
        head_ = head->ref();
        head_components_ = head->components().size();
        one_ = head->get<TrafficLightsControl>();
        crossing_ = head->get<TrafficLightsControl1>();
    }
    if (one_) return lamp_on(one_->green);
    if (crossing_) return lamp_on(crossing_->green);
    faults_.field(*this, &TrafficLightStop::light, "carries no traffic light head");
    return true;
}

bool TrafficLightStop::heading_in(const engine::Object& car) const {
    // True only for headings less than 60 degrees apart; scaling by both lengths avoids a
    // division, and a zero-length heading gives false.
    const engine::Vec3 a = flat(car.forward()), b = flat(object().forward());
    return glm::dot(a, b) > 0.5f * glm::length(a) * glm::length(b);
}

void TrafficLightStop::on_trigger_enter(engine::Object& other) {
    engine::PathMover* mover = mover_of(other);
    if (!mover || green() || !heading_in(mover->object())) return;
    const auto same = [mover](const engine::CompRef<engine::PathMover>& r) { return r.get() == mover; };
    // A car entering twice, say through a second collider, would otherwise take two slots and push
    // those behind it back.
    if (std::none_of(queue_.begin(), queue_.end(), same)) queue_.emplace_back(mover);
    waiting.value = static_cast<std::int32_t>(queue_.size());
    set_frame_idle(false);
}

void TrafficLightStop::on_start() { set_frame_idle(queue_.empty()); }

void TrafficLightStop::on_frame() {
    if (queue_.empty()) return;
    if (green())
        release();
    else
        hold_queue();
}

void TrafficLightStop::release() {
    // A reference that no longer resolves is skipped, and so is a disabled mover, which something
    // else has halted.
    for (const auto& ref : queue_)
        if (engine::PathMover* mover = ref.get(); mover && mover->enabled()) mover->tween().play();
    queue_.clear();
    waiting.value = 0;
    set_frame_idle(true);
}

void TrafficLightStop::hold_queue() {
    const engine::Vec3 line = flat(object().position());
    // The tiny z keeps normalize from dividing by zero when the object faces straight up or down.
    const engine::Vec3 ahead = glm::normalize(flat(object().forward()) + engine::Vec3(0.0f, 0.0f, 1e-6f));
    float slot = front;
    for (const auto& ref : queue_) {
        engine::PathMover* mover = ref.get();
        // A vanished car adds no gap, so the cars after it move up one slot.
        if (!mover) continue;
        // Distance still to go along the lane, negative past the line. With front 2.5 and gap 7.5,
        // the first three cars pause at 2.5, 10 and 17.5.
        const float left = glm::dot(line - flat(mover->object().position()), ahead);
        if (left <= slot && mover->tween().is_playing()) mover->tween().pause();
        slot += gap;
    }
}

void TrafficLightStop::describe(engine::Describer<TrafficLightStop>& d) {
    d.field("light", &TrafficLightStop::light);
    d.field("front", &TrafficLightStop::front);
    d.field("gap", &TrafficLightStop::gap);
    d.field("waiting", &TrafficLightStop::waiting);
}

}  // namespace game
