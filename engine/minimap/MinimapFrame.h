#pragma once
// Where the world lands on a minimap: a square or disc on the screen around
// a followed point, with the heading that points up. Screen pixels have
// their origin at the top left and y growing downwards; the map's "up" is
// +z (north) when it does not turn, and the heading of the followed object
// when it does. Headless math, shared by the renderer and the tests.
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct MinimapFrame {
    Vec2 centre{0.0f};         // the map's centre on the screen, pixels
    float radius = 1.0f;       // from the centre to the rim (half the side of a square map), pixels
    Vec2 origin{0.0f};         // the followed point on the ground (world x, z)
    float heading = 0.0f;      // yaw in degrees that points up on the map
    float range = 1.0f;        // world units from the centre to the rim
    bool round = true;

    // Pixels per world unit.
    float scale() const;
    Vec2 to_screen(const Vec3& world) const;
    // The spot on the ground (world x, z) under a screen pixel; false when
    // the map shows no ground (a range that is not a positive number).
    bool to_ground(Vec2 screen, Vec2& out) const;
    // The affine map from world (x, z) to screen pixels: columns x, z and
    // offset, as {xx, xy, zx, zy, ox, oy}.
    std::array<float, 6> world_to_screen() const;
    // Inside the disc or square, `margin` pixels in from the rim.
    bool inside(Vec2 screen, float margin = 0.0f) const;
    // A point beyond the rim moved in to `margin` pixels inside it, towards
    // the centre (a disc) or straight in (a square); points inside stay.
    Vec2 onto_rim(Vec2 screen, float margin) const;
    // A box on the ground (world x, z) that holds all the map shows.
    void world_box(Vec2& min, Vec2& max) const;
    // How far an object of yaw `yaw` is turned clockwise on the screen, degrees.
    float screen_turn(float yaw) const;
};

}  // namespace engine
