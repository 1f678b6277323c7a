/*
 * Makes the bus's body kinematic and swaps the countdown for the progress display; the swap
 * happens even when there is no body.
 */
#include "game/state/FinishWait.h"

#include "engine/physics/RigidBody.h"
#include "game/state/SceneRefs.h"

namespace game::finish {

bool hold(const engine::ObjectRef& bus, const engine::ObjectRef& countdown, const engine::ObjectRef& progress) {
    engine::RigidBody* body = refs::body_of(bus);
    if (body) body->kinematic = true;
    refs::set_shown(countdown, false);
    refs::set_shown(progress, true);
    return body != nullptr;
}

}  // namespace game::finish
