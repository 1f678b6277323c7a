/*
 * Maps between the ground and the screen through one affine transform built afresh from the
 * frame's fields on each call, so changed fields take effect at once. Both directions of
 * conversion share it, while the rim tests work purely in screen pixels around the centre.
 */
#include "engine/minimap/MinimapFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

float MinimapFrame::scale() const {
    // A range that is not a positive number shows everything at the centre.
    return std::isfinite(range) && range > 1e-3f ? finite_or(radius, 0.0f) / range : 0.0f;
}

std::array<float, 6> MinimapFrame::world_to_screen() const {
    const float h = finite_or(heading, 0.0f) * kRadiansPerDegree;
    const float s = scale();
    // The heading's forward (sin h, cos h) goes up the screen and its right
    // (cos h, -sin h) goes right; screen y grows downwards.
    const float xx = s * std::cos(h), xy = -s * std::sin(h);
    // With heading 90 and scale 0.5, a point 10 units along +x from the origin lands 5 pixels
    // above the centre.
    const float zx = -s * std::sin(h), zy = -s * std::cos(h);
    // The offsets are chosen so that `origin` lands exactly on `centre`.
    return {xx, xy, zx, zy, centre.x - xx * origin.x - zx * origin.y, centre.y - xy * origin.x - zy * origin.y};
}

Vec2 MinimapFrame::to_screen(const Vec3& world) const {
    const std::array<float, 6> m = world_to_screen();
    return {m[0] * world.x + m[2] * world.z + m[4], m[1] * world.x + m[3] * world.z + m[5]};
}

bool MinimapFrame::to_ground(Vec2 screen, Vec2& out) const {
    const std::array<float, 6> m = world_to_screen();
    const float det = m[0] * m[3] - m[2] * m[1];
    // The determinant is minus the scale squared, hence the abs; written as a negated test, it
    // turns away NaN as well as zero.
    if (!(std::abs(det) > 1e-12f)) return false;
    const Vec2 d = screen - Vec2(m[4], m[5]);
    out = Vec2(m[3] * d.x - m[2] * d.y, -m[1] * d.x + m[0] * d.y) / det;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

bool MinimapFrame::inside(Vec2 screen, float margin) const {
    const Vec2 d = screen - centre;
    const float r = radius - margin;
    if (round) return d.x * d.x + d.y * d.y <= r * r;
    return std::abs(d.x) <= r && std::abs(d.y) <= r;
}

Vec2 MinimapFrame::onto_rim(Vec2 screen, float margin) const {
    if (inside(screen, margin)) return screen;
    const Vec2 d = screen - centre;
    const float r = std::max(radius - margin, 0.0f);
    // Each axis is clamped alone: with r 100 an offset of (200, 30) becomes (100, 30), whereas a
    // disc shortens it along its own direction.
    if (!round) return centre + glm::clamp(d, Vec2(-r), Vec2(r));
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return length > 0.0f ? centre + d * (r / length) : centre;
}

void MinimapFrame::world_box(Vec2& min, Vec2& max) const {
    const float reach = std::isfinite(range) ? std::max(range, 0.0f) : 0.0f;
    // A turned square reaches out to its corners.
    const float half = round ? reach : reach * 1.41422f;
    // The factor is rounded up from the square root of 2, so range 150 gives about 212.13 and no
    // corner falls outside.
    min = origin - Vec2(half);
    max = origin + Vec2(half);
}

float MinimapFrame::screen_turn(float yaw) const {
    // fmod keeps the sign of the difference: yaw 10 under heading 350 gives -340, which becomes
    // 20.
    const float turn = std::fmod(finite_or(yaw, 0.0f) - finite_or(heading, 0.0f), 360.0f);
    return turn < 0.0f ? turn + 360.0f : turn;
}

}  // namespace engine
