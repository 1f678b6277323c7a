// The moving town: traffic car bodies whose wheels are objects of their own
// (so they can turn), the wheel, a signal post whose lamps are lit by the
// scene, and the spinning scenery (rooftop fans, a wind turbine, flags, a
// turning sign).
#include "game/art/GameArt.h"
#include "game/art/ModelParts.h"

#include <cmath>

namespace game {

namespace {

using namespace art;

// A wheel on its axle (the object's x axis), with a light spoke across the
// hub so that its turning shows.
Model wheel() {
    Model m{"car_wheel", {}};
    m.parts.push_back(round_along_x({0, 0, 0}, 1.0f, 0.26f, kRubber));
    m.parts.push_back(round_along_x({0, 0, 0}, 0.55f, 0.28f, Vec3(0.72f, 0.73f, 0.76f)));
    m.parts.push_back(box({0, 0, 0}, {0.3f, 0.85f, 0.14f}, Vec3(0.85f, 0.86f, 0.88f)));
    return m;
}

// A signal post facing +z with dark lenses; the lamps that light are objects
// the traffic light heads switch.
Model signal_post() {
    Model m{"signal_post", {}};
    auto& p = m.parts;
    p.push_back(part("cylinder", {0, 1.6f, 0}, {0.12f, 3.2f, 0.12f}, Vec3(0.22f, 0.24f, 0.26f)));
    p.push_back(box({0, 3.6f, 0}, {0.38f, 1.04f, 0.3f}, Vec3(0.08f, 0.08f, 0.09f)));
    const Vec3 colors[3] = {{1.0f, 0.14f, 0.1f}, {1.0f, 0.7f, 0.1f}, {0.15f, 1.0f, 0.35f}};
    for (int k = 0; k < 3; ++k) {
        ModelPart lens;
        lens.mesh = "cylinder";
        lens.position = {0, 3.92f - 0.32f * static_cast<float>(k), 0.16f};
        lens.euler = {90.0f, 0.0f, 0.0f};
        lens.scale = {0.24f, 0.04f, 0.24f};
        lens.color = colors[k] * 0.22f;
        p.push_back(lens);
    }
    return m;
}

// Four blades about the object's y axis, flat: a rooftop fan seen from above.
Model fan_blades() {
    Model m{"fan_blades", {}};
    m.parts.push_back(part("cylinder", {0, 0, 0}, {0.5f, 0.3f, 0.5f}, Vec3(0.3f, 0.32f, 0.34f)));
    for (float a : {0.0f, 90.0f}) {
        ModelPart blade = box({0, 0.05f, 0}, {3.2f, 0.06f, 0.45f}, Vec3(0.75f, 0.77f, 0.8f));
        blade.euler = {0.0f, a, 0.0f};
        m.parts.push_back(blade);
    }
    return m;
}

Model fan_housing() {
    Model m{"fan_housing", {}};
    m.parts.push_back(part("cylinder", {0, 0.5f, 0}, {3.8f, 1.0f, 3.8f}, Vec3(0.55f, 0.57f, 0.6f)));
    m.parts.push_back(part("cylinder", {0, 1.0f, 0}, {3.5f, 0.04f, 3.5f}, Vec3(0.12f, 0.12f, 0.13f)));
    return m;
}

Model turbine_tower() {
    Model m{"turbine_tower", {}};
    m.parts.push_back(part("cylinder", {0, 15.0f, 0}, {1.4f, 30.0f, 1.4f}, Vec3(0.92f, 0.93f, 0.95f)));
    m.parts.push_back(box({0, 30.4f, -0.6f}, {1.6f, 1.6f, 3.6f}, Vec3(0.9f, 0.91f, 0.93f)));
    return m;
}

// Three blades in the object's x-y plane, turning about its z axis.
Model turbine_rotor() {
    Model m{"turbine_rotor", {}};
    m.parts.push_back(part("sphere", {0, 0, 0}, {1.3f, 1.3f, 1.3f}, Vec3(0.9f, 0.91f, 0.93f)));
    for (float a : {0.0f, 120.0f, 240.0f}) {
        ModelPart blade = box({0, 0, 0}, {0.9f, 22.0f, 0.25f}, Vec3(0.95f, 0.95f, 0.97f));
        blade.euler = {0.0f, 0.0f, a};
        // The blade runs from the hub outwards: half its length off the axis.
        const float r = 11.0f, rad = a * 3.14159265f / 180.0f;
        blade.position = {-r * std::sin(rad), r * std::cos(rad), 0.0f};
        m.parts.push_back(blade);
    }
    return m;
}

// A flag on its pole's axis, flying towards +x; painted per object.
Model flag() {
    Model m{"flag", {}};
    m.parts.push_back(part("cylinder", {0, 3.5f, 0}, {0.1f, 7.0f, 0.1f}, Vec3(0.8f, 0.8f, 0.82f)));
    m.parts.push_back(tinted(box({0.9f, 6.3f, 0}, {1.8f, 1.1f, 0.04f}, Vec3(1.0f))));
    return m;
}

// A two-sided sign board on a spindle: the board turns, the post stands.
Model sign_board() {
    Model m{"sign_board", {}};
    m.parts.push_back(tinted(box({0, 0, 0}, {3.0f, 1.4f, 0.16f}, Vec3(1.0f), 0.25f)));
    m.parts.push_back(box({0, 0, 0}, {3.2f, 0.12f, 0.2f}, Vec3(0.2f, 0.2f, 0.22f)));
    return m;
}

}  // namespace

std::vector<engine::Model> traffic_models() {
    return {car_body({"traffic_hatch", 3.8f, 1.7f, 0.6f, 0.55f, {0, 1.1f, -0.3f}, {1.5f, 0.55f, 2.2f}}),
            car_body({"traffic_sedan", 4.5f, 1.8f, 0.55f, 0.55f, {0, 1.07f, -0.2f}, {1.6f, 0.5f, 2.2f}}),
            car_body({"traffic_estate", 4.6f, 1.8f, 0.6f, 0.6f, {0, 1.12f, -0.5f}, {1.6f, 0.58f, 3.0f}}),
            car_body({"traffic_pickup", 5.0f, 1.9f, 0.7f, 0.65f, {0, 1.3f, 0.8f}, {1.7f, 0.6f, 1.6f}}),
            wheel(),
            signal_post(),
            fan_blades(),
            fan_housing(),
            turbine_tower(),
            turbine_rotor(),
            flag(),
            sign_board()};
}

}  // namespace game
