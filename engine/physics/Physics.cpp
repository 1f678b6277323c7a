#include "engine/physics/Physics.h"

#include "engine/content/Registry.h"
#include "engine/physics/TriggerCounter.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/WheelVisuals.h"

namespace engine {

void register_physics_components() {
    Registry& r = Registry::instance();
    r.add<RigidBody>("RigidBody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
    r.add<MeshCollider>("MeshCollider");
    r.add<BusVehicle>("BusVehicle");
    r.add<WheelVisuals>("WheelVisuals");
    r.add<TriggerCounter>("TriggerCounter");
}

}  // namespace engine
