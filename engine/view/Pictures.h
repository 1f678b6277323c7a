#pragma once
// Pictures generated in code, used as mesh textures and UI images. Pixels
// are RGBA, 8 bits per channel, rows from the top down. The picture
// registry maps a name to the function that paints it; a picture is made
// the first time it is asked for and kept for the run.
//
// The engine's own pictures, there from the start:
//   "white", "checker" (world textures: repeat, tinted by the mesh colour)
//   "circle", "ring", "rounded_rect", "arrow_up", "arrow_down",
//   "arrow_left", "arrow_right", "marker", "lock", "star", "gradient"
//   (UI pictures: white shapes on transparent, tinted by the image colour)
//   "compass_band": a 360-degree heading band that repeats horizontally.
//   u = 0.5 shows north, u grows eastwards, so a texture window starting at
//   yaw / 360 with width 1 has the heading `yaw` in its middle.
// The game adds its own at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/NamedMakers.h"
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
using PictureRegistry = NamedMakers<Picture>;

// Adds the engine's own pictures (listed above).
void add_engine_pictures(PictureRegistry& pictures);
// The registry scenes and the renderer look pictures up in; it starts with
// the engine's own pictures.
PictureRegistry& picture_registry();

// A picture name in a scene file: empty, or a name in the picture registry.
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
