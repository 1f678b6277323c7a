/*
 * Adds the view's component types to a registry under the names scene data uses; the strings must
 * stay as they are for existing scenes.
 */
#include "engine/view/ViewComponents.h"

#include "engine/content/Registry.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"
#include "engine/view/ParticleEmitter.h"

namespace engine {

void register_view_components(Registry& r) {
    r.add<Camera>("Camera");
    r.add<MeshView>("MeshView");
    r.add<DirectionalLight>("DirectionalLight");
    r.add<SkySettings>("SkySettings");
    r.add<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
