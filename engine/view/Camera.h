#pragma once
// A camera looks along its object's forward with its object's up. The world
// is drawn by the enabled camera on an active object with the highest depth
// (the first in scene order among equals), so switching views is enabling
// or activating cameras.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
public:
    // Degrees across the shorter side of the screen: vertical on landscape
    // screens, horizontal on portrait ones, so turning a phone keeps the view.
    float field_of_view = 60.0f;
    float near_clip = 0.3f;
    float far_clip = 1000.0f;
    std::int32_t depth = 0;
    // Draws the sky gradient behind the world; otherwise clears to clear_color.
    bool sky = true;
    Vec3 clear_color{0.1f, 0.12f, 0.16f};

    static void describe(Describer<Camera>& d);
};

// The camera that draws the world, or nullptr.
Camera* world_camera(const Scene& scene);

// Clip values made safe: 1..179 degrees, 0 < near < far.
struct Lens {
    float fov_degrees;
    float near_clip;
    float far_clip;
};
Lens lens_of(const Camera& camera);

// World to view space in the usual graphics convention: x right, y up,
// looking down -z. The camera's scale plays no part.
Mat4 view_matrix(const Object& camera);
// The vertical field of view in degrees on a screen of this width / height.
float vertical_field_of_view(const Camera& camera, float aspect);
// View to clip space (depth -1..1) for a width / height aspect ratio.
Mat4 projection_matrix(const Camera& camera, float aspect);

}  // namespace engine
