/*
 * Adds the physics component types to a Registry under fixed names, one add call for each type,
 * TriggerCounter included.
 */
#include "engine/physics/Physics.h"

#include "engine/content/Registry.h"
#include "engine/physics/TriggerCounter.h"

namespace engine {

void register_physics_components(Registry& r) {
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<TriggerCounter>("TriggerCounter");
}

}  // namespace engine
