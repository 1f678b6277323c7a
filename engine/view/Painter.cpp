/*
 * Paints a picture in floating-point colours and converts it to bytes at the end. The constructor
 * starts with transparent black, fill() overwrites pixels, shape() blends over them, and finish()
 * hands the result out. The paint helpers supply repeating noise and inside tests for those
 * callbacks.
 */
#include "engine/view/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Painter::Painter(const std::string& name, int w, int h, bool repeat) {
    pic_.name = name;
    pic_.width = w;
    pic_.height = h;
    pic_.repeat = repeat;
    pixels_.assign(static_cast<std::size_t>(w) * h, Rgba(0.0f));
}

// Samples at pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875.
void Painter::fill(const std::function<Rgba(float u, float v)>& colour) {
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x) at(x, y) = colour((x + 0.5f) / w(), (y + 0.5f) / h());
}

// The test sees coordinates from -1 to 1 on both axes, whatever the picture's proportions. Each
// pixel takes 4 x 4 samples to smooth the edge: 4 hits blend the colour in at a quarter of its
// strength.
void Painter::shape(const std::function<bool(float x, float y)>& inside, Rgba colour) {
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = (x + (sx + 0.5f) / 4.0f) / w() * 2.0f - 1.0f;
                    const float py = (y + (sy + 0.5f) / 4.0f) / h() * 2.0f - 1.0f;
                    hits += inside(px, py) ? 1 : 0;
                }
            if (hits) blend(at(x, y), colour, hits / 16.0f);
        }
}

// Gives the picture away, so it must be the last call on a Painter.
PicturePtr Painter::finish() {
    pic_.rgba.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        for (int c = 0; c < 4; ++c) {
            const float v = std::clamp(pixels_[i][c], 0.0f, 1.0f);
            pic_.rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
        }
    return std::make_shared<const Picture>(std::move(pic_));
}

// Colours are stored without their alpha multiplied in, hence the division by out_a. Red at half
// strength over a transparent pixel gives 1.0 * 0.5 / 0.5, still full red, with alpha 0.5.
void Painter::blend(Rgba& dst, Rgba colour, float amount) {
    const float a = colour.a * amount;
    const float out_a = a + dst.a * (1.0f - a);
    if (out_a <= 0.0f) return;
    const Vec3 rgb = (Vec3(colour) * a + Vec3(dst) * dst.a * (1.0f - a)) / out_a;
    dst = Rgba(rgb, out_a);
}

namespace paint {

float radius(float x, float y) { return std::sqrt(x * x + y * y); }

// Wraps the coordinates so the noise repeats: with period 4, x = -1 becomes 3. The period must not
// be 0. The hash relies on unsigned overflow, which is well defined, and the result lies in 0 to
// 1.
float lattice(int x, int y, int period, unsigned seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    unsigned n = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    n = (n ^ (n >> 13)) * 1274126177u;
    return static_cast<float>((n ^ (n >> 16)) & 0xffffu) / 65535.0f;
}

float value_noise(float u, float v, int period, unsigned seed) {
    const float x = u * period, y = v * period;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Smooths the blend so its slope is zero at the lattice points; straight blending would show
    // creases along the cells.
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

float fractal(float u, float v, int period, unsigned seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < 4; ++o) {
        // The period doubles per layer, 4, 8, 16, 32 when it starts at 4, so the sum still repeats
        // at the picture's edge. Dividing by the total weight of 0.9375 restores the range 0 to 1.
        sum += value_noise(u, v, period << o, seed + static_cast<unsigned>(o)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

bool in_polygon(float x, float y, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Counts edges crossed to the right of the point; an odd number means inside. The first
        // test also skips level edges, whose division would be by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool in_rounded_rect(float x, float y, float hw, float hh, float r) {
    // Distances past the corner circle's centre, 0 along the straight parts. With hw = hh = 0.5
    // and r = 0.1, the point (0.48, 0.48) gives 0.0128 against 0.01 and falls outside.
    const float dx = std::max(std::abs(x) - (hw - r), 0.0f), dy = std::max(std::abs(y) - (hh - r), 0.0f);
    return std::abs(x) <= hw && std::abs(y) <= hh && dx * dx + dy * dy <= r * r;
}

// One turn takes (1, 0) to (0, 1); a count of zero or less changes nothing.
std::vector<Vec2> rotated(std::vector<Vec2> poly, int quarter_turns) {
    for (auto& v : poly)
        for (int i = 0; i < quarter_turns; ++i) v = Vec2(-v.y, v.x);
    return poly;
}

}  // namespace paint

}  // namespace engine
