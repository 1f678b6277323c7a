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

}  // namespace game::art
