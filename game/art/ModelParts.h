#pragma once
// Shorthands the game's models are built from, and the colours they share.
#include "engine/view/Models.h"

namespace game::art {

using engine::Model;
using engine::ModelPart;
using engine::Vec3;

const Vec3 kGlass(0.3f, 0.42f, 0.54f);
const Vec3 kDark(0.12f, 0.12f, 0.13f);
const Vec3 kRubber(0.07f, 0.07f, 0.08f);
const Vec3 kHeadlight(1.0f, 0.98f, 0.85f);
const Vec3 kTaillight(1.0f, 0.12f, 0.08f);

inline ModelPart part(const char* mesh, Vec3 position, Vec3 scale, Vec3 color) {
    ModelPart p;
    p.mesh = mesh;
    p.position = position;
    p.scale = scale;
    p.color = color;
    return p;
}

inline ModelPart box(Vec3 position, Vec3 scale, Vec3 color, float emission = 0.0f) {
    ModelPart p = part("box", position, scale, color);
    p.emission = emission;
    return p;
}

inline ModelPart detail(ModelPart p) {
    p.detail = true;
    return p;
}

inline ModelPart trim(ModelPart p) {
    p.casts = false;
    return p;
}

inline ModelPart tinted(ModelPart p) {
    p.tinted = true;
    return p;
}

// A cylinder lying along x: a tyre, or a lamp lens when turned along z.
inline ModelPart round_along_x(Vec3 position, float diameter, float width, Vec3 color) {
    ModelPart p = part("cylinder", position, {diameter, width, diameter}, color);
    p.euler = {0.0f, 0.0f, 90.0f};
    return p;
}

// A car body facing +z on its origin, painted per object, with windows all
// round the cabin and lamps front and back; the wheels are the caller's.
struct CarBodyShape {
    const char* name;
    float length, width, body_height, body_y;
    Vec3 cabin_at, cabin_size;
};

inline Model car_body(const CarBodyShape& s) {
    Model m{s.name, {}};
    auto& p = m.parts;
    p.push_back(tinted(box({0, s.body_y, 0}, {s.width, s.body_height, s.length}, Vec3(1.0f))));
    p.push_back(tinted(box(s.cabin_at, s.cabin_size, Vec3(1.0f))));
    // Slightly larger than the cabin in every direction: windows all round.
    p.push_back(box(s.cabin_at, {s.cabin_size.x + 0.04f, s.cabin_size.y * 0.75f, s.cabin_size.z + 0.04f}, kGlass));
    const float front = s.length / 2 + 0.01f;
    const float lamp_y = s.body_y + s.body_height * 0.2f;
    for (float x : {-0.32f * s.width, 0.32f * s.width}) {
        p.push_back(box({x, lamp_y, front}, {0.34f, 0.14f, 0.04f}, kHeadlight, 1.0f));
        p.push_back(box({x, lamp_y, -front}, {0.3f, 0.14f, 0.04f}, kTaillight, 0.7f));
    }
    return m;
}

}  // namespace game::art
