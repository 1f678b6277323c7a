#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ExactRay.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace physics_detail {

int group_of(Role role) { return 1 << (6 + static_cast<int>(role)); }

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

}  // namespace physics_detail

using namespace physics_detail;

namespace {

std::vector<std::pair<const Runtime*, PhysicsWorld*>>& worlds() {
    static std::vector<std::pair<const Runtime*, PhysicsWorld*>> list;
    return list;
}

// Transform versions of an object and its parents: any change of the world
// transform set from code changes the sum.
std::uint64_t chain_version(const Object* o) {
    std::uint64_t v = 0;
    for (; o; o = o->parent()) v += o->transform_version();
    return v;
}

// The same, from o up to (not including) top.
std::uint64_t relative_version(const Object* o, const Object* top) {
    std::uint64_t v = 0;
    for (; o && o != top; o = o->parent()) v += o->transform_version();
    return v;
}

bool is_under(const Object* o, const Object* ancestor) { return o && (o == ancestor || o->is_descendant_of(ancestor)); }

RigidBody* nearest_body(const Object* o) {
    for (; o; o = o->parent())
        if (auto* b = o->get<RigidBody>()) return b;
    return nullptr;
}

btTransform object_pose(const Object& o) { return to_bt(o.position(), o.rotation()); }

btTransform com_offset(const Vec3& com) { return btTransform(btQuaternion::getIdentity(), to_bt(com)); }

// A body's Bullet frame: its object's pose moved to the centre of mass.
btTransform body_frame(const Object& o, const Vec3& com) {
    btTransform pose = object_pose(o);
    if (com != Vec3(0.0f)) pose.setOrigin(pose * to_bt(com));
    return pose;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

const Link* link_of(const btCollisionObject* o) { return o ? static_cast<const Link*>(o->getUserPointer()) : nullptr; }

// The collider a contact or ray hit names: a standalone object's own, or
// the compound child at `child` of a body.
ColliderEntry* collider_of(const Link* link, int child) {
    if (!link) return nullptr;
    if (link->collider) return link->collider;
    if (!link->body || !link->body->shape || !link->body->shape->isCompound()) return nullptr;
    auto* compound = static_cast<btCompoundShape*>(link->body->shape.get());
    const int n = compound->getNumChildShapes();
    if (n == 0) return nullptr;
    if (child < 0 || child >= n) child = 0;
    return static_cast<ColliderEntry*>(compound->getChildShape(child)->getUserPointer());
}

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Link* a = link_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Link* b = link_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // A body's own triggers never meet the body.
        return !(a && b && a->body && a->body == b->body);
    }
};

class RayCallback : public ExactRayCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, bool hit_triggers, const Object* ignore)
        : ExactRayCallback(from, to), hit_triggers_(hit_triggers), ignore_(ignore) {}

    bool accepts(const btCollisionObject& o) const override {
        if (!hit_triggers_ && (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        const Link* link = link_of(&o);
        if (!link) return false;
        if (ignore_ && link->collider && is_under(link->collider->object.get(), ignore_)) return false;
        if (ignore_ && link->body && !link->collider && is_under(link->body->object.get(), ignore_)) return false;
        return true;
    }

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

struct Delivery {
    ObjectRef recipient;
    ObjectRef other;
    bool trigger = false;
};

}  // namespace

struct PhysicsWorld::Impl {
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
    std::unordered_set<std::uint64_t> touching;
    std::unordered_set<std::uint64_t> now_touching;
    std::uint32_t next_id = 1;
    bool topology_dirty = false;
    bool pending = false;  // registration changed since the last prepare
    double accumulator = 0.0;
    std::uint64_t steps = 0;
    std::uint64_t epoch = 0;
};

PhysicsWorld::Impl::Impl(PhysicsWorld& owner, Runtime& rt, PhysicsSettings s)
    : self(owner), runtime(rt), settings(std::move(s)) {
    if (!(settings.fixed_step > 0.0) || !std::isfinite(settings.fixed_step)) {
        Log::warning("PHYSICS: fixed step " + std::to_string(settings.fixed_step) + " is not positive; using 1/60");
        settings.fixed_step = 1.0 / 60.0;
    }
    if (settings.max_steps_per_frame < 1) settings.max_steps_per_frame = 1;
    switch (settings.broadphase) {
        case BroadphaseKind::dbvt:
        case BroadphaseKind::dbvt_deferred: {
            auto dbvt = std::make_unique<btDbvtBroadphase>();
            dbvt->m_deferedcollide = settings.broadphase == BroadphaseKind::dbvt_deferred;
            dbvt->m_prediction = settings.dbvt_prediction;
            broadphase = std::move(dbvt);
            break;
        }
        case BroadphaseKind::axis_sweep:
            broadphase = std::make_unique<bt32BitAxisSweep3>(to_bt(settings.world_min), to_bt(settings.world_max));
            break;
    }
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
    world->setGravity(to_bt(settings.gravity));
    // Sleeping and static objects keep their boxes; moved ones are updated where they move.
    world->setForceUpdateAllAabbs(false);
}

void PhysicsWorld::Impl::clear() {
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i]) listeners[i]->released(self);
    listeners.clear();
    for (auto& c : colliders) {
        if (c->standalone) world->removeCollisionObject(c->standalone.get());
        if (c->component) {
            c->component->world_ = nullptr;
            c->component->entry_ = nullptr;
        }
    }
    for (auto& b : bodies) {
        if (b->in_world) world->removeRigidBody(b->body.get());
        if (b->component) {
            b->component->world_ = nullptr;
            b->component->entry_ = nullptr;
        }
    }
    // Bodies hold compounds that refer to the colliders' shapes.
    bodies.clear();
    colliders.clear();
    touching.clear();
    accumulator = 0.0;
    topology_dirty = false;
    pending = false;
    ++epoch;
}

void PhysicsWorld::Impl::collect_scene() {
    Scene* scene = runtime.scene();
    if (!scene) return;
    scene->visit_objects([&](Object* o) {
        if (!o->active()) return true;
        for (const auto& comp : o->components()) {
            if (!comp->created() || !comp->active_and_enabled()) continue;
            if (auto* body = dynamic_cast<RigidBody*>(comp.get()))
                self.add_body(*body);
            else if (auto* collider = dynamic_cast<Collider*>(comp.get()))
                self.add_collider(*collider);
        }
        return true;
    });
}

// ---- colliders ----

void PhysicsWorld::Impl::assign(ColliderEntry& c, BodyEntry* owner) {
    c.body = owner;
    c.link.body = owner;
    if (owner) {
        owner->colliders.push_back(&c);
        owner->shape_dirty = true;
    }
}

void PhysicsWorld::Impl::unplace(ColliderEntry& c) {
    if (c.standalone) {
        world->removeCollisionObject(c.standalone.get());
        c.standalone.reset();
    }
    if (c.body) {
        if (c.in_compound && c.body->shape && c.body->shape->isCompound())
            static_cast<btCompoundShape*>(c.body->shape.get())->removeChildShape(c.shape.get());
        auto& list = c.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body->shape_dirty = true;
    }
    c.in_compound = false;
    c.body = nullptr;
    c.link.body = nullptr;
    c.needs_place = true;
}

void PhysicsWorld::Impl::resolve_owners() {
    for (auto& entry : colliders) {
        ColliderEntry& c = *entry;
        if (!topology_dirty && !c.needs_place) continue;
        Object* o = c.object.get();
        if (!o) continue;
        RigidBody* rb = nearest_body(o);
        BodyEntry* owner = rb && rb->world_ == &self ? rb->entry_ : nullptr;
        const bool dormant = rb && !owner;
        if (owner == c.body && dormant == c.dormant) continue;
        unplace(c);
        c.dormant = dormant;
        if (!dormant) assign(c, owner);
    }
    topology_dirty = false;
}

bool PhysicsWorld::Impl::build_shape(ColliderEntry& c) {
    Object* o = c.object.get();
    const ColliderShape params = c.component->shape();
    const Vec3 scale = glm::abs(o->lossy_scale());
    c.built_shape = params;
    c.built_scale = scale;
    c.shape.reset();
    c.mesh.reset();
    const std::string where = "PHYSICS: " + c.component->type_name() + " on '" + o->path() + "'";
    if (!finite(scale) || !finite(params.center)) {
        Log::error(where + ": the transform or centre is not finite; the collider is left out");
        return false;
    }
    switch (params.kind) {
        case ColliderKind::box: {
            Vec3 size = glm::abs(params.size) * scale;
            if (!finite(size)) {
                Log::warning(where + ": box size is not finite; using 1");
                size = scale;
            }
            const Vec3 half = glm::max(size * 0.5f, Vec3(0.0005f));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            if (smallest < 2.0f * box->getMargin()) box->setMargin(smallest * 0.5f);
            c.shape = std::move(box);
            break;
        }
        case ColliderKind::sphere: {
            float r = params.radius;
            if (!std::isfinite(r) || r <= 0.0f) {
                Log::warning(where + ": radius must be positive; using 0.5");
                r = 0.5f;
            }
            c.shape = std::make_unique<btSphereShape>(r * std::max({scale.x, scale.y, scale.z, 1e-4f}));
            break;
        }
        case ColliderKind::capsule: {
            float r = params.radius;
            float h = params.height;
            if (!std::isfinite(r) || r <= 0.0f || !std::isfinite(h) || h < 0.0f) {
                Log::warning(where + ": radius and height must be positive; using 0.5 and 2");
                r = 0.5f;
                h = 2.0f;
            }
            r *= std::max({scale.x, scale.z, 1e-4f});
            h *= scale.y;
            c.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
            break;
        }
        case ColliderKind::mesh: {
            if (c.body) {
                Log::warning(where + ": a mesh collider under a rigid body is not supported; it is left out");
                return false;
            }
            const auto& mesh = static_cast<const MeshCollider&>(*c.component);
            const auto nv = mesh.vertices.size();
            std::vector<int> indices;
            if (mesh.indices.empty()) {
                for (std::size_t i = 0; i + 2 < nv; i += 3)
                    indices.insert(indices.end(), {int(i), int(i + 1), int(i + 2)});
            } else {
                if (mesh.indices.size() % 3 != 0)
                    Log::warning(where + ": index count is not a multiple of 3; the rest is ignored");
                for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                    for (std::size_t k = 0; k < 3; ++k) {
                        const std::int32_t index = mesh.indices[i + k];
                        if (index < 0 || static_cast<std::size_t>(index) >= nv) {
                            Log::error(where + ": index " + std::to_string(index) + " names no vertex (" +
                                       std::to_string(nv) + " vertices); the collider is left out");
                            return false;
                        }
                        indices.push_back(index);
                    }
            }
            if (indices.empty()) {
                Log::warning(where + ": the mesh has no triangles; it is left out");
                return false;
            }
            c.mesh_vertices.clear();
            for (const Vec3& v : mesh.vertices) {
                if (!finite(v)) {
                    Log::error(where + ": a vertex is not finite; the collider is left out");
                    return false;
                }
                c.mesh_vertices.push_back(to_bt(v * scale));
            }
            c.mesh_indices = std::move(indices);
            c.mesh = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.mesh_indices.size() / 3), c.mesh_indices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(c.mesh_vertices.size()), c.mesh_vertices.data()->m_floats,
                static_cast<int>(sizeof(btVector3)));
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
            break;
        }
    }
    c.shape->setUserPointer(&c);
    return true;
}

btTransform PhysicsWorld::Impl::collider_pose(const ColliderEntry& c) const {
    const Object& o = *c.object.get();
    return to_bt(o.transform_point(c.built_shape.center), o.rotation());
}

btTransform PhysicsWorld::Impl::child_local(const ColliderEntry& c, const BodyEntry& b) const {
    const btTransform frame = body_frame(*b.object.get(), b.state.center_of_mass);
    return frame.inverse() * collider_pose(c);
}

void PhysicsWorld::Impl::place(ColliderEntry& c) {
    c.needs_place = false;
    Object* o = c.object.get();
    if (!o || !build_shape(c)) {
        c.broken = true;
        return;
    }
    c.broken = false;
    const bool trigger = c.built_shape.is_trigger;
    if (!c.body) {
        c.version = chain_version(o);
        const Role role = trigger ? Role::static_trigger : Role::static_solid;
        c.link.role = role;
        if (trigger) {
            c.standalone = std::make_unique<btCollisionObject>();
            c.standalone->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, nullptr);
            c.standalone = std::make_unique<btRigidBody>(info);
        }
        c.standalone->setCollisionShape(c.shape.get());
        c.standalone->setWorldTransform(collider_pose(c));
        c.standalone->setUserPointer(&c.link);
        if (trigger)
            world->addCollisionObject(c.standalone.get(), group_of(role), mask_of(role));
        else
            world->addRigidBody(static_cast<btRigidBody*>(c.standalone.get()), group_of(role), mask_of(role));
        // Triggers stay awake so that resting bodies inside them are still seen.
        if (trigger) c.standalone->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    c.version = relative_version(o, c.body->object.get());
    c.child_local = child_local(c, *c.body);
    if (!trigger) {
        c.body->shape_dirty = true;
        return;
    }
    c.link.role = Role::body_trigger;
    c.standalone = std::make_unique<btCollisionObject>();
    c.standalone->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.standalone->setCollisionShape(c.shape.get());
    const btTransform frame = c.body->body ? c.body->body->getWorldTransform()
                                           : body_frame(*c.body->object.get(), c.body->state.center_of_mass);
    c.standalone->setWorldTransform(frame * c.child_local);
    c.standalone->setUserPointer(&c.link);
    world->addCollisionObject(c.standalone.get(), group_of(Role::body_trigger), mask_of(Role::body_trigger));
    c.standalone->forceActivationState(DISABLE_DEACTIVATION);
}

// A placed collider whose shape or transform changed since it was placed.
void PhysicsWorld::Impl::refresh(ColliderEntry& c) {
    Object* o = c.object.get();
    if (!o) return;
    const ColliderShape params = c.component->shape();
    const std::uint64_t v = c.body ? relative_version(o, c.body->object.get()) : chain_version(o);
    if (params == c.built_shape && v == c.version) return;
    if (!(params == c.built_shape) || glm::abs(o->lossy_scale()) != c.built_scale) {
        BodyEntry* owner = c.body;
        unplace(c);
        assign(c, owner);
        place(c);
        return;
    }
    c.version = v;
    if (!c.body) {
        c.standalone->setWorldTransform(collider_pose(c));
        world->updateSingleAabb(c.standalone.get());
        return;
    }
    c.child_local = child_local(c, *c.body);
    if (!c.built_shape.is_trigger) c.body->shape_dirty = true;
}

// ---- bodies ----

BodyState PhysicsWorld::Impl::wanted_state(BodyEntry& b) {
    const RigidBody& rb = *b.component;
    BodyState want{rb.kinematic, rb.mass, finite(rb.center_of_mass) ? rb.center_of_mass : Vec3(0.0f)};
    if (!(std::isfinite(want.mass) && want.mass > 0.0f)) {
        if (!b.warned_mass)
            Log::warning("PHYSICS: RigidBody on '" + b.object.get()->path() + "': mass " + std::to_string(rb.mass) +
                         " is not positive; using 1");
        b.warned_mass = true;
        want.mass = 1.0f;
    }
    return want;
}

void PhysicsWorld::Impl::rebuild_body(BodyEntry& b, const BodyState& want) {
    Object* o = b.object.get();
    RigidBody& rb = *b.component;
    btVector3 linear = to_bt(rb.pending_velocity_);
    btVector3 angular = to_bt(rb.pending_angular_);
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    if (b.in_world) world->removeRigidBody(b.body.get());
    b.in_world = false;
    b.state = want;

    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderEntry*> solids;
    for (ColliderEntry* c : b.colliders) {
        c->in_compound = false;
        if (c->needs_place || c->broken || !c->shape) continue;
        // Offsets are from the centre of mass, which may have moved.
        c->child_local = child_local(*c, b);
        if (!c->built_shape.is_trigger) solids.push_back(c);
    }
    if (solids.empty()) {
        shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
        for (ColliderEntry* c : solids) {
            compound->addChildShape(c->child_local, c->shape.get());
            c->in_compound = true;
        }
        shape = std::move(compound);
    }
    const float mass = want.kinematic ? 0.0f : want.mass;
    btVector3 inertia(0, 0, 0);
    if (!want.kinematic) {
        if (solids.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    if (!b.body) {
        b.motion = std::make_unique<BodyMotion>();
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setMotionState(b.motion.get());
        b.body->setUserPointer(&b.link);
    } else {
        b.body->setCollisionShape(shape.get());
        b.body->setMassProps(mass, inertia);
    }
    b.shape = std::move(shape);
    b.body->updateInertiaTensor();
    int flags =
        b.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (want.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);

    const btTransform pose = body_frame(*o, want.center_of_mass);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion->pose = pose;
    b.version = chain_version(o);
    const Role role = want.kinematic ? Role::kinematic : Role::dynamic;
    b.link.role = role;
    world->addRigidBody(b.body.get(), group_of(role), mask_of(role));
    b.in_world = true;
    if (want.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        // Awake while code moves it; Bullet lets it sleep once it has stood still a while.
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    } else {
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(angular);
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    }
    b.shape_dirty = false;
    apply_properties(b, true);
}

void PhysicsWorld::Impl::apply_properties(BodyEntry& b, bool force) {
    const RigidBody& rb = *b.component;
    auto clean = [](float v, float lo, float hi, float fallback) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    BodyProperties p;
    p.freeze[0] = rb.freeze_position_x;
    p.freeze[1] = rb.freeze_position_y;
    p.freeze[2] = rb.freeze_position_z;
    p.freeze[3] = rb.freeze_rotation_x;
    p.freeze[4] = rb.freeze_rotation_y;
    p.freeze[5] = rb.freeze_rotation_z;
    p.use_gravity = rb.use_gravity;
    p.linear_damping = clean(rb.linear_damping, 0.0f, 1.0f, 0.0f);
    p.angular_damping = clean(rb.angular_damping, 0.0f, 1.0f, 0.0f);
    p.friction = clean(rb.friction, 0.0f, 100.0f, 0.5f);
    p.restitution = clean(rb.restitution, 0.0f, 1.0f, 0.0f);
    if (!force && p == b.properties) return;
    b.properties = p;
    btRigidBody& body = *b.body;
    const btVector3 linear(p.freeze[0] ? 0.0f : 1.0f, p.freeze[1] ? 0.0f : 1.0f, p.freeze[2] ? 0.0f : 1.0f);
    const btVector3 angular(p.freeze[3] ? 0.0f : 1.0f, p.freeze[4] ? 0.0f : 1.0f, p.freeze[5] ? 0.0f : 1.0f);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // A frozen axis stops at once, not only for forces from now on.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(p.use_gravity && !b.state.kinematic ? world->getGravity() : btVector3(0, 0, 0));
    body.setDamping(p.linear_damping, p.angular_damping);
    body.setFriction(p.friction);
    body.setRestitution(p.restitution);
    if (!b.state.kinematic) body.activate(true);
}

void PhysicsWorld::Impl::update_body(BodyEntry& b) {
    Object* o = b.object.get();
    if (!o || !b.component) return;
    const BodyState want = wanted_state(b);
    if (!b.body || b.shape_dirty || !(want == b.state)) {
        rebuild_body(b, want);
        return;
    }
    apply_properties(b, false);
    const std::uint64_t v = chain_version(o);
    if (v == b.version) return;
    // Code moved the object: the body follows (a teleport for dynamic bodies).
    b.version = v;
    const btTransform pose = body_frame(*o, b.state.center_of_mass);
    b.motion->pose = pose;
    b.body->activate(true);
    if (b.state.kinematic) return;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::Impl::prepare() {
    pending = false;
    resolve_owners();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& c = *colliders[i];
        if (c.dormant || !c.component) continue;
        if (c.needs_place || (c.broken && !(c.component->shape() == c.built_shape)))
            place(c);
        else if (!c.broken)
            refresh(c);
    }
    for (auto& b : bodies) update_body(*b);
    // A body's triggers go where the body will be during the step: a kinematic
    // body takes its new pose from its motion state inside the step.
    for (auto& c : colliders) {
        BodyEntry* b = c->body;
        if (!c->standalone || !b || !b->body) continue;
        const btTransform& frame = b->state.kinematic ? b->motion->pose : b->body->getWorldTransform();
        c->standalone->setWorldTransform(frame * c->child_local);
    }
}

// ---- stepping and events ----

void PhysicsWorld::Impl::write_back() {
    for (auto& b : bodies) {
        if (!b->in_world || b->state.kinematic || !b->body->isActive()) continue;
        Object* o = b->object.get();
        if (!o) continue;
        const btTransform t = b->body->getWorldTransform() * com_offset(-b->state.center_of_mass);
        o->set_position(from_bt(t.getOrigin()));
        o->set_rotation(from_bt(t.getRotation()));
        b->version = chain_version(o);
    }
}

void PhysicsWorld::Impl::forget_pairs(std::uint32_t id) {
    for (auto it = touching.begin(); it != touching.end();) {
        if (static_cast<std::uint32_t>(*it >> 32) == id || static_cast<std::uint32_t>(*it) == id)
            it = touching.erase(it);
        else
            ++it;
    }
}

void PhysicsWorld::Impl::collect_contacts(std::vector<Delivery>& out) {
    now_touching.clear();
    std::vector<std::pair<ColliderEntry*, ColliderEntry*>> fresh;
    const int count = dispatcher.getNumManifolds();
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const Link* l0 = link_of(manifold->getBody0());
        const Link* l1 = link_of(manifold->getBody1());
        if (!l0 || !l1) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() > settings.touch_margin) continue;
            ColliderEntry* a = collider_of(l0, point.m_index0);
            ColliderEntry* b = collider_of(l1, point.m_index1);
            if (!a || !b || a == b || !a->component || !b->component) continue;
            const std::uint64_t key = pair_key(a->id, b->id);
            if (now_touching.insert(key).second && !touching.count(key)) fresh.emplace_back(a, b);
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
            if (epoch != at) return;
            if (!d.recipient.get() || !recipient->active() || !d.other.get()) break;
        }
    }
}

void PhysicsWorld::Impl::single_step() {
    prepare();
    const float dt = static_cast<float>(settings.fixed_step);
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i]) listeners[i]->before_step(self, dt);
    listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
    world->stepSimulation(dt, 0, dt);
    ++steps;
    write_back();
    std::vector<Delivery> deliveries;
    collect_contacts(deliveries);
    deliver(deliveries);
}

// ---- the system ----

PhysicsWorld::PhysicsWorld(Runtime& runtime, PhysicsSettings settings)
    : impl_(std::make_unique<Impl>(*this, runtime, std::move(settings))) {
    worlds().emplace_back(&runtime, this);
    runtime.add_system(this);
    impl_->collect_scene();
}

PhysicsWorld::~PhysicsWorld() {
    impl_->runtime.remove_system(this);
    auto& list = worlds();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& p) { return p.second == this; }),
               list.end());
    impl_->clear();
}

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) {
    for (const auto& [rt, world] : worlds())
        if (rt == &runtime) return world;
    return nullptr;
}

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
bool PhysicsWorld::rays_hit_triggers() const { return impl_->settings.rays_hit_triggers; }
void PhysicsWorld::set_rays_hit_triggers(bool hit) { impl_->settings.rays_hit_triggers = hit; }
std::uint64_t PhysicsWorld::step_count() const { return impl_->steps; }
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::bullet_world() { return *impl_->world; }

btRigidBody* PhysicsWorld::bullet_body(const RigidBody& body) const {
    if (body.world_ != this || !body.entry_ || !body.entry_->in_world) return nullptr;
    return body.entry_->body.get();
}

bool PhysicsWorld::is_trigger_object(const btCollisionObject& object) {
    return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

void PhysicsWorld::fixed_update(Runtime& runtime, double dt) {
    Impl& w = *impl_;
    if (&runtime != &w.runtime || !runtime.scene() || !(dt > 0.0)) return;
    w.accumulator += dt;
    const double step = w.settings.fixed_step;
    // A frame of exactly one step must not lose it to rounding.
    auto n = static_cast<long long>(std::floor((w.accumulator + 1e-9) / step));
    if (n > w.settings.max_steps_per_frame) {
        n = w.settings.max_steps_per_frame;
        w.accumulator = 0.0;
    } else {
        w.accumulator = std::max(0.0, w.accumulator - static_cast<double>(n) * step);
    }
    const std::uint64_t at = w.epoch;
    for (long long i = 0; i < n && w.epoch == at; ++i) w.single_step();
}

void PhysicsWorld::scene_changed(Runtime& runtime) {
    if (&runtime == &impl_->runtime) impl_->collect_scene();
}

void PhysicsWorld::scene_ending(Runtime& runtime) {
    if (&runtime == &impl_->runtime) impl_->clear();
}

void PhysicsWorld::flush() { impl_->prepare(); }

void PhysicsWorld::teleported(RigidBody& body) {
    if (body.world_ != this || !body.entry_) return;
    BodyEntry& b = *body.entry_;
    Object* o = b.object.get();
    if (!b.body || !o) return;
    const btTransform pose = body_frame(*o, b.state.center_of_mass);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion->pose = pose;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.body->activate(true);
    b.version = chain_version(o);
    if (b.in_world) impl_->world->updateSingleAabb(b.body.get());
}

void PhysicsWorld::refresh_ownership() {
    impl_->topology_dirty = true;
    impl_->pending = true;
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float length,
                                            const Object* ignore) {
    Impl& w = *impl_;
    if (!finite(origin) || !finite(direction) || !std::isfinite(length) || length <= 0.0f) return std::nullopt;
    const float norm = glm::length(direction);
    if (norm < 1e-6f) return std::nullopt;
    if (w.pending) w.prepare();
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

// ---- registration ----

void PhysicsWorld::add_body(RigidBody& body) {
    if (body.world_ == this) return;
    if (body.world_) body.world_->remove_body(body);
    Impl& w = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    entry->component = &body;
    entry->object = body.object().ref();
    entry->index = w.bodies.size();
    entry->link.body = entry.get();
    body.world_ = this;
    body.entry_ = entry.get();
    w.bodies.push_back(std::move(entry));
    w.topology_dirty = true;
    w.pending = true;
}

void PhysicsWorld::remove_body(RigidBody& body) {
    if (body.world_ != this || !body.entry_) return;
    Impl& w = *impl_;
    BodyEntry* b = body.entry_;
    for (std::size_t i = 0; i < w.listeners.size(); ++i)
        if (w.listeners[i]) w.listeners[i]->body_leaving(*this, body);
    if (b->body) {
        body.pending_velocity_ = from_bt(b->body->getLinearVelocity());
        body.pending_angular_ = from_bt(b->body->getAngularVelocity());
    }
    const std::vector<ColliderEntry*> owned = b->colliders;
    for (ColliderEntry* c : owned) {
        w.unplace(*c);
        w.forget_pairs(c->id);
    }
    if (b->in_world) w.world->removeRigidBody(b->body.get());
    const std::size_t index = b->index;
    std::swap(w.bodies[index], w.bodies.back());
    w.bodies[index]->index = index;
    w.bodies.pop_back();
    body.world_ = nullptr;
    body.entry_ = nullptr;
    w.topology_dirty = true;
    w.pending = true;
}

void PhysicsWorld::add_collider(Collider& collider) {
    if (collider.world_ == this) return;
    if (collider.world_) collider.world_->remove_collider(collider);
    Impl& w = *impl_;
    auto entry = std::make_unique<ColliderEntry>();
    entry->id = w.next_id++;
    entry->component = &collider;
    entry->object = collider.object().ref();
    entry->index = w.colliders.size();
    entry->link.collider = entry.get();
    collider.world_ = this;
    collider.entry_ = entry.get();
    w.colliders.push_back(std::move(entry));
    w.pending = true;
}

void PhysicsWorld::remove_collider(Collider& collider) {
    if (collider.world_ != this || !collider.entry_) return;
    Impl& w = *impl_;
    ColliderEntry* c = collider.entry_;
    w.unplace(*c);
    w.forget_pairs(c->id);
    const std::size_t index = c->index;
    std::swap(w.colliders[index], w.colliders.back());
    w.colliders[index]->index = index;
    w.colliders.pop_back();
    collider.world_ = nullptr;
    collider.entry_ = nullptr;
    w.pending = true;
}

void PhysicsWorld::add_step_listener(StepListener* listener) {
    auto& list = impl_->listeners;
    if (listener && std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void PhysicsWorld::remove_step_listener(StepListener* listener) {
    // Marked, not erased: the list may be being walked.
    for (auto& l : impl_->listeners)
        if (l == listener) l = nullptr;
}

}  // namespace engine
