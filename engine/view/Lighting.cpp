/*
 * Finds the light and the sky settings that apply to a scene, and lists their fields for
 * reflection. Both lookups share one search over the scene's objects. It runs afresh on each call
 * and caches nothing, so a component switched on or off counts from the next call.
 */
#include "engine/view/Lighting.h"

#include "engine/core/Scene.h"

namespace engine {

namespace {

template <class T>
T* first_enabled(const Scene& scene) {
    T* found = nullptr;
    // The visitor returns true to go on and false once it has a match; a later match would
    // otherwise overwrite found.
    scene.visit_objects([&](Object* o) {
        if (!o->active()) return true;
        auto* c = o->get<T>();
        if (c && c->enabled()) found = c;
        return found == nullptr;
    });
    return found;
}

}  // namespace

void DirectionalLight::describe(Describer<DirectionalLight>& d) {
    d.field("color", &DirectionalLight::color);
    d.field("intensity", &DirectionalLight::intensity);
    d.field("shadows", &DirectionalLight::shadows);
    d.field("shadow_distance", &DirectionalLight::shadow_distance);
    d.field("shadow_strength", &DirectionalLight::shadow_strength);
}

void SkySettings::describe(Describer<SkySettings>& d) {
    d.field("top_color", &SkySettings::top_color);
    d.field("horizon_color", &SkySettings::horizon_color);
    d.field("ground_color", &SkySettings::ground_color);
    d.field("ambient_intensity", &SkySettings::ambient_intensity);
    d.field("fog", &SkySettings::fog);
    d.field("fog_start", &SkySettings::fog_start);
    d.field("fog_end", &SkySettings::fog_end);
}

DirectionalLight* world_light(const Scene& scene) { return first_enabled<DirectionalLight>(scene); }

SkySettings* world_sky(const Scene& scene) { return first_enabled<SkySettings>(scene); }

}  // namespace engine
