// The goal icon on the compass strip (the strip's heading band,
// "compass_band", is one of the engine's own pictures).
#include "game/art/GameArt.h"

#include "engine/view/Painter.h"

namespace game {

namespace {

using engine::Painter;
using engine::PicturePtr;
using engine::Rgba;

// A round pin pointing down at the strip, tinted by the image colour.
PicturePtr quest_icon() {
    Painter p("quest_icon", 128, 128, false);
    using engine::paint::radius;
    const auto pin = [](float x, float y) {
        const bool head = radius(x, y + 0.25f) <= 0.62f;
        const bool point = y >= -0.25f && y <= 0.95f && std::abs(x) <= 0.62f * (0.95f - y) / 1.2f;
        return head || point;
    };
    p.shape(pin, Rgba(0.1f, 0.1f, 0.1f, 0.9f));
    p.shape([&](float x, float y) { return pin(x * 1.18f, y * 1.12f + 0.02f); }, Rgba(1.0f, 0.78f, 0.15f, 1.0f));
    p.shape([](float x, float y) { return radius(x, y + 0.25f) <= 0.24f; }, engine::paint::kWhite);
    return p.finish();
}

}  // namespace

void add_navigation_pictures(engine::PictureRegistry& pictures) {
    pictures.add("quest_icon", quest_icon);
}

}  // namespace game
