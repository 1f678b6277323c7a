#include "engine/view/Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

using Rgba = glm::vec4;  // 0..1 per channel

class Painter {
public:
    Painter(const std::string& name, int w, int h, bool repeat) {
        pic_.name = name;
        pic_.width = w;
        pic_.height = h;
        pic_.repeat = repeat;
        pixels_.assign(static_cast<std::size_t>(w) * h, Rgba(0.0f));
    }
    int w() const { return pic_.width; }
    int h() const { return pic_.height; }
    Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * pic_.width + x]; }

    // Every pixel from a function of its centre in 0..1 coordinates.
    void fill(const std::function<Rgba(float u, float v)>& colour) {
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x) at(x, y) = colour((x + 0.5f) / w(), (y + 0.5f) / h());
    }
    // Lays `colour` over the pixels a shape covers, antialiased by 4 x 4 samples.
    // `inside` takes coordinates in -1..1 across the picture, y down.
    void shape(const std::function<bool(float x, float y)>& inside, Rgba colour) {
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
    PicturePtr finish() {
        pic_.rgba.resize(pixels_.size() * 4);
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            for (int c = 0; c < 4; ++c) {
                const float v = std::clamp(pixels_[i][c], 0.0f, 1.0f);
                pic_.rgba[i * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(v * 255.0f));
            }
        return std::make_shared<const Picture>(std::move(pic_));
    }

    // Source-over blend of `colour` with coverage `amount`.
    static void blend(Rgba& dst, Rgba colour, float amount) {
        const float a = colour.a * amount;
        const float out_a = a + dst.a * (1.0f - a);
        if (out_a <= 0.0f) return;
        const Vec3 rgb = (Vec3(colour) * a + Vec3(dst) * dst.a * (1.0f - a)) / out_a;
        dst = Rgba(rgb, out_a);
    }

private:
    Picture pic_;
    std::vector<Rgba> pixels_;
};

// Noise that repeats every `period` lattice cells, so textures tile.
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
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

// Several octaves, 0..1 around 0.5.
float fractal(float u, float v, int period, unsigned seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < 4; ++o) {
        sum += value_noise(u, v, period << o, seed + static_cast<unsigned>(o)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

Rgba grey(float g, float a = 1.0f) { return Rgba(g, g, g, a); }

Rgba asphalt(float u, float v) {
    const float n = fractal(u, v, 8, 11) - 0.5f;
    const float speck = lattice(static_cast<int>(u * 256), static_cast<int>(v * 256), 256, 5) > 0.93f ? 0.05f : 0.0f;
    return grey(0.30f + n * 0.08f + speck);
}

bool band(float t, float from, float to) { return t >= from && t < to; }

// A 5 x 7 bitmap for the letters the compass band needs.
const std::map<char, const char*>& glyphs() {
    static const std::map<char, const char*> g = {
        {'N', "10001110011010110011100011000110001"},
        {'E', "11111100001000011110100001000011111"},
        {'S', "01111100001000001110000010000111110"},
        {'W', "10001100011000110101101011101110001"},
    };
    return g;
}

void text(Painter& p, const std::string& s, int centre_x, int top, int scale, Rgba colour) {
    const int advance = 6 * scale;
    const int width = static_cast<int>(s.size()) * advance - scale;
    int left = centre_x - width / 2;
    for (char ch : s) {
        auto it = glyphs().find(ch);
        if (it != glyphs().end())
            for (int gy = 0; gy < 7; ++gy)
                for (int gx = 0; gx < 5; ++gx) {
                    if (it->second[gy * 5 + gx] != '1') continue;
                    for (int y = 0; y < scale; ++y)
                        for (int x = 0; x < scale; ++x) {
                            const int px = ((left + gx * scale + x) % p.w() + p.w()) % p.w();
                            const int py = top + gy * scale + y;
                            if (py >= 0 && py < p.h()) Painter::blend(p.at(px, py), colour, 1.0f);
                        }
                }
        left += advance;
    }
}

bool in_polygon(float x, float y, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool in_rounded_rect(float x, float y, float hw, float hh, float r) {
    const float dx = std::max(std::abs(x) - (hw - r), 0.0f), dy = std::max(std::abs(y) - (hh - r), 0.0f);
    return std::abs(x) <= hw && std::abs(y) <= hh && dx * dx + dy * dy <= r * r;
}

float radius(float x, float y) { return std::sqrt(x * x + y * y); }

const Rgba kWhite(1.0f);

PicturePtr solid_white() {
    Painter p("white", 4, 4, true);
    p.fill([](float, float) { return kWhite; });
    return p.finish();
}

PicturePtr road() {
    Painter p("road", 256, 256, true);
    p.fill(asphalt);
    return p.finish();
}

PicturePtr road_markings() {
    Painter p("road_markings", 256, 256, true);
    p.fill([](float u, float v) {
        const bool edge = band(u, 0.04f, 0.07f) || band(u, 0.93f, 0.96f);
        const bool centre = band(u, 0.485f, 0.515f) && v < 0.5f;
        return edge || centre ? grey(0.92f) : asphalt(u, v);
    });
    return p.finish();
}

PicturePtr crosswalk() {
    Painter p("crosswalk", 256, 256, true);
    p.fill([](float u, float v) { return band(std::fmod(u * 4.0f, 1.0f), 0.0f, 0.5f) ? grey(0.92f) : asphalt(u, v); });
    return p.finish();
}

PicturePtr concrete() {
    Painter p("concrete", 256, 256, true);
    p.fill([](float u, float v) {
        const float n = fractal(u, v, 8, 23) - 0.5f;
        const bool joint = u < 0.012f || v < 0.012f;
        return grey(joint ? 0.45f : 0.66f + n * 0.07f);
    });
    return p.finish();
}

PicturePtr grass() {
    Painter p("grass", 256, 256, true);
    p.fill([](float u, float v) {
        const float n = fractal(u, v, 4, 31);
        const float blades = lattice(static_cast<int>(u * 256), static_cast<int>(v * 256), 256, 7) * 0.08f;
        return Rgba(0.25f + n * 0.12f, 0.47f + n * 0.16f + blades, 0.16f + n * 0.05f, 1.0f);
    });
    return p.finish();
}

PicturePtr brick() {
    Painter p("brick", 256, 256, true);
    p.fill([](float u, float v) {
        constexpr int kRows = 8, kPerRow = 4;
        const int row = static_cast<int>(v * kRows);
        const float shifted = u * kPerRow + (row % 2 ? 0.5f : 0.0f);
        const int column = static_cast<int>(std::floor(shifted));
        const float bu = shifted - column, bv = v * kRows - row;
        // The brick over the right edge goes on at the left one: same tone.
        if (bu < 0.04f || bv < 0.1f) return grey(0.78f);
        const float tone = lattice(column % kPerRow, row, 1 << 20, 3) * 0.15f + fractal(u, v, 16, 41) * 0.08f;
        return Rgba(0.62f + tone, 0.30f + tone * 0.5f, 0.24f + tone * 0.4f, 1.0f);
    });
    return p.finish();
}

PicturePtr windows() {
    Painter p("windows", 256, 256, true);
    p.fill([](float u, float v) {
        const float cu = std::fmod(u * 2.0f, 1.0f), cv = std::fmod(v * 2.0f, 1.0f);
        const bool frame = band(cu, 0.18f, 0.82f) && band(cv, 0.22f, 0.82f);
        const bool glass = band(cu, 0.22f, 0.78f) && band(cv, 0.26f, 0.78f);
        if (glass) {
            // Darker towards the bottom, as if the sky were reflected in the top.
            const float t = (cv - 0.26f) / 0.52f;
            const bool mullion = band(cu, 0.48f, 0.52f);
            return mullion ? grey(0.85f) : Rgba(0.30f - 0.12f * t, 0.40f - 0.14f * t, 0.52f - 0.14f * t, 1.0f);
        }
        if (frame) return grey(0.92f);
        return grey(0.80f + (fractal(u, v, 8, 53) - 0.5f) * 0.06f);
    });
    return p.finish();
}

PicturePtr parking_bay() {
    Painter p("parking_bay", 256, 256, true);
    p.fill([](float u, float v) {
        const bool line = u < 0.03f || u > 0.97f || v < 0.03f;
        return line ? grey(0.92f) : asphalt(u, v);
    });
    return p.finish();
}

PicturePtr checker() {
    Painter p("checker", 64, 64, true);
    p.fill([](float u, float v) {
        const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
        return grey(odd ? 0.55f : 0.85f);
    });
    return p.finish();
}

PicturePtr circle() {
    Painter p("circle", 128, 128, false);
    p.shape([](float x, float y) { return radius(x, y) <= 0.97f; }, kWhite);
    return p.finish();
}

PicturePtr ring() {
    Painter p("ring", 128, 128, false);
    p.shape([](float x, float y) { return radius(x, y) <= 0.97f && radius(x, y) >= 0.80f; }, kWhite);
    return p.finish();
}

PicturePtr rounded_rect() {
    Painter p("rounded_rect", 128, 128, false);
    p.shape([](float x, float y) { return in_rounded_rect(x, y, 1.0f, 1.0f, 0.35f); }, kWhite);
    return p.finish();
}

PicturePtr steering_wheel() {
    Painter p("steering_wheel", 256, 256, false);
    const Rgba rim = grey(0.92f), spoke = grey(0.80f);
    p.shape([](float x, float y) { return radius(x, y) <= 0.97f && radius(x, y) >= 0.76f; }, rim);
    p.shape([](float x, float y) { return std::abs(y) < 0.09f && std::abs(x) < 0.8f; }, spoke);
    p.shape([](float x, float y) { return std::abs(x) < 0.09f && y > 0.0f && y < 0.8f; }, spoke);
    p.shape([](float x, float y) { return radius(x, y) <= 0.26f; }, rim);
    p.shape([](float x, float y) { return radius(x, y) <= 0.12f; }, grey(0.6f));
    return p.finish();
}

std::vector<Vec2> rotated(std::vector<Vec2> poly, int quarter_turns) {
    for (auto& v : poly)
        for (int i = 0; i < quarter_turns; ++i) v = Vec2(-v.y, v.x);
    return poly;
}

PicturePtr arrow(const std::string& name, int quarter_turns) {
    Painter p(name, 128, 128, false);
    // Pointing up (y down in picture space), turned clockwise by quarter turns.
    const auto head = rotated({{0.0f, -0.9f}, {0.75f, -0.05f}, {-0.75f, -0.05f}}, quarter_turns);
    const auto shaft = rotated({{-0.3f, -0.1f}, {0.3f, -0.1f}, {0.3f, 0.85f}, {-0.3f, 0.85f}}, quarter_turns);
    p.shape([&](float x, float y) { return in_polygon(x, y, head) || in_polygon(x, y, shaft); }, kWhite);
    return p.finish();
}

PicturePtr pedal() {
    Painter p("pedal", 128, 192, false);
    p.shape([](float x, float y) { return in_rounded_rect(x, y, 0.9f, 0.95f, 0.3f); }, kWhite);
    p.shape([](float x,
               float y) { return std::abs(x) < 0.65f && std::fmod(y + 2.0f, 0.3f) < 0.08f && std::abs(y) < 0.75f; },
            grey(0.55f));
    return p.finish();
}

PicturePtr marker() {
    Painter p("marker", 128, 128, false);
    const std::vector<Vec2> point = {{-0.52f, -0.15f}, {0.52f, -0.15f}, {0.0f, 0.95f}};
    p.shape(
        [&](float x, float y) {
            const bool outline = radius(x, y + 0.3f) <= 0.6f || in_polygon(x, y, point);
            return outline && radius(x, y + 0.3f) > 0.25f;
        },
        kWhite);
    return p.finish();
}

PicturePtr coin() {
    Painter p("coin", 128, 128, false);
    p.shape([](float x, float y) { return radius(x, y) <= 0.96f; }, Rgba(0.85f, 0.62f, 0.12f, 1.0f));
    p.shape([](float x, float y) { return radius(x, y) <= 0.80f; }, Rgba(1.0f, 0.82f, 0.25f, 1.0f));
    p.shape([](float x, float y) { return radius(x + 0.25f, y + 0.25f) <= 0.22f; }, Rgba(1.0f, 0.95f, 0.7f, 0.6f));
    return p.finish();
}

PicturePtr lock() {
    Painter p("lock", 128, 128, false);
    p.shape([](float x, float y) { return y < 0.0f && radius(x, y + 0.05f) <= 0.55f && radius(x, y + 0.05f) >= 0.36f; },
            kWhite);
    p.shape([](float x, float y) { return std::abs(x) <= 0.55f && std::abs(x) >= 0.36f && y >= -0.06f && y < 0.1f; },
            kWhite);
    p.shape(
        [](float x, float y) {
            const bool body = in_rounded_rect(x, y - 0.45f, 0.75f, 0.5f, 0.12f);
            const bool hole = radius(x, y - 0.38f) <= 0.12f || (std::abs(x) < 0.05f && y > 0.38f && y < 0.7f);
            return body && !hole;
        },
        kWhite);
    return p.finish();
}

PicturePtr star() {
    Painter p("star", 128, 128, false);
    std::vector<Vec2> poly;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi * i / 5.0f, r = i % 2 ? 0.42f : 0.97f;
        poly.emplace_back(std::sin(a) * r, -std::cos(a) * r + 0.08f);
    }
    p.shape([&](float x, float y) { return in_polygon(x, y, poly); }, kWhite);
    return p.finish();
}

PicturePtr gradient() {
    Painter p("gradient", 4, 64, false);
    p.fill([](float, float v) { return Rgba(1.0f, 1.0f, 1.0f, 1.0f - v); });
    return p.finish();
}

PicturePtr compass_band() {
    constexpr int kWidth = 2048, kHeight = 128;
    Painter p("compass_band", kWidth, kHeight, true);
    p.fill([](float, float) { return Rgba(0.0f, 0.0f, 0.0f, 0.45f); });
    const auto x_of = [](int heading) {
        const float u = std::fmod(heading / 360.0f + 0.5f, 1.0f);
        return static_cast<int>(std::lround(u * kWidth)) % kWidth;
    };
    for (int heading = 0; heading < 360; heading += 5) {
        const int length = heading % 45 == 0 ? 40 : heading % 15 == 0 ? 26 : 14;
        const int x = x_of(heading);
        for (int y = kHeight - length; y < kHeight; ++y)
            for (int dx = -2; dx <= 1; ++dx) Painter::blend(p.at((x + dx + kWidth) % kWidth, y), kWhite, 1.0f);
    }
    const Rgba north(1.0f, 0.35f, 0.3f, 1.0f);
    text(p, "N", x_of(0), 14, 9, north);
    text(p, "E", x_of(90), 14, 9, kWhite);
    text(p, "S", x_of(180), 14, 9, kWhite);
    text(p, "W", x_of(270), 14, 9, kWhite);
    text(p, "NE", x_of(45), 30, 5, kWhite);
    text(p, "SE", x_of(135), 30, 5, kWhite);
    text(p, "SW", x_of(225), 30, 5, kWhite);
    text(p, "NW", x_of(315), 30, 5, kWhite);
    return p.finish();
}

using Generator = std::function<PicturePtr()>;

const std::vector<std::pair<std::string, Generator>>& generators() {
    static const std::vector<std::pair<std::string, Generator>> g = {
        {"white", solid_white},
        {"road", road},
        {"road_markings", road_markings},
        {"crosswalk", crosswalk},
        {"concrete", concrete},
        {"grass", grass},
        {"brick", brick},
        {"windows", windows},
        {"parking_bay", parking_bay},
        {"checker", checker},
        {"circle", circle},
        {"ring", ring},
        {"rounded_rect", rounded_rect},
        {"steering_wheel", steering_wheel},
        {"arrow_up", [] { return arrow("arrow_up", 0); }},
        {"arrow_right", [] { return arrow("arrow_right", 1); }},
        {"arrow_down", [] { return arrow("arrow_down", 2); }},
        {"arrow_left", [] { return arrow("arrow_left", 3); }},
        {"pedal", pedal},
        {"marker", marker},
        {"coin", coin},
        {"lock", lock},
        {"star", star},
        {"gradient", gradient},
        {"compass_band", compass_band},
    };
    return g;
}

}  // namespace

const std::vector<std::string>& picture_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& g : generators()) out.push_back(g.first);
        return out;
    }();
    return names;
}

bool is_picture(const std::string& name) {
    const auto& names = picture_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

PicturePtr generate_picture(const std::string& name) {
    for (const auto& g : generators())
        if (g.first == name) return g.second();
    return nullptr;
}

PicturePtr find_picture(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, PicturePtr> cache;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = cache.find(name);
        if (it != cache.end()) return it->second;
    }
    // Made unlocked, so that pictures made ahead on another thread hold up no
    // one; when two threads make the same one, the first kept is used by both.
    PicturePtr pic = generate_picture(name);
    if (!pic) return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    return cache.emplace(name, std::move(pic)).first->second;
}

bool FieldTraits<PictureName>::set(PictureName& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (!s) {
        error = "expected a picture name, got " + in.describe();
        return false;
    }
    if (!s->empty() && !is_picture(*s)) {
        std::string known;
        for (const auto& n : picture_names()) known += (known.empty() ? "" : ", ") + n;
        error = "unknown picture '" + *s + "' (known: " + known + ")";
        return false;
    }
    v.name = *s;
    return true;
}

}  // namespace engine
