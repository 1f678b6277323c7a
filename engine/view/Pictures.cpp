/*
 * Paints the engine's built-in pictures and checks the picture names that scene data gives. Each
 * maker function sets up a Painter of a fixed size, fills it or lays white shapes on it, and hands
 * back the result of finish(). add_engine_pictures ties those makers to their names, and
 * picture_registry holds the one shared registry, filled on first use. The setter for PictureName
 * looks names up in that same registry, so a name has to be registered before a scene that uses it
 * is read.
 */
#include "engine/view/Pictures.h"

#include <cmath>
#include <map>

#include "engine/view/Painter.h"

namespace engine {

namespace {

using namespace paint;

// A 5 x 7 bitmap for the letters the compass band needs.
const std::map<char, const char*>& glyphs() {
    // Each string holds seven rows of five characters, top row first, so the cell at column gx of
    // row gy is character gy * 5 + gx.
    static const std::map<char, const char*> g = {
        {'N', "10001110011010110011100011000110001"},
        {'E', "11111100001000011110100001000011111"},
        {'S', "01111100001000001110000010000111110"},
        {'W', "10001100011000110101101011101110001"},
    };
    return g;
}

// Each letter takes five columns and a one-column gap, and the gap after the last letter is not
// counted. "NE" at scale 5 is 2 * 30 - 5 = 55 pixels wide and starts 27 left of centre_x. A
// character without a glyph leaves a blank of the same advance.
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
                            // Columns wrap round the picture, and p.w() is added because % keeps
                            // the sign in C++: -24 in a 2048-wide picture becomes 2024. Rows do
                            // not wrap; those outside the picture are skipped.
                            const int px = ((left + gx * scale + x) % p.w() + p.w()) % p.w();
                            const int py = top + gy * scale + y;
                            if (py >= 0 && py < p.h()) Painter::blend(p.at(px, py), colour, 1.0f);
                        }
                }
        left += advance;
    }
}

PicturePtr solid_white() {
    Painter p("white", 4, 4, true);
    p.fill([](float, float) { return kWhite; });
    return p.finish();
}

PicturePtr checker() {
    Painter p("checker", 64, 64, true);
    p.fill([](float u, float v) {
        // Eight cells each way is an even number, so the shades still alternate across the seam
        // when the texture tiles. For u = 0.2, v = 0.05 the sum is 1 + 0, which is odd and gives
        // the darker grey.
        const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
        return grey(odd ? 0.55f : 0.85f);
    });
    return p.finish();
}

PicturePtr circle() {
    Painter p("circle", 128, 128, false);
    // One unit is 64 pixels here, so stopping at 0.97 leaves about two clear pixels at the border
    // for the antialiased edge.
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

PicturePtr arrow(const std::string& name, int quarter_turns) {
    Painter p(name, 128, 128, false);
    // Pointing up (y down in picture space), turned clockwise by quarter turns.
    const auto head = rotated({{0.0f, -0.9f}, {0.75f, -0.05f}, {-0.75f, -0.05f}}, quarter_turns);
    // The shaft starts at y = -0.1, above the head's base at -0.05, so the two overlap and no seam
    // shows. Both go through one shape call, which counts a sample in the overlap once.
    const auto shaft = rotated({{-0.3f, -0.1f}, {0.3f, -0.1f}, {0.3f, 0.85f}, {-0.3f, 0.85f}}, quarter_turns);
    p.shape([&](float x, float y) { return in_polygon(x, y, head) || in_polygon(x, y, shaft); }, kWhite);
    return p.finish();
}

PicturePtr marker() {
    Painter p("marker", 128, 128, false);
    const std::vector<Vec2> point = {{-0.52f, -0.15f}, {0.52f, -0.15f}, {0.0f, 0.95f}};
    p.shape(
        [&](float x, float y) {
            // The round head is centred at y = -0.3 and the triangle tapers from it to a tip at y
            // = 0.95. The hole is cut from both parts, since the triangle also reaches into it.
            const bool outline = radius(x, y + 0.3f) <= 0.6f || in_polygon(x, y, point);
            return outline && radius(x, y + 0.3f) > 0.25f;
        },
        kWhite);
    return p.finish();
}

PicturePtr lock() {
    Painter p("lock", 128, 128, false);
    p.shape([](float x, float y) { return y < 0.0f && radius(x, y + 0.05f) <= 0.55f && radius(x, y + 0.05f) >= 0.36f; },
            kWhite);
    // These legs reuse the arc's radii, 0.36 and 0.55, as limits on x. They overlap the arc above
    // and the body below, whose top is at 0.45 - 0.5 = -0.05.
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
        // Ten corners 36 degrees apart alternate between the outer and inner radius. The 0.08
        // added to y centres the star: its top is at -0.89 and its lowest tips are near 0.865.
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
    // Heading 0 gives u = 0.5 and column 1024, 90 gives 1536, and 180 wraps to column 0. The last
    // modulo keeps a u that rounds up to kWidth inside the row.
    const auto x_of = [](int heading) {
        const float u = std::fmod(heading / 360.0f + 0.5f, 1.0f);
        return static_cast<int>(std::lround(u * kWidth)) % kWidth;
    };
    for (int heading = 0; heading < 360; heading += 5) {
        // Multiples of 45 are tested first because they are multiples of 15 too: 90 gets 40
        // pixels, 30 gets 26 and 35 gets 14. The longest tick starts at row 88, below the letters,
        // which end at row 77.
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

}  // namespace

void add_engine_pictures(PictureRegistry& pictures) {
    pictures.add("white", solid_white);
    pictures.add("checker", checker);
    pictures.add("circle", circle);
    pictures.add("ring", ring);
    pictures.add("rounded_rect", rounded_rect);
    pictures.add("arrow_up", [] { return arrow("arrow_up", 0); });
    pictures.add("arrow_right", [] { return arrow("arrow_right", 1); });
    pictures.add("arrow_down", [] { return arrow("arrow_down", 2); });
    pictures.add("arrow_left", [] { return arrow("arrow_left", 3); });
    pictures.add("marker", marker);
    pictures.add("lock", lock);
    pictures.add("star", star);
    pictures.add("gradient", gradient);
    pictures.add("compass_band", compass_band);
}

PictureRegistry& picture_registry() {
    static PictureRegistry registry;
    // The static initialiser runs the fill once, after the registry is built. add_engine_pictures
    // must use its parameter and not call picture_registry(), which would re-enter this
    // initialisation.
    static const bool filled = (add_engine_pictures(registry), true);
    (void)filled;
    return registry;
}

bool FieldTraits<PictureName>::set(PictureName& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (!s) {
        error = "expected a picture name, got " + in.describe();
        return false;
    }
    // An empty name is accepted and means no picture. On failure v keeps its old value, and the
    // error lists the known names separated by commas.
    if (!s->empty() && !picture_registry().has(*s)) {
        std::string known;
        for (const auto& n : picture_registry().names()) known += (known.empty() ? "" : ", ") + n;
        error = "unknown picture '" + *s + "' (known: " + known + ")";
        return false;
    }
    v.name = *s;
    return true;
}

}  // namespace engine
