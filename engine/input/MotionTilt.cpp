#include "engine/input/MotionTilt.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kStandardGravity = 9.80665f;
}

bool tilt_from_motion(Vec3 reading, int screen_angle, Vec3& out) {
    if (!std::isfinite(reading.x) || !std::isfinite(reading.y) || !std::isfinite(reading.z)) return false;
    // Gravity is the opposite of the push that holds the device up.
    const Vec3 g = -reading / kStandardGravity;
    const int quarter = ((static_cast<int>(std::lround(screen_angle / 90.0)) % 4) + 4) % 4;
    // The screen turned counter-clockwise: its right is the device's down, left or up.
    switch (quarter) {
        case 1: out = Vec3(-g.y, g.x, g.z); break;
        case 2: out = Vec3(-g.x, -g.y, g.z); break;
        case 3: out = Vec3(g.y, -g.x, g.z); break;
        default: out = g; break;
    }
    return true;
}

}  // namespace engine
