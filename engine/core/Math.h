#pragma once
// World conventions: y is up; yaw is the rotation about y in degrees, in
// [0, 360); yaw 0 faces +z and yaw 90 faces +x.
#define GLM_FORCE_RADIANS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

inline Quat identity_rotation() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler angles in degrees, applied as roll (z), then pitch (x),
// then yaw (y), so that a pure yaw turns +z towards +x.
Quat rotation_from_euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360), inverse of rotation_from_euler.
Vec3 euler_from_rotation(const Quat& q);
Quat rotation_from_yaw(float yaw_degrees);
// Yaw of a direction in degrees, in [0, 360); 0 for a vertical direction.
float yaw_of_direction(const Vec3& dir);
// Wraps any angle in degrees into [0, 360).
float wrap_degrees(float degrees);
// Rotation that looks along dir with up as close to `up` as possible.
Quat look_rotation(const Vec3& dir, const Vec3& up = kUp);

}  // namespace engine
