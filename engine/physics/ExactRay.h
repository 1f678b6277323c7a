#pragma once
// Closest-hit rays that test plain boxes exactly. Bullet's convex ray casts
// are off by centimetres to metres against large boxes (a ground slab),
// which wheels feel as a bumpy road; boxes are therefore intersected here,
// everything else by Bullet.
#include <btBulletDynamicsCommon.h>

namespace engine {

// Where the segment from..to first enters the box; false when it misses or
// starts inside.
bool ray_enters_box(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal);

class ExactRayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    ExactRayCallback(const btVector3& from, const btVector3& to);
    // Which objects the ray may hit at all.
    virtual bool accepts(const btCollisionObject& object) const = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override;
};

}  // namespace engine
