#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Registry.h"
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
    pressed_ = false;
    if (was_pressed && can_use()) on_click.fire();
}

void Button::describe(Describer<Button>& d) {
    d.field("interactable", &Button::interactable);
    d.field("on_click", &Button::on_click);
}

float Slider::clamp_value(float v) const {
    if (!std::isfinite(v)) v = min_value;
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    return whole_numbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
    const float next = clamp_value(v);
    if (next == value) return;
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

void register_ui_components(Registry& r) {
    r.add<Text>("UIText");
    r.add<Image>("UIImage");
    r.add<RawImage>("UIRawImage");
    r.add<Button>("UIButton");
    r.add<Slider>("UISlider");
    r.add<Canvas>("UICanvas");
    r.add<RectLayout>("UIRectLayout");
    r.add<ModalPanel>("UIModalPanel");
}

}  // namespace engine
