#pragma once
// Wheel rays for the raycast vehicle. They pass through trigger volumes (bus
// stops are triggers lying on the road) and the vehicle's own chassis, so a
// wheel over a stop still finds the road beneath it.
#include <btBulletDynamicsCommon.h>

namespace engine {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject* chassis_;
};

}  // namespace engine
