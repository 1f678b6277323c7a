/*
 * Holds the behaviour of the UI components and registers their types. A Button turns a press and a
 * release into a click, told first to the runtime's ButtonClicks listeners and then to its own
 * on_click event. A Slider passes new values through one clamping function before storing them.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ModalPanel.h"

namespace engine {

void Text::describe(Describer<Text>& d) {
    d.field("text", &Text::text);
    d.field("font_size", &Text::font_size);
    d.field("color", &Text::color);
}

void Image::set_fill_amount(float amount) { fill_amount = std::clamp(amount, 0.0f, 1.0f); }

void Image::describe(Describer<Image>& d) {
    d.field("fill_amount", &Image::fill_amount);
    d.field("color", &Image::color);
    d.field("alpha", &Image::alpha);
    d.field("picture", &Image::picture);
    d.field("raycast_target", &Image::raycast_target);
}

void RawImage::describe(Describer<RawImage>& d) {
    d.field("picture", &RawImage::picture);
    d.field("u", &RawImage::u);
    d.field("v", &RawImage::v);
    d.field("width", &RawImage::width);
    d.field("height", &RawImage::height);
    d.field("color", &RawImage::color);
}

void Button::on_pointer_down(const PointerEvent&) {
    if (can_use()) pressed_ = true;
}

void Button::on_pointer_up(const PointerEvent&) {
    // A click is a press and a release on the same, still usable, button.
    const bool was_pressed = pressed_;
    // Cleared before the checks and handlers, so a release on a button that has become unusable
    // still ends the press, and handlers see pressed() as false.
    pressed_ = false;
    if (!was_pressed || !can_use()) return;
    ButtonClicks::of(runtime()).clicked(*this);
    on_click.fire();
}

ButtonClicks& ButtonClicks::of(Runtime& runtime) { return runtime.services().get<ButtonClicks>(); }

// Ids count up from 1 and a forgotten one is not handed to the next listener, so clicked() cannot
// take a newcomer for one that left.
std::uint32_t ButtonClicks::listen(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
}

void ButtonClicks::forget(std::uint32_t id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; }),
        listeners_.end());
}

void ButtonClicks::clicked(Button& button) {
    // A listener may come or go while the click is told: those there at the
    // start hear it, unless they left before their turn.
    std::vector<std::uint32_t> ids;
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    // Ids are looked up afresh each round because a listener may change the vector, which would
    // invalidate iterators held across the call.
    for (std::uint32_t id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
        if (it == listeners_.end()) continue;
        // A copy, because a listener that forgets itself, or adds another and makes the vector
        // grow, would otherwise destroy the function while it runs.
        const Listener listener = it->second;
        listener(button);
    }
}

void Button::describe(Describer<Button>& d) {
    d.field("interactable", &Button::interactable);
    d.field("on_click", &Button::on_click);
}

float Slider::clamp_value(float v) const {
    // NaN and infinities become min_value here, since clamping would let NaN through.
    if (!std::isfinite(v)) v = min_value;
    // std::clamp needs its low bound first, so a slider whose min_value exceeds its max_value has
    // the two swapped for the test.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
    const float next = clamp_value(v);
    // Compared after clamping: asking for 1.5 on a 0..1 slider already at 1 fires nothing. It also
    // stops a handler that sets the same value again from looping.
    if (next == value) return;
    // Stored before the event fires, so handlers that read the slider see the new value.
    value = next;
    on_value_changed.fire(Value(value));
}

void Slider::set_value_without_notify(float v) { value = clamp_value(v); }

void Slider::describe(Describer<Slider>& d) {
    d.field("value", &Slider::value);
    d.field("min_value", &Slider::min_value);
    d.field("max_value", &Slider::max_value);
    d.field("whole_numbers", &Slider::whole_numbers);
    d.field("interactable", &Slider::interactable);
    d.field("on_value_changed", &Slider::on_value_changed);
}

// Also covers the canvas, layout and modal panel types, which are declared in headers of their
// own.
void register_ui_components(Registry& r) {
    r.add<Text>("UIText");
    r.add<Image>("UIImage");
    r.add<RawImage>("UIRawImage");
    r.add<Button>("UIButton");
    r.add<Slider>("UISlider");
    r.add<Canvas>("UICanvas");
    r.add<RectLayout>("UIRectLayout");
    r.add<PortraitLayout>("UIPortraitLayout");
    r.add<ModalPanel>("UIModalPanel");
}

}  // namespace engine
