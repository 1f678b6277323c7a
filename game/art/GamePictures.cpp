// The game's interface pictures: shapes on transparent, tinted by the image colour.
#include "game/art/GameArt.h"

#include <cmath>

#include "engine/view/Painter.h"

namespace game {

namespace {

using engine::Painter;
using engine::PicturePtr;
using engine::Rgba;
using engine::paint::grey;
using engine::paint::in_rounded_rect;
using engine::paint::radius;

// Shapes are laid from back to front, so the hub discs must come after the spokes to cover the
// place where they cross.
PicturePtr steering_wheel() {
    Painter p("steering_wheel", 256, 256, false);
    const Rgba rim = grey(0.92f), spoke = grey(0.80f);
    p.shape([](float x, float y) { return radius(x, y) <= 0.97f && radius(x, y) >= 0.76f; }, rim);
    // The spokes run out to 0.8, past the ring's inner edge at 0.76, so no gap shows between spoke
    // and rim.
    p.shape([](float x, float y) { return std::abs(y) < 0.09f && std::abs(x) < 0.8f; }, spoke);
    p.shape([](float x, float y) { return std::abs(x) < 0.09f && y > 0.0f && y < 0.8f; }, spoke);
    p.shape([](float x, float y) { return radius(x, y) <= 0.26f; }, rim);
    p.shape([](float x, float y) { return radius(x, y) <= 0.12f; }, grey(0.6f));
    return p.finish();
}

PicturePtr pedal() {
    Painter p("pedal", 128, 192, false);
    p.shape([](float x, float y) { return in_rounded_rect(x, y, 0.9f, 0.95f, 0.3f); }, engine::paint::kWhite);
    // Dark bars 0.08 high repeat every 0.3. Adding 2.0 keeps the dividend of fmod positive: at y =
    // -0.45 it gives 1.55, remainder 0.05, a bar. Without it negative y would leave negative
    // remainders, all below 0.08, and fill that half solid.
    p.shape([](float x,
               float y) { return std::abs(x) < 0.65f && std::fmod(y + 2.0f, 0.3f) < 0.08f && std::abs(y) < 0.75f; },
            grey(0.55f));
    return p.finish();
}

PicturePtr coin() {
    Painter p("coin", 128, 128, false);
    p.shape([](float x, float y) { return radius(x, y) <= 0.96f; }, Rgba(0.85f, 0.62f, 0.12f, 1.0f));
    p.shape([](float x, float y) { return radius(x, y) <= 0.80f; }, Rgba(1.0f, 0.82f, 0.25f, 1.0f));
    // A part-transparent glint, centred at (-0.25, -0.25); it must come last to lie over the face.
    p.shape([](float x, float y) { return radius(x + 0.25f, y + 0.25f) <= 0.22f; }, Rgba(1.0f, 0.95f, 0.7f, 0.6f));
    return p.finish();
}

// The parking-brake lamp: a "P" in a ring between two brackets, lit on a
// dark disc, so that the image colour tints the symbol and darkens the rest.
bool in_letter_p(float x, float y) {
    const bool stem = x >= -0.17f && x < -0.07f && std::abs(y) < 0.24f;
    const bool bars = x >= -0.17f && x < -0.02f && (std::abs(y + 0.195f) < 0.045f || std::abs(y - 0.005f) < 0.045f);
    const float bowl = radius(x + 0.02f, y + 0.095f);
    return stem || bars || (x >= -0.02f && bowl < 0.145f && bowl >= 0.055f);
}

// The brackets: arcs either side of the ring, 50 degrees above and below the middle.
bool in_brackets(float x, float y) {
    const float r = radius(x, y);
    return r >= 0.64f && r < 0.76f && std::abs(y) < 1.19f * std::abs(x);
}

PicturePtr park_brake() {
    Painter p("park_brake", 192, 192, false);
    p.shape([](float x, float y) { return radius(x, y) <= 0.98f; }, grey(0.22f));
    p.shape([](float x, float y) { return radius(x, y) >= 0.40f && radius(x, y) < 0.50f; }, engine::paint::kWhite);
    p.shape(in_brackets, engine::paint::kWhite);
    p.shape(in_letter_p, engine::paint::kWhite);
    return p.finish();
}

}  // namespace

void add_game_pictures(engine::PictureRegistry& pictures) {
    pictures.add("steering_wheel", steering_wheel);
    pictures.add("pedal", pedal);
    pictures.add("coin", coin);
    pictures.add("park_brake", park_brake);
}

}  // namespace game
