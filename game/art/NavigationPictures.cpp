// The compass strip's pictures: the heading band the strip slides along and
// the goal icon that sits on it.
#include "game/art/GameArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/view/Painter.h"

namespace game {

namespace {

using engine::Painter;
using engine::PicturePtr;
using engine::Rgba;
using engine::Vec2;

// Distance from p to the segment a-b.
float to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-9f), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// The four letters as strokes in a box from -1 to 1, y down.
const std::vector<std::vector<Vec2>>& letter(char c) {
    static const std::vector<std::vector<Vec2>> n = {{{-0.6f, 1}, {-0.6f, -1}, {0.6f, 1}, {0.6f, -1}}};
    static const std::vector<std::vector<Vec2>> e = {{{0.55f, -1}, {-0.5f, -1}, {-0.5f, 1}, {0.55f, 1}},
                                                     {{-0.5f, 0}, {0.35f, 0}}};
    static const std::vector<std::vector<Vec2>> s = {{{0.55f, -0.8f},
                                                      {0.3f, -1},
                                                      {-0.3f, -1},
                                                      {-0.55f, -0.72f},
                                                      {-0.55f, -0.3f},
                                                      {-0.3f, 0},
                                                      {0.3f, 0},
                                                      {0.55f, 0.3f},
                                                      {0.55f, 0.72f},
                                                      {0.3f, 1},
                                                      {-0.3f, 1},
                                                      {-0.55f, 0.8f}}};
    static const std::vector<std::vector<Vec2>> w = {{{-0.75f, -1}, {-0.38f, 1}, {0, -0.25f}, {0.38f, 1}, {0.75f, -1}}};
    switch (c) {
        case 'N': return n;
        case 'E': return e;
        case 'S': return s;
        default: return w;
    }
}

bool on_strokes(const std::vector<std::vector<Vec2>>& strokes, Vec2 p, float width) {
    for (const auto& line : strokes)
        for (std::size_t k = 1; k < line.size(); ++k)
            if (to_segment(p, line[k - 1], line[k]) < width) return true;
    return false;
}

// Heading h sits at u = h / 360 + 0.5, so that a strip showing the window
// (yaw / 360, 0, 1, 1) has the bus's own heading in its middle.
PicturePtr compass_band() {
    constexpr int kW = 1440, kH = 64;
    Painter p("compass_band", kW, kH, true);
    p.fill([](float, float) { return Rgba(0.06f, 0.08f, 0.12f, 0.72f); });
    const float px = 2.0f / kW;  // one pixel in the painter's -1..1 coordinates
    for (int h = 0; h < 360; h += 15) {
        const float u = std::fmod(h / 360.0f + 0.5f, 1.0f);
        const float x = u * 2.0f - 1.0f;
        const bool cardinal = h % 90 == 0, big = h % 45 == 0;
        const float top = cardinal ? 0.55f : big ? 0.4f : 0.62f;
        const Rgba tick = cardinal ? Rgba(1.0f, 0.86f, 0.3f, 1.0f) : engine::paint::grey(0.85f);
        if (!cardinal)
            p.shape([=](float sx, float sy) { return std::abs(sx - x) < 1.5f * px && sy > top; }, tick);
    }
    const char names[4] = {'N', 'E', 'S', 'W'};
    for (int k = 0; k < 4; ++k) {
        const float u = std::fmod(k * 0.25f + 0.5f, 1.0f);
        // S falls on the seam: painted at both ends, so the band repeats.
        for (const float x : {u * 2.0f - 1.0f, u * 2.0f + 1.0f, u * 2.0f - 3.0f}) {
            const auto& strokes = letter(names[k]);
            const float half_w = 14.0f * px, half_h = 0.55f;
            const Rgba colour = k == 0 ? Rgba(1.0f, 0.35f, 0.3f, 1.0f) : engine::paint::kWhite;
            p.shape(
                [=, &strokes](float sx, float sy) {
                    const Vec2 q((sx - x) / half_w, (sy + 0.05f) / half_h);
                    return std::abs(q.x) < 1.3f && std::abs(q.y) < 1.3f && on_strokes(strokes, q, 0.2f);
                },
                colour);
        }
    }
    return p.finish();
}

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
    pictures.add("compass_band", compass_band);
    pictures.add("quest_icon", quest_icon);
}

}  // namespace game
