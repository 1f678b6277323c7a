/*
 * Fills a Scene with objects for tests that draw it. The small helpers each create one object with
 * its components and return the object or component, so a caller can adjust it or hang children on
 * it; hud, build_showcase and build_town are composed from them. Tests call the two builders from
 * their scene loading callbacks. Positions are local to the parent, and the town's variation comes
 * from a generator with a fixed seed. Pixel tests depend on some names, places and colours here,
 * so a change of layout can break them.
 */
#pragma once
// Scenes built in code for the render tests: a small showcase of every
// mesh, texture and UI element, and a town of a few thousand meshes.
#include <cstdint>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"

namespace render_test {

using namespace engine;

inline Object* mesh(Scene& s, const std::string& name, const char* kind, Vec3 position, Vec3 scale, Vec3 colour,
                    const char* texture = "", float tiling = 0.0f, float yaw = 0.0f, Object* parent = nullptr) {
    // Position, scale and yaw are relative to `parent`, or to the scene when it is null. Only the
    // turn about y can be passed; a caller that needs another sets it on the returned object,
    // which replaces the yaw.
    Object* o = s.create_object(name, parent);
    o->set_local_position(position);
    o->set_local_scale(scale);
    o->set_local_euler({0.0f, yaw, 0.0f});
    auto* r = o->add<MeshView>();
    r->mesh = kind;
    r->color = colour;
    r->texture = texture;
    r->texture_tiling = tiling;
    return o;
}

inline Object* ui(Scene& s, Object* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                  Vec2 pivot = Vec2(0.5f)) {
    Object* o = s.create_object(name, parent);
    auto* l = o->add<RectLayout>();
    // Both anchors are the same point of the parent, so the element keeps `size` and does not
    // stretch. Anchors run from the top left (0, 0) to the bottom right (1, 1), so elements at the
    // bottom or right take negative offsets to move inwards.
    l->anchor_min = l->anchor_max = anchor;
    l->anchored_position = position;
    l->size = size;
    l->pivot = pivot;
    return o;
}

inline Text* label(Object* o, const std::string& text, int size, Vec3 colour = Vec3(1.0f)) {
    auto* t = o->add<Text>();
    t->text = text;
    t->font_size = size;
    t->color = colour;
    return t;
}

inline Object* sun(Scene& s) {
    Object* o = s.create_object("Sun");
    o->set_local_euler({38.0f, 320.0f, 0.0f});
    o->add<DirectionalLight>();
    o->add<SkySettings>();
    return o;
}

inline Object* camera(Scene& s, const std::string& name, Vec3 position, Vec3 euler, int depth = 0) {
    Object* o = s.create_object(name);
    o->set_local_position(position);
    o->set_local_euler(euler);
    o->add<Camera>()->depth = depth;
    return o;
}

// The interface of a driving screen: title, coins, compass, wheel, a slider
// and a button.
inline Object* hud(Scene& s) {
    Object* canvas = s.create_object("Canvas");
    canvas->add<Canvas>();
    label(ui(s, canvas, "Title", {0.5f, 0.0f}, {0, 70}, {800, 60}), "Bus Game", 44);
    Object* compass = ui(s, canvas, "Compass", {0.5f, 0.0f}, {0, 16}, {520, 40}, {0.5f, 0.0f});
    auto* band = compass->add<RawImage>();
    band->picture = "compass_band";
    band->u = 20.0f / 360.0f;
    Object* coins = ui(s, canvas, "Coins", {1.0f, 0.0f}, {-20, 20}, {220, 56}, {1.0f, 0.0f});
    auto* back = coins->add<Image>();
    back->color = Vec3(0.05f, 0.07f, 0.1f);
    back->alpha = 0.6f;
    back->picture = "rounded_rect";
    ui(s, coins, "Icon", {0.0f, 0.5f}, {30, 0}, {40, 40})->add<Image>()->picture = "coin";
    // The panel is 220 wide, so the centre lies at 110 + 24 = 134 and the text box covers 59 to
    // 209. The icon covers 10 to 50, and the two do not overlap.
    label(ui(s, coins, "Amount", {0.5f, 0.5f}, {24, 0}, {150, 50}), "1250", 30, Vec3(1.0f, 0.9f, 0.4f));
    Object* wheel = ui(s, canvas, "Wheel", {0.0f, 1.0f}, {30, -30}, {220, 220}, {0.0f, 1.0f});
    auto* wheel_image = wheel->add<Image>();
    wheel_image->picture = "steering_wheel";
    wheel_image->alpha = 0.9f;
    Object* fuel = ui(s, canvas, "Fuel", {0.5f, 1.0f}, {0, -40}, {360, 26});
    auto* slider = fuel->add<Slider>();
    slider->value = 0.65f;
    // The first frame test finds this object as Canvas/Play, hides it and checks that no orange is
    // left in the bottom right corner. Its name, parent, place and colour belong together with
    // that test.
    Object* play = ui(s, canvas, "Play", {1.0f, 1.0f}, {-40, -40}, {220, 80}, {1.0f, 1.0f});
    play->add<Image>()->color = Vec3(0.95f, 0.55f, 0.1f);
    play->add<Button>();
    label(play, "PLAY", 34);
    // Play covers 40 to 260 from the right edge, so an offset of 290 leaves a gap of 30 between
    // the two buttons.
    Object* brake = ui(s, canvas, "Brake", {1.0f, 1.0f}, {-290, -40}, {90, 120}, {1.0f, 1.0f});
    brake->add<Image>()->picture = "pedal";
    brake->add<Button>();
    Object* timer = ui(s, canvas, "Timer", {0.0f, 0.0f}, {20, 20}, {300, 20}, {0.0f, 0.0f});
    auto* bar = timer->add<Image>();
    bar->color = Vec3(0.3f, 0.85f, 0.35f);
    bar->fill_amount = 0.4f;
    return canvas;
}

// One of everything, lit by the sun, in front of a camera.
inline void build_showcase(Scene& s) {
    sun(s);
    camera(s, "Camera", {0.0f, 5.5f, -16.0f}, {14.0f, 0.0f, 0.0f});
    mesh(s, "Ground", "plane", {0, 0, 60}, {240, 1, 240}, Vec3(1.0f), "grass", 6.0f);
    // Raised by 0.02, because two planes at the same height would flicker through each other.
    mesh(s, "Road", "plane", {0, 0.02f, 60}, {9, 1, 240}, Vec3(1.0f), "road_markings", 9.0f);
    mesh(s, "Walk", "box", {8, 0.1f, 60}, {5, 0.2f, 240}, Vec3(1.0f), "concrete", 3.0f);
    mesh(s, "Office", "box", {17, 12, 18}, {12, 24, 14}, Vec3(0.85f, 0.88f, 0.95f), "windows", 6.0f);
    mesh(s, "Flats", "box", {-16, 8, 30}, {12, 16, 12}, Vec3(1.0f), "brick", 4.0f);
    mesh(s, "Shop", "box", {-13, 3, 8}, {6, 6, 8}, Vec3(0.95f, 0.75f, 0.6f), "windows", 6.0f);
    mesh(s, "Bus", "box", {2.2f, 1.7f, 4}, {2.5f, 2.8f, 11}, Vec3(0.95f, 0.75f, 0.1f));
    // Wider than the bus by 0.025 on each side, so the window band shows outside the body instead
    // of sharing its faces.
    mesh(s, "BusWindows", "box", {2.2f, 2.3f, 4}, {2.55f, 1.0f, 10}, Vec3(0.2f, 0.25f, 0.3f));
    // i < 2 picks the side and i % 2 the end: wheel 0 is at x 0.95, z 8 and wheel 3 at x 3.45, z
    // 0, on the two sides of the bus (2.2 ± 1.25). The turn of 90 degrees about z lays the
    // cylinder's axis across the bus.
    for (int i = 0; i < 4; ++i)
        mesh(s, "Wheel" + std::to_string(i), "cylinder", {i < 2 ? 0.95f : 3.45f, 0.5f, i % 2 ? 0.0f : 8.0f},
             {1.0f, 0.4f, 1.0f}, Vec3(0.08f))
            ->set_local_euler({0, 0, 90});
    mesh(s, "Ball", "sphere", {-4, 1, 2}, Vec3(2.0f), Vec3(0.9f, 0.2f, 0.2f));
    mesh(s, "Pill", "capsule", {-7, 1.5f, 6}, {1.2f, 1.5f, 1.2f}, Vec3(0.3f, 0.5f, 0.9f));
    mesh(s, "Cone", "cone", {-4.5f, 0.75f, -3}, {1.2f, 1.5f, 1.2f}, Vec3(0.95f, 0.45f, 0.1f));
    mesh(s, "Ramp", "wedge", {6, 1, -4}, {3, 2, 4}, Vec3(0.6f), "checker", 1.0f);
    mesh(s, "Sign", "quad", {-3, 2.5f, 12}, {3, 1.5f, 1}, Vec3(0.2f, 0.45f, 0.9f));
    for (int i = 0; i < 6; ++i) {
        mesh(s, "Tree" + std::to_string(i), "tree", {-6.5f - (i % 2) * 3.0f, 0, 16.0f + i * 9.0f}, Vec3(1.0f),
             Vec3(1.0f));
        mesh(s, "Lamp" + std::to_string(i), "lamp_post", {5.2f, 0, 2.0f + i * 14.0f}, Vec3(1.0f), Vec3(1.0f), "", 0.0f,
             270.0f);
    }
    mesh(s, "Bench", "bench", {7.5f, 0.2f, 12}, Vec3(1.0f), Vec3(0.7f, 0.45f, 0.25f), "", 0.0f, 90.0f);
    mesh(s, "TrafficCone", "traffic_cone", {3.8f, 0, -5}, Vec3(1.0f), Vec3(1.0f));
    mesh(s, "Far", "box", {0, 10, 320}, {60, 20, 10}, Vec3(0.8f), "windows", 6.0f);
    hud(s);
}

// A grid of blocks with buildings, pavements, trees and lamps, streets with
// cars, and the camera at a street corner. About 3300 meshes.
inline void build_town(Scene& s, int blocks_per_side = 10) {
    // The top 24 bits of the seed, divided by 2^24, give a fraction from 0 to just below 1, and 24
    // bits fit a float exactly. Adding, removing or reordering a call shifts every later value and
    // so changes the rest of the town.
    std::uint32_t seed = 12345u;
    const auto random = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    sun(s);
    const float block = 40.0f, street = 12.0f, pitch = block + street;
    const float extent = blocks_per_side * pitch;
    // With an even number of blocks a street runs along z at x = -6, from -12 to 0, so x = -3
    // stands in it. With an odd number this point falls inside a block.
    camera(s, "Camera", {-street * 0.25f, 4.0f, -extent * 0.5f + 8.0f}, {8.0f, 20.0f, 0.0f});
    mesh(s, "Ground", "plane", {0, -0.01f, 0}, {extent + 200, 1, extent + 200}, Vec3(1.0f), "grass", 8.0f);
    Object* town = s.create_object("Town");
    for (int i = 0; i <= blocks_per_side; ++i) {
        // Street i lies just before block i. With ten blocks the extent is 520, so street 1 is
        // centred at -260 + 52 - 6 = -214 and fills the gap from -220 to -208 between blocks 0 and
        // 1. The loop runs once more than there are blocks.
        const float at = -extent * 0.5f + i * pitch - street * 0.5f;
        mesh(s, "StreetX" + std::to_string(i), "plane", {0, 0.0f, at}, {extent, 1, street}, Vec3(1.0f), "road", 6.0f,
             0.0f, town);
        // The 0.01 of height keeps the crossings from flickering, where both streets cover the
        // same ground.
        mesh(s, "StreetZ" + std::to_string(i), "plane", {at, 0.01f, 0}, {street, 1, extent}, Vec3(1.0f),
             "road_markings", street, 0.0f, town);
    }
    for (int bx = 0; bx < blocks_per_side; ++bx)
        for (int bz = 0; bz < blocks_per_side; ++bz) {
            const Vec3 centre(-extent * 0.5f + bx * pitch + block * 0.5f, 0,
                              -extent * 0.5f + bz * pitch + block * 0.5f);
            Object* b = s.create_object("Block", town);
            b->set_local_position(centre);
            mesh(s, "Pavement", "box", {0, 0.1f, 0}, {block, 0.2f, block}, Vec3(1.0f), "concrete", 3.0f, 0.0f, b);
            for (int k = 0; k < 6; ++k) {
                const float h = random(8.0f, 36.0f);
                // Three columns at x -12, 0 and 12 and two rows at z -8 and 8. k / 3 is a whole
                // number division, and half the height puts the base at the block's ground level.
                const Vec3 at((k % 3 - 1) * 12.0f, h * 0.5f, (k / 3) * 16.0f - 8.0f);
                const Vec3 tint(random(0.6f, 1.0f), random(0.6f, 1.0f), random(0.6f, 1.0f));
                mesh(s, "House", "box", at, {10.0f, h, 12.0f}, tint, k % 4 == 3 ? "brick" : "windows", 6.0f, 0.0f, b);
            }
            for (int k = 0; k < 4; ++k) {
                // The trees take the four corners. The lamps stand two to a side at x -19 and 19,
                // turned opposite ways.
                const float side = k % 2 ? 1.0f : -1.0f;
                mesh(s, "Tree", "tree", {side * 18.0f, 0.2f, k < 2 ? -17.0f : 17.0f}, Vec3(1.0f), Vec3(1.0f), "", 0.0f,
                     random(0.0f, 360.0f), b);
                mesh(s, "Lamp", "lamp_post", {k < 2 ? -19.0f : 19.0f, 0.2f, side * 8.0f}, Vec3(1.0f), Vec3(1.0f), "",
                     0.0f, k < 2 ? 270.0f : 90.0f, b);
            }
        }
    for (int c = 0; c < 120; ++c) {
        // The cast cuts off the fraction: with ten blocks, 0 to 10.99 gives lanes 0 to 10, one for
        // each street along z.
        const int lane = static_cast<int>(random(0.0f, static_cast<float>(blocks_per_side) + 0.99f));
        const float along = random(-extent * 0.5f, extent * 0.5f);
        const float at = -extent * 0.5f + lane * pitch - street * 0.5f;
        const Vec3 colour(random(0.1f, 0.9f), random(0.1f, 0.9f), random(0.1f, 0.9f));
        mesh(s, "Car", "box", {at + 2.5f, 0.8f, along}, {1.9f, 1.3f, 4.3f}, colour, "", 0.0f, 0.0f, town);
    }
}

}  // namespace render_test
