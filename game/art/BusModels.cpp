// The three buses the player drives and their wheel.
#include "game/art/GameArt.h"
#include "game/art/ModelParts.h"

namespace game {

namespace {

using namespace art;

const Vec3 kSignGlow(1.0f, 0.62f, 0.12f);

// The parts every bus shares, for a body `half_length` long each way from
// the middle: the painted skirts between the wheels (front axle at z = 3.3,
// rear axles at -2.0 and -3.3), the dark chassis seen through the wheel
// gaps, bumpers, lamps, the doorway by the boarding point (x = 1.25, z = 4.375)
// and the mirrors.
struct BusBase {
    Vec3 paint;
    float half_length = 5.6f;
    float tail_y = 1.2f;
    float tail_height = 0.4f;
    float tail_width = 0.3f;
    float mirror_y = 2.25f;
};

void add_bus_base(std::vector<ModelPart>& parts, const BusBase& b) {
    const float hl = b.half_length;
    const float skirt_y = 0.675f, skirt_h = 0.65f, width = 2.44f;
    const float front_len = hl - 3.85f;
    parts.push_back(box({0, skirt_y, 3.85f + front_len / 2}, {width, skirt_h, front_len}, b.paint));
    parts.push_back(box({0, skirt_y, 0.65f}, {width, skirt_h, 4.2f}, b.paint));
    parts.push_back(box({0, skirt_y, -3.85f - front_len / 2}, {width, skirt_h, front_len}, b.paint));
    parts.push_back(trim(box({0, 0.7f, 0}, {1.9f, 0.7f, 2 * hl - 0.3f}, kDark)));
    parts.push_back(box({0, 0.42f, hl + 0.06f}, {2.5f, 0.26f, 0.16f}, kDark));
    parts.push_back(box({0, 0.42f, -hl - 0.06f}, {2.5f, 0.26f, 0.16f}, kDark));
    for (float x : {-0.8f, 0.8f})
        parts.push_back(trim(box({x, 0.72f, hl + 0.01f}, {0.5f, 0.2f, 0.04f}, kHeadlight, 1.0f)));
    for (float x : {-0.95f, 0.95f})
        parts.push_back(trim(box({x, b.tail_y, -hl - 0.01f}, {b.tail_width, b.tail_height, 0.04f}, kTaillight, 0.85f)));
    // The doorway: a dark frame round the dim step well. The leaf that shuts
    // it is a model of its own ("bus_door"), moved by the bus's BusDoor.
    parts.push_back(trim(box({1.235f, 1.475f, 4.375f}, {0.05f, 2.25f, 1.05f}, Vec3(0.22f, 0.23f, 0.25f))));
    parts.push_back(trim(box({1.24f, 1.4f, 4.375f}, {0.05f, 2.0f, 0.85f}, Vec3(0.08f, 0.08f, 0.09f))));
    for (float x : {-1.36f, 1.36f})
        parts.push_back(trim(detail(box({x, b.mirror_y, hl - 0.3f}, {0.28f, 0.38f, 0.07f}, kDark))));
}

Model city_bus() {
    const Vec3 paint(0.96f, 0.76f, 0.12f);
    Model m{"bus_city", {}};
    auto& p = m.parts;
    p.push_back(box({0, 2.0f, 0}, {2.44f, 2.0f, 11.2f}, paint));
    // One glazed band shows the windows on both sides; pillars split it.
    p.push_back(trim(box({0, 2.2f, -0.7f}, {2.48f, 0.95f, 8.8f}, kGlass)));
    for (float z : {-3.3f, -1.5f, 0.3f, 2.1f}) p.push_back(trim(box({0, 2.2f, z}, {2.5f, 0.95f, 0.14f}, paint)));
    p.push_back(trim(box({0, 1.45f, 0}, {2.46f, 0.14f, 11.0f}, Vec3(0.96f))));
    p.push_back(trim(box({0, 1.925f, 5.61f}, {2.2f, 1.35f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 2.8f, 5.61f}, {1.8f, 0.26f, 0.04f}, kSignGlow, 0.9f)));
    p.push_back(trim(box({0, 2.25f, -5.61f}, {2.0f, 0.9f, 0.04f}, kGlass)));
    // The route number over the rear window and the engine grille below it.
    p.push_back(trim(box({0, 2.86f, -5.61f}, {1.0f, 0.2f, 0.04f}, kSignGlow, 0.9f)));
    p.push_back(trim(box({0, 1.5f, -5.61f}, {1.3f, 0.3f, 0.04f}, kDark)));
    p.push_back(trim(box({0, 3.04f, 0}, {2.3f, 0.08f, 10.8f}, Vec3(0.9f, 0.9f, 0.88f))));
    p.push_back(trim(detail(box({0, 3.2f, -1.0f}, {1.6f, 0.24f, 2.6f}, Vec3(0.78f, 0.79f, 0.8f)))));
    add_bus_base(p, {paint});
    return m;
}

Model double_deck_bus() {
    const Vec3 paint(0.84f, 0.16f, 0.14f);
    Model m{"bus_double", {}};
    auto& p = m.parts;
    p.push_back(box({0, 2.65f, 0}, {2.44f, 3.3f, 11.2f}, paint));
    p.push_back(trim(box({0, 1.95f, -0.7f}, {2.48f, 0.85f, 8.8f}, kGlass)));
    p.push_back(trim(box({0, 3.5f, 0}, {2.48f, 0.8f, 10.8f}, kGlass)));
    // Pillars run through both decks; between the bands they lie on paint.
    for (float z : {-3.3f, -1.5f, 0.3f, 2.1f}) p.push_back(trim(box({0, 2.7125f, z}, {2.5f, 2.375f, 0.14f}, paint)));
    // The cream band between the decks wraps round the front and the back.
    p.push_back(trim(box({0, 2.75f, 0}, {2.46f, 0.26f, 11.24f}, Vec3(0.95f, 0.9f, 0.74f))));
    p.push_back(trim(box({0, 1.825f, 5.61f}, {2.2f, 1.25f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 3.5f, 5.61f}, {2.2f, 0.8f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 4.08f, 5.61f}, {1.8f, 0.24f, 0.04f}, kSignGlow, 0.9f)));
    p.push_back(trim(box({0, 3.5f, -5.61f}, {2.0f, 0.7f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 1.95f, -5.61f}, {1.6f, 0.6f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 4.33f, 0}, {2.3f, 0.08f, 10.9f}, Vec3(0.9f, 0.9f, 0.88f))));
    add_bus_base(p, {paint});
    return m;
}

Model coach() {
    const Vec3 paint(0.18f, 0.42f, 0.8f);
    Model m{"bus_coach", {}};
    auto& p = m.parts;
    p.push_back(box({0, 2.25f, 0}, {2.44f, 2.5f, 11.4f}, paint));
    // A deep window line with slim dark pillars, high above the luggage bays.
    p.push_back(trim(box({0, 2.6f, -0.85f}, {2.48f, 1.2f, 9.1f}, kGlass)));
    for (float z : {-3.6f, -1.8f, 0.0f, 1.8f}) p.push_back(trim(box({0, 2.6f, z}, {2.5f, 1.2f, 0.08f}, kDark)));
    p.push_back(trim(box({0, 1.75f, 0}, {2.46f, 0.08f, 11.2f}, Vec3(0.85f, 0.86f, 0.9f))));
    p.push_back(trim(box({0, 1.45f, -0.5f}, {2.46f, 0.22f, 10.2f}, Vec3(0.96f))));
    p.push_back(trim(box({0, 2.3f, 5.71f}, {2.3f, 1.7f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 3.3f, 5.71f}, {1.6f, 0.2f, 0.04f}, kSignGlow, 0.9f)));
    ModelPart roof;
    roof.mesh = "cylinder";
    roof.position = {0, 3.5f, 0};
    roof.euler = {90.0f, 0.0f, 0.0f};
    roof.scale = {2.36f, 11.2f, 0.36f};
    roof.color = paint * 1.1f;
    p.push_back(roof);
    p.push_back(trim(box({0, 2.9f, -5.71f}, {1.9f, 0.55f, 0.04f}, kGlass)));
    p.push_back(trim(box({0, 1.45f, -5.71f}, {1.2f, 0.3f, 0.04f}, kDark)));
    BusBase base{paint};
    base.half_length = 5.7f;
    base.tail_y = 1.5f;
    base.tail_height = 0.8f;
    base.tail_width = 0.22f;
    base.mirror_y = 2.6f;
    add_bus_base(p, base);
    return m;
}

// The door leaf, centred on its own origin: glazing in a slim dark frame,
// standing just proud of the body so it can slide along it.
Model bus_door() {
    return {"bus_door",
            {trim(box({0, 0, 0}, {0.03f, 1.9f, 0.88f}, Vec3(0.22f, 0.23f, 0.25f))),
             trim(box({0.01f, 0.1f, 0}, {0.03f, 1.5f, 0.7f}, kGlass)),
             trim(box({0.02f, -0.35f, 0}, {0.02f, 0.06f, 0.7f}, Vec3(0.75f)))}};
}

// A bus wheel, axle along x: the square hub shows it turning.
Model bus_wheel() {
    return {"bus_wheel",
            {round_along_x({0, 0, 0}, 1.0f, 0.42f, kRubber), trim(box({0, 0, 0}, {0.46f, 0.44f, 0.44f}, Vec3(0.8f)))}};
}

}  // namespace

std::vector<engine::Model> bus_models() { return {city_bus(), double_deck_bus(), coach(), bus_door(), bus_wheel()}; }

}  // namespace game
