// Ray casts against the world's colliders.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/physics/ExactRay.h"

namespace engine {

using namespace physics_detail;

namespace {

class RayCallback : public ExactRayCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, bool hit_triggers, const Object* ignore)
        : ExactRayCallback(from, to), hit_triggers_(hit_triggers), ignore_(ignore) {}

    // Rejects whole Bullet objects before any shape test. A body's compound is dropped only if the
    // body's object lies under ignore_; if just some of its colliders do, addSingleResult sorts
    // them out child by child.
    bool accepts(const btCollisionObject& o) const override {
        if (!hit_triggers_ && (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        const Link* link = link_of(&o);
        if (!link) return false;
        if (ignore_ && link->collider && is_under(link->collider->object.get(), ignore_)) return false;
        if (ignore_ && link->body && !link->collider && is_under(link->body->object.get(), ignore_)) return false;
        return true;
    }

    // Returning the unchanged fraction discards the hit and lets the ray go on to whatever lies
    // behind. The child index is stored only with an accepted hit, because hit() needs it to name
    // the collider within a compound.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = collider_of(link_of(result.m_collisionObject), child);
        if (!c || !c->component || (ignore_ && is_under(c->object.get(), ignore_))) return m_closestHitFraction;
        child_ = child;
        return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
    }

    ColliderEntry* hit() const { return hasHit() ? collider_of(link_of(m_collisionObject), child_) : nullptr; }

private:
    bool hit_triggers_;
    const Object* ignore_;
    int child_ = -1;
};

}  // namespace

// place() sets this flag on both standalone triggers and triggers owned by a body.
bool PhysicsWorld::is_trigger_object(const btCollisionObject& object) {
    return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Gives nothing for non-finite input, a length of zero or less, or a direction too short to
// normalise.
std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length,
                                            const Object* ignore) {
    Impl& w = *impl_;
    if (!finite(origin) || !finite(direction) || !std::isfinite(length) || length <= 0.0f) return std::nullopt;
    const float norm = glm::length(direction);
    if (norm < 1e-6f) return std::nullopt;
    if (w.pending) w.prepare();
    // With a unit direction the segment is exactly length long, so the hit fraction converts to a
    // distance: 0.25 of a length of 20 is 5.
    const Vec3 dir = direction / norm;
    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + dir * length);
    RayCallback callback(from, to, w.settings.rays_hit_triggers, ignore);
    w.world->rayTest(from, to, callback);
    ColliderEntry* entry = callback.hit();
    if (!entry || !entry->component) return std::nullopt;
    RayHit hit;
    hit.collider = entry->component;
    hit.object = entry->object.get();
    hit.point = from_bt(callback.m_hitPointWorld);
    hit.normal = from_bt(callback.m_hitNormalWorld.normalized());
    hit.distance = callback.m_closestHitFraction * length;
    return hit;
}

}  // namespace engine
