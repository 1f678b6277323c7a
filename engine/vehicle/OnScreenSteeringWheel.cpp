/*
 * Adds up a finger's movement around the wheel's centre into angle_, which is reported as a share
 * of the limit. A press records a grip direction and each later drag adds the change since the
 * last one, so turns beyond 180 degrees accumulate instead of wrapping. With no finger on it,
 * on_frame moves the angle towards the external target or back to zero.
 */
#include "engine/vehicle/OnScreenSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

// Closer to the centre than this share of the wheel's radius, the finger's direction is too unsteady to turn by.
constexpr float kDeadRadius = 0.1f;

// Takes the short way round: a finger passing from 170 to -170 degrees gives -340, which becomes
// 20, a small clockwise turn.
float signed_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

float OnScreenSteeringWheel::limit() const {
    return std::isfinite(max_angle) && max_angle > 0.0f ? max_angle : kDefaultMaxAngle;
}

float OnScreenSteeringWheel::steering_input() const { return std::clamp(angle_ / limit(), -1.0f, 1.0f); }

void OnScreenSteeringWheel::set_external_steer(float target) {
    external_ = std::isfinite(target) ? std::clamp(target, -1.0f, 1.0f) : 0.0f;
}

void OnScreenSteeringWheel::on_pointer_down(const PointerEvent& event) {
    UiRect rect;
    // The first finger owns the wheel, and others are ignored until it lets go.
    if (held_ || !ui_rect(object(), rect)) return;
    held_ = true;
    pointer_ = event.pointer_id;
    // With the old grip forgotten, the first drag only records a direction, so the wheel doesn't
    // jump to the finger.
    has_grip_ = false;
    drag_to(event.position);
    show_held();
}

void OnScreenSteeringWheel::on_pointer_up(const PointerEvent& event) {
    if (held_ && event.pointer_id == pointer_) held_ = false;
    show_held();
}

void OnScreenSteeringWheel::drag_to(Vec2 point) {
    UiRect rect;
    if (!ui_rect(object(), rect)) return;
    const Vec2 offset = point - rect.center();
    // For a 200 by 300 rectangle this is 10 units from the centre. The last grip is kept, and the
    // next drag outside measures from it.
    if (glm::length(offset) <= kDeadRadius * 0.5f * std::min(rect.size.x, rect.size.y)) return;
    // Screen y grows downwards, so the angle grows clockwise.
    const float direction = glm::degrees(std::atan2(offset.y, offset.x));
    // The grip moves on even when the angle is at its stop, so turning back takes effect at once.
    if (has_grip_) angle_ = std::clamp(angle_ + signed_degrees(direction - grip_angle_), -limit(), limit());
    grip_angle_ = direction;
    has_grip_ = true;
}

void OnScreenSteeringWheel::turn_towards(float target, float speed, float dt) {
    const float step = speed * dt;
    // Landing exactly on a target within one step prevents swinging around it: 720 degrees per
    // second over 0.02 s is a step of 14.4. A speed of zero or less jumps straight there.
    if (!std::isfinite(step) || speed <= 0.0f || std::fabs(target - angle_) <= step)
        angle_ = target;
    else
        angle_ += target > angle_ ? step : -step;
}

void OnScreenSteeringWheel::on_frame() {
    if (held_) {
        // The touch is polled too, so the wheel is let go even if no up event reaches it.
        const Touch* touch = Input::of(runtime()).find_touch(pointer_);
        if (!touch || touch->phase == TouchPhase::ended || touch->phase == TouchPhase::cancelled)
            held_ = false;
        else
            drag_to(touch->position);
    }
    // Not an else: a finger found lost just above starts the return in the same frame.
    if (!held_) {
        const float dt = static_cast<float>(runtime().clock().unscaled_dt);
        if (external_ != 0.0f)
            turn_towards(external_ * limit(), key_turn_speed, dt);
        else
            turn_towards(0.0f, return_speed, dt);
    }
    show_angle();
    show_held();
}

void OnScreenSteeringWheel::on_disable() {
    held_ = false;
    external_ = 0.0f;
    angle_ = 0.0f;
    show_angle();
    show_held();
}

void OnScreenSteeringWheel::show_angle() {
    if (angle_ == shown_angle_) return;
    Vec3 euler = object().local_euler();
    euler.z = -angle_;
    object().set_local_euler(euler);
    shown_angle_ = angle_;
}

void OnScreenSteeringWheel::describe(Describer<OnScreenSteeringWheel>& d) {
    d.field("max_angle", &OnScreenSteeringWheel::max_angle);
    d.field("return_speed", &OnScreenSteeringWheel::return_speed);
    d.field("key_turn_speed", &OnScreenSteeringWheel::key_turn_speed);
    d.field("held_tint", &OnScreenSteeringWheel::held_tint);
}

}  // namespace engine
