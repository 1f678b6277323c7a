/*
 * Ties six component types to the names under which the shared Registry knows them, which has to
 * happen before anything looks these types up there by name.
 */
#include "engine/platform/WorldComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/WalkPose.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/path/PathMover.h"

namespace engine {

void register_world_components() {
    auto& r = Registry::instance();
    r.add<PathMover>("PathMover");
    r.add<AudioSource>("AudioSource");
    r.add<Animator>("Animator");
    r.add<WalkPose>("WalkPose");
    r.add<MinimapController>("MinimapController");
    r.add<MinimapMarker>("MinimapMarker");
}

}  // namespace engine
