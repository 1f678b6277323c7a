/*
 * Answers a wheel's ray query for Bullet's raycast vehicle: a filter chooses which objects count,
 * the world runs the ray, and the hit is copied into Bullet's result.
 */
#include "engine/vehicle/VehicleRaycaster.h"

#include "engine/physics/ExactRay.h"

namespace engine {

namespace {

class WheelRay : public ExactRayCallback {
public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* chassis)
        : ExactRayCallback(from, to), chassis_(chassis) {}

    // The world's own pair groups are not for rays: only the chassis and triggers are skipped.
    bool accepts(const btCollisionObject& o) const override {
        // Without the chassis test, a wheel's ray could hit the bus it belongs to.
        return &o != chassis_ && !(o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

private:
    const btCollisionObject* chassis_;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRay ray(from, to, chassis_);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
    // A hit on anything but a rigid body counts as no ground, and the result is left unwritten.
    if (!body) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

}  // namespace engine
