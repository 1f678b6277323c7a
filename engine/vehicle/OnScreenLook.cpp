/*
 * Swaps an object's image colour and layout sizes between rest and held, saving the rest values on
 * press and writing them back on release.
 */
#include "engine/vehicle/OnScreenLook.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

float finite_positive_or_one(float v) { return std::isfinite(v) && v > 0.0f ? v : 1.0f; }

Vec3 tinted(Vec3 color, Vec3 tint) {
    Vec3 out;
    for (int k = 0; k < 3; ++k) {
        // A non-finite tint channel leaves that colour channel unchanged.
        const float t = std::isfinite(tint[k]) ? tint[k] : 1.0f;
        out[k] = std::clamp(color[k] * t, 0.0f, 1.0f);
    }
    return out;
}

}  // namespace

void OnScreenLook::show(Object& object, bool held, const HeldLook& look) {
    // Acts only on a change of state: a second held call would save the darkened colour as the
    // rest colour and shrink 0.9 to 0.81.
    if (held == held_) return;
    held_ = held;
    Image* image = object.get<Image>();
    RectLayout* layout = object.get<RectLayout>();
    PortraitLayout* tall = object.get<PortraitLayout>();
    if (held) {
        if (image) {
            rest_color_ = image->color;
            image->color = tinted(image->color, look.tint);
        }
        if (layout) {
            rest_size_ = layout->size;
            layout->size *= finite_positive_or_one(look.scale);
        }
        if (tall) {
            rest_tall_size_ = tall->size;
            tall->size *= finite_positive_or_one(look.scale);
        }
        return;
    }
    // Overwrites whatever was set on these fields during the hold.
    if (image) image->color = rest_color_;
    if (layout) layout->size = rest_size_;
    if (tall) tall->size = rest_tall_size_;
}

}  // namespace engine
