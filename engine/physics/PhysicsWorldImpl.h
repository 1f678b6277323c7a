#pragma once
// The physics world's insides, shared by the files that make up its stages:
// PhysicsWorld.cpp (life, registration, stepping), PhysicsShapes.cpp
// (colliders' shapes and where they go), PhysicsBodies.cpp, PhysicsContacts.cpp
// and PhysicsQueries.cpp. Internal to engine/physics.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine::physics_detail {

// Transform versions of an object and its parents: any change of the world
// transform set from code changes the sum.
inline std::uint64_t chain_version(const Object* o) { return o ? o->world_version() : 0; }

// The same, from o up to (not including) top.
inline std::uint64_t relative_version(const Object* o, const Object* top) {
    std::uint64_t v = 0;
    for (; o && o != top; o = o->parent()) v += o->transform_version();
    return v;
}

inline bool is_under(const Object* o, const Object* ancestor) {
    return o && (o == ancestor || o->is_descendant_of(ancestor));
}

inline RigidBody* nearest_body(const Object* o) {
    for (; o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b;
    return nullptr;
}

inline btTransform object_pose(const Object& o) { return to_bt(o.position(), o.rotation()); }

inline btTransform com_offset(const Vec3& com) { return btTransform(btQuaternion::getIdentity(), to_bt(com)); }

// A body's Bullet frame: its object's pose moved to the centre of mass.
inline btTransform body_frame(const Object& o, const Vec3& com) {
    btTransform pose = object_pose(o);
    if (com != Vec3(0.0f)) pose.setOrigin(pose * to_bt(com));
    return pose;
}

inline bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

inline const Link* link_of(const btCollisionObject* o) {
    return o ? static_cast<const Link*>(o->getUserPointer()) : nullptr;
}

// The collider a contact or ray hit names: a standalone object's own, or
// the compound child at `child` of a body.
inline ColliderEntry* collider_of(const Link* link, int child) {
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    if (!link->body || !link->body->shape || !link->body->shape->isCompound()) return nullptr;
    auto* compound = static_cast<btCompoundShape*>(link->body->shape.get());
    const int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    if (child < 0 || child >= n) child = 0;
    return static_cast<ColliderEntry*>(compound->getChildShape(child)->getUserPointer());
}

// A body's own triggers never meet the body; the roles' masks decide the rest.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The pairs of colliders touching after a step, looked up and filled for
// every contact point of every step: open addressing, and emptied by
// moving to a new stamp rather than by visiting every slot.
class PairSet {
public:
    // True when the key was not there yet. Keys are never 0.
    bool insert(std::uint64_t key) {
        if ((count_ + 1) * 2 > keys_.size()) grow();
        std::size_t i = slot_of(key);
        while (stamps_[i] == stamp_) {
            if (keys_[i] == key) return false;
            i = (i + 1) & (keys_.size() - 1);
        }
        stamps_[i] = stamp_;
        keys_[i] = key;
        ++count_;
        return true;
    }
    bool contains(std::uint64_t key) const {
        if (count_ == 0) return false;
        for (std::size_t i = slot_of(key); stamps_[i] == stamp_; i = (i + 1) & (keys_.size() - 1))
            if (keys_[i] == key) return true;
        return false;
    }
    void clear() {
        count_ = 0;
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            stamp_ = 1;
        }
    }
    std::size_t size() const { return count_; }
    // Every key, in no particular order.
    template <class F>
    void for_each(F&& f) const {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (stamps_[i] == stamp_) f(keys_[i]);
    }
    // Keeps the keys for which keep(key) is true.
    template <class F>
    void keep_if(F&& keep) {
        std::vector<std::uint64_t> kept;
        for_each([&](std::uint64_t k) {
            if (keep(k)) kept.push_back(k);
        });
        clear();
        for (std::uint64_t k : kept) insert(k);
    }
    void swap(PairSet& other) noexcept {
        keys_.swap(other.keys_);
        stamps_.swap(other.stamps_);
        std::swap(count_, other.count_);
        std::swap(stamp_, other.stamp_);
    }

private:
    std::size_t slot_of(std::uint64_t key) const {
        // Fibonacci hashing spreads the ids packed into the key.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (keys_.size() - 1);
    }
    void grow() {
        std::vector<std::uint64_t> old;
        for_each([&](std::uint64_t k) { old.push_back(k); });
        const std::size_t size = keys_.empty() ? 64 : keys_.size() * 2;
        keys_.assign(size, 0);
        stamps_.assign(size, 0u);
        stamp_ = 1;
        count_ = 0;
        for (std::uint64_t k : old) insert(k);
    }
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> stamps_;
    std::size_t count_ = 0;
    std::uint32_t stamp_ = 1;
};

struct Delivery {
    ObjectRef recipient;
    ObjectRef other;
    bool trigger = false;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
    using BodyEntry = physics_detail::BodyEntry;
    using BodyState = physics_detail::BodyState;
    using ColliderEntry = physics_detail::ColliderEntry;
    using Delivery = physics_detail::Delivery;
    using PairFilter = physics_detail::PairFilter;

    Impl(PhysicsWorld& owner, Runtime& rt, PhysicsSettings s);
    ~Impl() { clear(); }

    void clear();
    void collect_scene();
    void prepare();
    void resolve_owners();
    void assign(ColliderEntry& c, BodyEntry* owner);
    void unplace(ColliderEntry& c);
    void place(ColliderEntry& c);
    void refresh(ColliderEntry& c);
    bool build_shape(ColliderEntry& c);
    btTransform collider_pose(const ColliderEntry& c) const;
    btTransform child_local(const ColliderEntry& c, const BodyEntry& b) const;
    void update_body(BodyEntry& b);
    void rebuild_body(BodyEntry& b, const BodyState& want);
    void apply_properties(BodyEntry& b, bool force);
    void single_step();
    void write_back();
    void collect_contacts(std::vector<Delivery>& out);
    void deliver(const std::vector<Delivery>& list);
    // The change lists: what the next prepare looks at instead of every collider.
    void queue(ColliderEntry& c);
    void unqueue(ColliderEntry& c);
    void watch(ColliderEntry& c);
    void unwatch(ColliderEntry& c);
    void gather(ColliderEntry& c);
    void pose_triggers(BodyEntry& b);
    // Bullet objects added or removed: the box list is made again.
    void objects_changed(int added) {
        boxes.owned += added;
        boxes.dirty = true;
    }
    // A carried trigger came, went or got a new offset: the list of carried poses is made again.
    void carried_changed() { carried_dirty = true; }
    void rebuild_carried();
    // A collider's owner or an object's list of colliders changed.
    void riders_changed() { ++riders; }
    bool all_ride(physics_detail::ObjectWatch& w);
    void forget_pairs(std::uint32_t id);
    BodyState wanted_state(BodyEntry& b);

    PhysicsWorld& self;
    Runtime& runtime;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PairFilter filter;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<StepListener*> listeners;
    // Objects with colliders, by object, and those told of a move since the last prepare.
    std::unordered_map<const Object*, std::unique_ptr<physics_detail::ObjectWatch>> watches;
    std::vector<physics_detail::ObjectWatch*> moved;
    // Colliders registered, unplaced or edited since the last prepare.
    std::vector<ColliderEntry*> queued;
    std::vector<ColliderEntry*> polled;
    std::vector<ColliderEntry*> work;  // one prepare's colliders, in list order
    physics_detail::BoxList boxes;
    // Every carried trigger's offset and object, body after body (BodyEntry::carried_begin).
    std::vector<physics_detail::CarriedPose> carried_poses;
    bool carried_dirty = true;
    std::uint64_t riders = 1;  // counts owner and collider-list changes (ObjectWatch::riders_seen)
    // Kept between steps so that a step allocates nothing.
    std::vector<Delivery> deliveries;
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> fresh;
    physics_detail::PairSet touching;
    physics_detail::PairSet now_touching;
    std::uint32_t next_id = 1;
    bool topology_dirty = false;
    bool pending = false;  // registration changed since the last prepare
    double accumulator = 0.0;
    std::uint64_t steps = 0;
    std::uint64_t epoch = 0;
};

}  // namespace engine
