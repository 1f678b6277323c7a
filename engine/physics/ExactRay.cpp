/*
 * Finds the closest hit along a ray, working out standalone boxes here and leaving other shapes to
 * Bullet. Bullet's ray test asks needsCollision about a candidate object; a box is tested on the
 * spot, a nearer hit goes straight into the callback's result fields, and false is returned so
 * that Bullet does not test it again. Both routes share m_closestHitFraction, so a near hit from
 * one shuts out farther ones from the other.
 */
#include "engine/physics/ExactRay.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine {

bool ray_enters_box(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal) {
    const btTransform inverse = pose.inverse();
    const btVector3 a = inverse * from;
    const btVector3 d = inverse * to - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-9)) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // With half extent 1 and a segment from x = -5 to 5, t1 is 0.4 and t2 is 0.6: it enters at
        // 0.4 through the -x face.
        btScalar t1 = (-half[i] - a[i]) / d[i];
        btScalar t2 = (half[i] - a[i]) / d[i];
        btScalar s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > enter) {
            enter = t1;
            axis = i;
            side = s;
        }
        if (t2 < leave) leave = t2;
        if (enter > leave) return false;
    }
    // A negative enter means the segment starts inside or beyond the box, above 1 that it ends
    // short; axis stays -1 for a zero-length segment.
    if (axis < 0 || enter < 0 || enter > 1) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

ExactRayCallback::ExactRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool ExactRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!accepts(*object)) return false;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    btScalar fraction;
    btVector3 normal;
    if (ray_enters_box(*static_cast<const btBoxShape*>(shape), object->getWorldTransform(), m_rayFromWorld,
                       m_rayToWorld, fraction, normal) &&
        fraction < m_closestHitFraction) {
        // The walk asks through a const call; the callback itself is ours to fill.
        auto* self = const_cast<ExactRayCallback*>(this);
        self->m_closestHitFraction = fraction;
        self->m_collisionObject = object;
        self->m_hitNormalWorld = normal;
        self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
    }
    return false;
}

}  // namespace engine
