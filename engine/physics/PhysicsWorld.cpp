// The physics world: its life, registration and the fixed steps.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

using namespace physics_detail;

namespace {

// The worlds of a runtime, kept with it: the first made is the one found.
struct RuntimeWorlds {
    std::vector<PhysicsWorld*> list;
};

void register_world(Runtime& runtime, PhysicsWorld& world) {
    runtime.services().get<RuntimeWorlds>().list.push_back(&world);
}

void unregister_world(Runtime& runtime, const PhysicsWorld& world) {
    auto& list = runtime.services().get<RuntimeWorlds>().list;
    list.erase(std::remove(list.begin(), list.end(), &world), list.end());
}

// Bullet's world, but a trigger that stands still keeps its box: triggers
// are kept awake so that bodies resting in them are still seen, and Bullet
// would otherwise work out every awake object's box again every step. A
// standalone trigger moves only when its object does, and the world updates
// its box there (refresh).
class TriggerAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); i++) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            const Link* link = link_of(o);
            if (link && link->role == Role::static_trigger && !m_forceUpdateAllAabbs) continue;
            updateSingleAabb(o);
        }
    }
};

PhysicsWorld* world_of(const Runtime& runtime) {
    const RuntimeWorlds* worlds = runtime.services().find<RuntimeWorlds>();
    return worlds && !worlds->list.empty() ? worlds->list.front() : nullptr;
}

}  // namespace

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
    world = std::make_unique<TriggerAwareWorld>(&dispatcher, broadphase.get(), &solver, &config);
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

void PhysicsWorld::Impl::prepare() {
    // Owners change only with registration or the hierarchy; otherwise every
    // collider keeps the one it has.
    if (pending || topology_dirty) resolve_owners();
    pending = false;
    moving_triggers.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderEntry& c = *colliders[i];
        if (c.dormant || !c.component) continue;
        if (c.needs_place || (c.broken && !(c.component->shape() == c.built_shape)))
            place(c);
        else if (!c.broken)
            refresh(c);
        if (c.standalone && c.body) moving_triggers.push_back(&c);
    }
    for (auto& b : bodies) update_body(*b);
    // A body's triggers go where the body will be during the step: a kinematic
    // body takes its new pose from its motion state inside the step.
    for (ColliderEntry* c : moving_triggers) {
        BodyEntry* b = c->body;
        if (!c->standalone || !b || !b->body) continue;
        const btTransform& frame = b->state.kinematic ? b->motion->pose : b->body->getWorldTransform();
        c->standalone->setWorldTransform(frame * c->child_local);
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
    register_world(runtime, *this);
    runtime.add_system(this);
    impl_->collect_scene();
}

PhysicsWorld::~PhysicsWorld() {
    impl_->runtime.remove_system(this);
    unregister_world(impl_->runtime, *this);
    impl_->clear();
}

PhysicsWorld* PhysicsWorld::of(const Runtime& runtime) { return world_of(runtime); }

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }
bool PhysicsWorld::rays_hit_triggers() const { return impl_->settings.rays_hit_triggers; }
void PhysicsWorld::set_rays_hit_triggers(bool hit) { impl_->settings.rays_hit_triggers = hit; }
std::uint64_t PhysicsWorld::step_count() const { return impl_->steps; }
std::size_t PhysicsWorld::body_count() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::collider_count() const { return impl_->colliders.size(); }
btDiscreteDynamicsWorld& PhysicsWorld::bullet_world() { return *impl_->world; }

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

void PhysicsWorld::refresh_ownership() {
    impl_->topology_dirty = true;
    impl_->pending = true;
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
