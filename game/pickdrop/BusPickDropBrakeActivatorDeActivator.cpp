/*
 * Once, on start, the code clears the kinematic flag on the bus's body so that physics moves it
 * again, or reports a fault when the bus or its RigidBody is missing.
 */
#include "game/pickdrop/BusPickDropBrakeActivatorDeActivator.h"

#include "engine/physics/RigidBody.h"
#include "game/state/SceneRefs.h"

namespace game {

void BusPickDropBrakeActivatorDeActivator::on_start() {
    if (auto* body = refs::body_of(bus))
        body->kinematic = false;
    else
        faults_.field(*this, &BusPickDropBrakeActivatorDeActivator::bus, "is not set or has no RigidBody");
}

void BusPickDropBrakeActivatorDeActivator::describe(engine::Describer<BusPickDropBrakeActivatorDeActivator>& d) {
    d.field("bus", &BusPickDropBrakeActivatorDeActivator::bus);
}

}  // namespace game
