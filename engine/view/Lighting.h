#pragma once
// The sun and the sky. The sun shines along its object's forward; the sky
// lights from above and the ground from below (hemispheric ambient light),
// and distant things fade into the horizon colour.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class DirectionalLight : public Component {
public:
    Vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;
    // Shadows are drawn up to this far from the camera, in world units.
    float shadow_distance = 70.0f;
    // 0 no shadow, 1 only ambient light in the shadow.
    float shadow_strength = 0.85f;

    static void describe(Describer<DirectionalLight>& d);
};

class SkySettings : public Component {
public:
    Vec3 top_color{0.32f, 0.52f, 0.85f};
    Vec3 horizon_color{0.75f, 0.84f, 0.93f};
    Vec3 ground_color{0.36f, 0.33f, 0.30f};  // ambient light from below
    float ambient_intensity = 0.8f;
    bool fog = true;
    float fog_start = 60.0f;  // world units from the camera
    float fog_end = 400.0f;

    static void describe(Describer<SkySettings>& d);
};

// The light that shines on the world: the first enabled one on an active
// object, or nullptr (the renderer then uses a default sun).
DirectionalLight* world_light(const Scene& scene);
// The sky of the scene: the first enabled settings, or nullptr for defaults.
SkySettings* world_sky(const Scene& scene);

}  // namespace engine
