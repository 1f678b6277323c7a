// Contacts: which pairs the broadphase keeps, which pairs started touching
// in a step, and their trigger-enter and collision-enter events.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

// Bits 0 to 5 hold Bullet's built-in filter groups, so the roles start at bit 6: static_solid is
// 64, body_trigger 1024.
int group_of(Role role) { return 1 << (6 + static_cast<int>(role)); }

// The table has to stay symmetric. PairFilter wants each side's mask to hold the other's group, so
// a bit added to one role alone has no effect.
int mask_of(Role role) {
    const int s = group_of(Role::static_solid);
    const int st = group_of(Role::static_trigger);
    const int d = group_of(Role::dynamic);
    const int k = group_of(Role::kinematic);
    const int bt = group_of(Role::body_trigger);
    // At least one side must be a body; kinematic bodies only meet triggers and dynamic bodies.
    switch (role) {
        case Role::static_solid: return d | bt;
        case Role::static_trigger: return d | k | bt;
        case Role::dynamic: return s | st | d | k | bt;
        case Role::kinematic: return st | d | bt;
        case Role::body_trigger: return s | st | d | k | bt;
    }
    return 0;
}

// Filters by role first, then by owner. A body's trigger is a Bullet object of its own whose link
// names the same body, so comparing the links' bodies also keeps two triggers of one body apart.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const Link* a = link_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Link* b = link_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
    // A body's own triggers never meet the body.
    return !(a && b && a->body && a->body == b->body);
}

}  // namespace physics_detail

void PhysicsWorld::Impl::forget_pairs(std::uint32_t id) {
    touching.keep_if([id](std::uint64_t key) {
        return static_cast<std::uint32_t>(key >> 32) != id && static_cast<std::uint32_t>(key) != id;
    });
}

void PhysicsWorld::Impl::collect_contacts(std::vector<Delivery>& out) {
    now_touching.clear();
    fresh.clear();
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // Most of a step's manifolds hold no point: their objects need not be read.
        if (manifold->getNumContacts() == 0) continue;
        const Link* l0 = link_of(manifold->getBody0());
        const Link* l1 = link_of(manifold->getBody1());
        if (!l0 || !l1) continue;
        // Between two colliders of their own every point names the same
        // pair: the first that touches is enough. In a body's compound the
        // points may name different children.
        const bool one_pair = l0->collider && l1->collider;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > settings.touch_margin) continue;
            ColliderEntry* a = collider_of(l0, point.m_index0);
            ColliderEntry* b = collider_of(l1, point.m_index1);
            if (!a || !b || a == b || !a->component || !b->component) continue;
            const std::uint64_t key = pair_key(a->id, b->id);
            if (now_touching.insert(key) && !touching.contains(key)) fresh.emplace_back(a, b);
            if (one_pair) break;
        }
    }
    touching.swap(now_touching);

    auto push = [&](ObjectRef recipient, Object* other, bool trigger) {
        if (!recipient || !other) return;
        for (const Delivery& d : out)
            if (d.recipient == recipient && d.other.get() == other && d.trigger == trigger) return;
        out.push_back({recipient, other->ref(), trigger});
    };
    auto side = [&](ColliderEntry& self_side, ColliderEntry& other_side, bool trigger) {
        Object* other = trigger || !other_side.body ? other_side.object.get() : other_side.body->object.get();
        push(self_side.object, other, trigger);
        if (self_side.body && !(self_side.body->object == self_side.object))
            push(self_side.body->object, other, trigger);
    };
    for (auto& [a, b] : fresh) {
        const bool trigger = a->built_shape.is_trigger || b->built_shape.is_trigger;
        side(*a, *b, trigger);
        side(*b, *a, trigger);
    }
}

// Handlers run game code that may destroy either object, so both references are looked up afresh
// for each delivery and checked after each call.
void PhysicsWorld::Impl::deliver(const std::vector<Delivery>& list) {
    const std::uint64_t at = epoch;
    for (const Delivery& d : list) {
        Object* recipient = d.recipient.get();
        Object* other = d.other.get();
        if (!recipient || !other || !recipient->active()) continue;
        // Index loop: a handler may add components; it may also hide the object.
        for (std::size_t i = 0; i < recipient->components().size(); ++i) {
            Component* c = recipient->components()[i].get();
            if (!c->created() || !c->active_and_enabled()) continue;
            if (d.trigger)
                c->on_trigger_enter(*other);
            else
                c->on_collision_enter(*other);
            // A changed epoch abandons the whole list, while a lost or inactive object ends only
            // the current delivery.
            if (epoch != at) return;
            if (!d.recipient.get() || !recipient->active() || !d.other.get()) break;
        }
    }
}

}  // namespace engine
