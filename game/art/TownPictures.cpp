// The town's world textures: they repeat and are tinted by the mesh colour.
#include "game/art/GameArt.h"

#include <cmath>

#include "engine/view/Painter.h"

namespace game {

namespace {

using engine::Painter;
using engine::PicturePtr;
using engine::Rgba;
using engine::paint::band;
using engine::paint::fractal;
using engine::paint::grey;
using engine::paint::lattice;

// Shared by every picture with a road surface. The same u and v give the same grey in each, so
// plain road, markings and crossings match in grain.
Rgba asphalt(float u, float v) {
    const float n = fractal(u, v, 8, 11) - 0.5f;
    // Scaling by 256, the width of the pictures, gives each pixel its own lattice value; those
    // above 0.93 become lighter grit.
    const float speck = lattice(static_cast<int>(u * 256), static_cast<int>(v * 256), 256, 5) > 0.93f ? 0.05f : 0.0f;
    return grey(0.30f + n * 0.08f + speck);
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
        // Only half the tile's length is painted, so repeating it along v gives dashes with equal
        // gaps. The edge lines have no such limit and run on unbroken.
        const bool centre = band(u, 0.485f, 0.515f) && v < 0.5f;
        return edge || centre ? grey(0.92f) : asphalt(u, v);
    });
    return p.finish();
}

PicturePtr crosswalk() {
    Painter p("crosswalk", 256, 256, true);
    // Four stripes to a tile, each as wide as its gap: u = 0.3 gives 1.2, remainder 0.2, paint; u
    // = 0.4 gives 0.6, asphalt. The tile ends on a gap and starts on paint, so the rhythm holds
    // across the seam.
    p.fill([](float u, float v) { return band(std::fmod(u * 4.0f, 1.0f), 0.0f, 0.5f) ? grey(0.92f) : asphalt(u, v); });
    return p.finish();
}

PicturePtr concrete() {
    Painter p("concrete", 256, 256, true);
    p.fill([](float u, float v) {
        const float n = fractal(u, v, 8, 23) - 0.5f;
        // The joint is drawn on two sides only, about 3 pixels wide; the neighbouring tiles supply
        // the other two. Drawing all four would double its width.
        const bool joint = u < 0.012f || v < 0.012f;
        return grey(joint ? 0.45f : 0.66f + n * 0.07f);
    });
    return p.finish();
}

PicturePtr grass() {
    Painter p("grass", 256, 256, true);
    p.fill([](float u, float v) {
        const float n = fractal(u, v, 4, 31);
        // The fine per-pixel noise goes into green alone, while the broad patches shift all three
        // channels.
        const float blades = lattice(static_cast<int>(u * 256), static_cast<int>(v * 256), 256, 7) * 0.08f;
        return Rgba(0.25f + n * 0.12f, 0.47f + n * 0.16f + blades, 0.16f + n * 0.05f, 1.0f);
    });
    return p.finish();
}

PicturePtr brick() {
    Painter p("brick", 256, 256, true);
    p.fill([](float u, float v) {
        // Odd rows move by half a brick. The row count must stay even, so that shifted row 7 meets
        // unshifted row 0 when the tile repeats.
        constexpr int kRows = 8, kPerRow = 4;
        const int row = static_cast<int>(v * kRows);
        const float shifted = u * kPerRow + (row % 2 ? 0.5f : 0.0f);
        const int column = static_cast<int>(std::floor(shifted));
        // Position within the brick, from 0 to 1. At u = 0.9, v = 0.2 the row is 1 and shifted is
        // 4.1, so column is 4 and bu 0.1; column % 4 then gives 0, the brick cut by the left edge.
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
        // The glass lies wholly inside the frame's band, so it has to be tested first; what is
        // left of the band is a border 0.04 wide.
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
        // Lines on both sides and at v = 0; the end at v = 1 stays open.
        const bool line = u < 0.03f || u > 0.97f || v < 0.03f;
        return line ? grey(0.92f) : asphalt(u, v);
    });
    return p.finish();
}

}  // namespace

// The functions are handed over, not called, and each name here repeats the one given to its
// Painter.
void add_town_pictures(engine::PictureRegistry& pictures) {
    pictures.add("road", road);
    pictures.add("road_markings", road_markings);
    pictures.add("crosswalk", crosswalk);
    pictures.add("concrete", concrete);
    pictures.add("grass", grass);
    pictures.add("brick", brick);
    pictures.add("windows", windows);
    pictures.add("parking_bay", parking_bay);
}

}  // namespace game
