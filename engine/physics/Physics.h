#pragma once
// Physics and the drivable bus: component registration and the headers a
// game needs.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider, BusVehicle and TriggerCounter.
void register_physics_components();

}  // namespace engine
