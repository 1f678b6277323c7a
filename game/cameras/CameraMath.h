#pragma once
// Smoothing shared by the cameras that trail or orbit the bus. Fractions are
// clamped to [0, 1], so a frame long enough for damping x dt to reach 1 snaps
// to the wanted value.
#include <cmath>

#include "engine/core/Math.h"

namespace game::camera_math {

// A fraction that is not a number counts as 0: the camera holds still.
inline float clamp01(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }

// Written so that a fraction of exactly 0 or 1 gives exactly a or b.
inline float lerp(float a, float b, float t) {
    const float f = clamp01(t);
    return a * (1.0f - f) + b * f;
}

inline engine::Vec3 lerp(const engine::Vec3& a, const engine::Vec3& b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

// Degrees, the shorter way round: from 350 to 10 turns 20 degrees through 0.
inline float lerp_angle(float a, float b, float t) {
    float d = engine::wrap_degrees(b - a);
    if (d > 180.0f) d -= 360.0f;
    return a + d * clamp01(t);
}

// Horizontal forward direction for a yaw in degrees.
inline engine::Vec3 flat_forward(float yaw_degrees) {
    const float r = glm::radians(yaw_degrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

// v turned by yaw_degrees about the vertical axis (+z towards +x).
inline engine::Vec3 turn_by_yaw(const engine::Vec3& v, float yaw_degrees) {
    const float r = glm::radians(yaw_degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

}  // namespace game::camera_math
