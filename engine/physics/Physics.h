#pragma once
// Physics: component registration and the headers a
// game needs.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class Registry;

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider and TriggerCounter.
void register_physics_components(Registry& r);

}  // namespace engine
