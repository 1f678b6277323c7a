/*
 * Ties the animation component names to their classes, through the registry the caller passes in.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/WalkPose.h"
#include "engine/content/Registry.h"

namespace engine {

void register_anim_components(Registry& r) {
    r.add<Animator>("Animator");
    r.add<WalkPose>("WalkPose");
}

}  // namespace engine
