/*
 * Runs keys, gamepad, fingers and tilt through one path into a single DriverInput. Each frame
 * on_frame shows the current mode's group, then routes the key and pad reading into the on-screen
 * controls; driver_input later reads those same controls back. Tilt mode has no control to carry a
 * key's steering, so direct_steer_ carries it between the two. A held input replaces all of this
 * while it is set.
 */
#include "engine/vehicle/OnScreenControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/vehicle/ControlSettings.h"

namespace engine {

namespace {

// The finite test comes first because std::clamp hands NaN straight back; an infinite value also
// gives 0, not full lock.
float clean_axis(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

float amount_of(const CompRef<OnScreenButton>& button) {
    const OnScreenButton* b = button.get();
    return b && b->active_and_enabled() ? b->amount() : 0.0f;
}

void hold_button(const CompRef<OnScreenButton>& button, float amount) {
    if (OnScreenButton* b = button.get()) b->set_external_hold(amount);
}

// Values past the zone are not rescaled: with a zone of 0.15, 0.15 gives 0 but 0.16 stays 0.16.
float dead_zone(float v, float zone) { return std::fabs(v) <= zone ? 0.0f : v; }

}  // namespace

void VehicleControls::on_frame() {
    show_mode();
    route_keys_and_gamepad(ControlSettings::of(runtime()).effective_mode());
}

void VehicleControls::show_mode() {
    const std::int32_t mode = ControlSettings::of(runtime()).effective_mode();
    Object* current = (mode == ControlSettings::kDirectionButtons ? buttons_group
                       : mode == ControlSettings::kTilt           ? tilt_group
                                                                  : wheel_group)
                          .get();
    // A group that holds the controls themselves would hide them: a scene fault, left alone.
    auto usable = [this](Object* group) { return group && group != &object() && !object().is_descendant_of(group); };
    // Skipping `current` matters when two modes share one group: switching it off and on again
    // would make its controls let go.
    for (const ObjectRef* group : {&buttons_group, &tilt_group, &wheel_group})
        if (Object* g = group->get(); usable(g) && g != current) g->set_active(false);
    if (usable(current)) current->set_active(true);
}

void VehicleControls::route_keys_and_gamepad(std::int32_t mode) {
    const Input& in = Input::of(runtime());
    // Nothing held and every axis at rest reads as all zeros below: skip the look-ups by name.
    if (in.no_key_held() && in.gamepad_idle()) {
        // The zeros still have to be sent: they end holds begun on an earlier frame and clear
        // direct_steer_.
        route(mode, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    auto key = [&](const char* a, const char* b) { return in.key_held(a) || in.key_held(b); };
    const float throttle = key("up", "w") ? 1.0f : in.gamepad_axis("trigger_right");
    const float braking = key("down", "s") ? 1.0f : in.gamepad_axis("trigger_left");
    const float hand = in.key_held("space") || in.gamepad_held("b") ? 1.0f : 0.0f;
    // Left and right together cancel to 0, which lets the stick decide.
    float steer = (key("right", "d") ? 1.0f : 0.0f) - (key("left", "a") ? 1.0f : 0.0f);
    if (steer == 0.0f) steer = dead_zone(in.gamepad_axis("left_x"), stick_dead_zone);
    route(mode, dead_zone(throttle, stick_dead_zone), dead_zone(braking, stick_dead_zone), hand, steer);
}

void VehicleControls::route(std::int32_t mode, float throttle, float braking, float hand, float steer) {
    hold_button(accelerate, throttle);
    hold_button(brake, braking);
    hold_button(handbrake, hand);
    const bool buttons = mode == ControlSettings::kDirectionButtons;
    // A steer of -0.4 holds the left button by 0.4 and the right by 0. In the other modes both get
    // 0, so no hold outlasts a mode change.
    hold_button(steer_left, buttons ? std::max(0.0f, -steer) : 0.0f);
    hold_button(steer_right, buttons ? std::max(0.0f, steer) : 0.0f);
    if (OnScreenSteeringWheel* w = wheel.get())
        w->set_external_steer(mode == ControlSettings::kSteeringWheel ? steer : 0.0f);
    direct_steer_ = mode == ControlSettings::kTilt ? steer : 0.0f;
}

// With tilt_full 0.5, a tilt of 0.2 steers 0.4 and 0.7 is clamped to 1. A tilt_full that is zero,
// negative or not finite falls back to 0.5, which keeps the division sound.
float VehicleControls::tilt_steer() const {
    const Input& in = Input::of(runtime());
    if (!in.has_tilt()) return 0.0f;
    const float full = std::isfinite(tilt_full) && tilt_full > 0.0f ? tilt_full : 0.5f;
    const float x = in.tilt().x;
    if (std::fabs(x) <= tilt_dead_zone) return 0.0f;
    return std::clamp(x / full, -1.0f, 1.0f);
}

DriverInput VehicleControls::driver_input() const {
    // Tested before hold_, so hiding the root silences a hold without clearing it; the hold
    // applies again once the root is shown.
    if (!active_and_enabled()) return {};
    if (hold_) return *hold_;
    DriverInput d;
    switch (ControlSettings::of(runtime()).effective_mode()) {
        case ControlSettings::kDirectionButtons: d.steer = amount_of(steer_right) - amount_of(steer_left); break;
        // Keys or the stick win over the device's tilt for as long as they steer at all.
        case ControlSettings::kTilt: d.steer = direct_steer_ != 0.0f ? direct_steer_ : tilt_steer(); break;
        default: {
            const OnScreenSteeringWheel* w = wheel.get();
            d.steer = w && w->active_and_enabled() ? w->steering_input() : 0.0f;
        }
    }
    d.steer = clean_axis(d.steer, -1.0f, 1.0f);
    // Both pedals may be down at once: accelerate 1 with brake 0.3 gives 0.7.
    d.throttle = clean_axis(amount_of(accelerate) - amount_of(brake), -1.0f, 1.0f);
    d.handbrake = amount_of(handbrake) > 0.0f;
    return d;
}

// Cleaned on the way in, since driver_input returns the held value as it is.
void VehicleControls::hold(DriverInput input) {
    input.throttle = clean_axis(input.throttle, -1.0f, 1.0f);
    input.steer = clean_axis(input.steer, -1.0f, 1.0f);
    input.brake = clean_axis(input.brake, 0.0f, 1.0f);
    hold_ = input;
}

void VehicleControls::describe(Describer<VehicleControls>& d) {
    d.field("wheel", &VehicleControls::wheel);
    d.field("steer_left", &VehicleControls::steer_left);
    d.field("steer_right", &VehicleControls::steer_right);
    d.field("accelerate", &VehicleControls::accelerate);
    d.field("brake", &VehicleControls::brake);
    d.field("handbrake", &VehicleControls::handbrake);
    d.field("buttons_group", &VehicleControls::buttons_group);
    d.field("tilt_group", &VehicleControls::tilt_group);
    d.field("wheel_group", &VehicleControls::wheel_group);
    d.field("tilt_full", &VehicleControls::tilt_full);
    d.field("tilt_dead_zone", &VehicleControls::tilt_dead_zone);
    d.field("stick_dead_zone", &VehicleControls::stick_dead_zone);
}

}  // namespace engine
