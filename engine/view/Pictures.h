#pragma once
// Pictures generated in code, used as mesh textures and UI images. Pixels
// are RGBA, 8 bits per channel, rows from the top down; a picture is made
// the first time it is asked for and kept for the run.
//
// World textures (repeat, meant to be tinted by the mesh colour):
//   "white", "road", "road_markings" (one lane pair across its width:
//   edge lines and a dashed centre line along v), "crosswalk", "concrete",
//   "grass", "brick", "windows" (a facade tile: two by two windows),
//   "parking_bay", "checker"
// UI pictures (white shapes on transparent, tinted by the image colour):
//   "circle", "ring", "rounded_rect", "steering_wheel", "arrow_up",
//   "arrow_down", "arrow_left", "arrow_right", "pedal", "marker", "coin",
//   "lock", "star", "gradient"
// "compass_band": a 360-degree heading band that repeats horizontally.
//   u = 0.5 shows north, u grows eastwards, so a texture window starting at
//   yaw / 360 with width 1 has the heading `yaw` in its middle.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Reflection.h"

namespace engine {

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    // Repeats when sampled outside 0..1 (world textures, the compass band).
    bool repeat = true;
};

using PicturePtr = std::shared_ptr<const Picture>;

const std::vector<std::string>& picture_names();
bool is_picture(const std::string& name);
// The picture of that name, or nullptr for a name that is not one of ours.
PicturePtr find_picture(const std::string& name);
// Builds a fresh copy (find_picture caches these); nullptr for an unknown name.
PicturePtr generate_picture(const std::string& name);

// A picture name in a scene file: empty, or one of picture_names().
struct PictureName {
    std::string name;
    PictureName() = default;
    PictureName(std::string n) : name(std::move(n)) {}
    PictureName(const char* n) : name(n) {}
    bool empty() const { return name.empty(); }
    bool operator==(const PictureName& other) const { return name == other.name; }
};

template <>
struct FieldTraits<PictureName> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::string; }
    static Value get(const PictureName& v) { return v.name; }
    static bool set(PictureName& v, const Value& in, std::string& error);
};

}  // namespace engine
