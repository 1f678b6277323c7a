#include "engine/vehicle/WheelVisuals.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

BusVehicle* WheelVisuals::target() {
    if (vehicle.object()) return vehicle.get();
    if (!own_) own_ = object().get<BusVehicle>();
    return own_.get();
}

void WheelVisuals::on_after_frame() {
    BusVehicle* v = target();
    // Until the vehicle has built its wheels the scene's own placement stands.
    if (!v || v->wheel_count() == 0) return;
    const float radius = std::isfinite(v->wheel_radius) && v->wheel_radius > 0.0f ? v->wheel_radius : 0.5f;
    const float step = v->speed_ms() * runtime().dt() / radius;
    if (std::isfinite(step)) spin_radians_ += step;
    spin_degrees.value = static_cast<float>(spin_radians_ * 180.0 / M_PI);
    const auto roll = static_cast<float>(std::fmod(spin_radians_, 2.0 * M_PI));
    const Quat spin = glm::angleAxis(roll, kRight);
    const Quat body = v->object().rotation();
    // Two poses serve every wheel: steered and straight, worked out once a frame.
    const Quat straight = body * rotation_from_yaw(0.0f) * spin;
    const Quat turned = body * rotation_from_yaw(v->steering_degrees()) * spin;
    const std::size_t n = std::min(wheels.size(), v->wheel_count());
    for (std::size_t i = 0; i < n; ++i) {
        Object* wheel = wheels[i].get();
        if (!wheel) continue;
        // The vehicle steers the wheels that hang ahead of its middle.
        const bool steered = i < v->wheel_positions.size() && v->wheel_positions[i].z > 0.0f;
        wheel->set_position(v->wheel_position(i));
        wheel->set_rotation(steered ? turned : straight);
    }
}

void WheelVisuals::describe(Describer<WheelVisuals>& d) {
    d.field("vehicle", &WheelVisuals::vehicle);
    d.field("wheels", &WheelVisuals::wheels);
    d.field("spin_degrees", &WheelVisuals::spin_degrees);
}

}  // namespace engine
