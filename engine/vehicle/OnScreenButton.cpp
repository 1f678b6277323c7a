/*
 * Merges two kinds of hold, a count of fingers and an amount from keys or gamepad, into the one
 * `pressed` flag. The end of one kind clears the flag only when the other is gone too. The look is
 * then refreshed from the flag.
 */
#include "engine/vehicle/OnScreenButton.h"

#include <algorithm>
#include <cmath>

namespace engine {

float OnScreenButton::amount() const {
    if (!pressed) return 0.0f;
    // A finger outranks the trigger: 0.4 from the trigger alone gives 0.4, and 1 once a finger
    // joins.
    return pointers_ == 0 && external_ > 0.0f ? external_ : 1.0f;
}

void OnScreenButton::set_external_hold(float amount) {
    const float next = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    const bool was = external_ > 0.0f;
    const bool now = next > 0.0f;
    external_ = next;
    // Acts on edges only, so the 0 sent each frame by idle keys doesn't clear a latched `pressed`.
    if (now && !was) pressed = true;
    if (was && !now && pointers_ == 0) pressed = false;
    show_look();
}

void OnScreenButton::on_pointer_down(const PointerEvent&) {
    ++pointers_;
    pressed = true;
    show_look();
}

void OnScreenButton::on_pointer_up(const PointerEvent&) {
    // An up can arrive after on_disable has zeroed the count, which must not go negative.
    if (pointers_ == 0) return;
    --pointers_;
    if (pointers_ == 0 && external_ <= 0.0f) pressed = false;
    show_look();
}

void OnScreenButton::on_disable() {
    if (pointers_ > 0 || external_ > 0.0f) pressed = false;
    pointers_ = 0;
    external_ = 0.0f;
    // Hidden, it shows at rest when it comes back, whatever holds it then.
    look_.show(object(), false, {});
}

void OnScreenButton::show_look() { look_.show(object(), pressed, {pressed_tint, pressed_scale}); }

void OnScreenButton::describe(Describer<OnScreenButton>& d) {
    d.field("pressed", &OnScreenButton::pressed);
    d.field("pressed_tint", &OnScreenButton::pressed_tint);
    d.field("pressed_scale", &OnScreenButton::pressed_scale);
}

}  // namespace engine
