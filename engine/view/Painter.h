#pragma once
// Tools for pictures generated in code: a canvas that is filled by a
// function of each pixel or covered by antialiased shapes, and noise that
// repeats, so that textures tile.
#include <functional>
#include <string>
#include <vector>

#include "engine/view/Pictures.h"

namespace engine {

using Rgba = glm::vec4;  // 0..1 per channel

class Painter {
public:
    Painter(const std::string& name, int w, int h, bool repeat);
    int w() const { return pic_.width; }
    int h() const { return pic_.height; }
    Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * pic_.width + x]; }

    // Every pixel from a function of its centre in 0..1 coordinates.
    void fill(const std::function<Rgba(float u, float v)>& colour);
    // Lays `colour` over the pixels a shape covers, antialiased by 4 x 4 samples.
    // `inside` takes coordinates in -1..1 across the picture, y down.
    void shape(const std::function<bool(float x, float y)>& inside, Rgba colour);
    PicturePtr finish();

    // Source-over blend of `colour` with coverage `amount`.
    static void blend(Rgba& dst, Rgba colour, float amount);

private:
    Picture pic_;
    std::vector<Rgba> pixels_;
};

// Shorthands for painting, kept in their own namespace: their names are short.
namespace paint {

constexpr float kPi = 3.14159265358979f;
const Rgba kWhite(1.0f);

inline Rgba grey(float g, float a = 1.0f) { return Rgba(g, g, g, a); }
inline bool band(float t, float from, float to) { return t >= from && t < to; }
float radius(float x, float y);

// Noise in 0..1 at a lattice point; repeats every `period` cells.
float lattice(int x, int y, int period, unsigned seed);
// Smooth noise in 0..1 over u, v in 0..1, `period` cells across.
float value_noise(float u, float v, int period, unsigned seed);
// Several octaves, 0..1 around 0.5.
float fractal(float u, float v, int period, unsigned seed);

bool in_polygon(float x, float y, const std::vector<Vec2>& poly);
bool in_rounded_rect(float x, float y, float hw, float hh, float r);
// The polygon turned clockwise (y down) by quarter turns.
std::vector<Vec2> rotated(std::vector<Vec2> poly, int quarter_turns);

}  // namespace paint

}  // namespace engine
