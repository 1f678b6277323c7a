/*
 * Converts between Euler angles, yaw, directions and quaternions. Callers work in degrees and the
 * trigonometry runs in radians, with computed angles brought into [0, 360) by wrap_degrees.
 */
#include "engine/core/Math.h"

#include <cmath>

namespace engine {

float wrap_degrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 725 becomes 5.
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Quat rotation_from_euler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(glm::radians(degrees.x), kRight);
    const Quat qy = glm::angleAxis(glm::radians(degrees.y), kUp);
    const Quat qz = glm::angleAxis(glm::radians(degrees.z), kForward);
    return qy * qx * qz;
}

Vec3 euler_from_rotation(const Quat& q) {
    // Decomposition of R = Ry * Rx * Rz.
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // m[col][row]; row 1 of column 2 is -sin(pitch).
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Close to a vertical pitch both arguments of each atan2 shrink towards zero, so yaw and roll
    // can no longer be told apart.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

Quat rotation_from_yaw(float yaw_degrees) { return glm::angleAxis(glm::radians(yaw_degrees), kUp); }

float yaw_of_direction(const Vec3& dir) {
    if (std::abs(dir.x) < 1e-12f && std::abs(dir.z) < 1e-12f) return 0.0f;
    return wrap_degrees(glm::degrees(std::atan2(dir.x, dir.z)));
}

Quat look_rotation(const Vec3& dir, const Vec3& up) {
    const float len = glm::length(dir);
    if (len < 1e-9f) return identity_rotation();
    const Vec3 f = dir / len;
    // With up = +y and f = +z this gives +x. It vanishes when dir is parallel to up, hence the two
    // fallback axes.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f);
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);
    return glm::normalize(glm::quat_cast(basis));
}

}  // namespace engine
