// The physics world: its life, registration and the fixed steps.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

using namespace physics_detail;

void physics_detail::BoxList::rebuild() {
    objects.clear();
    kinematic.clear();
    for (const auto& b : *bodies) {
        if (!b->in_world) continue;
        objects.push_back(b->body.get());
        if (b->state.kinematic) kinematic.push_back(b->body.get());
        for (ColliderEntry* c : b->carried) objects.push_back(c->standalone.get());
    }
    std::sort(objects.begin(), objects.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    dirty = false;
}

namespace {

// The worlds of a runtime, kept with it: the first made is the one found.
struct RuntimeWorlds {
    // A plain vector of borrowed pointers: each world adds itself when made and takes itself out
    // when destroyed. Order matters, since world_of hands out the front entry.
    std::vector<PhysicsWorld*> list;
};

void register_world(Runtime& runtime, PhysicsWorld& world) {
    runtime.services().get<RuntimeWorlds>().list.push_back(&world);
}

void unregister_world(Runtime& runtime, const PhysicsWorld& world) {
    auto& list = runtime.services().get<RuntimeWorlds>().list;
    list.erase(std::remove(list.begin(), list.end(), &world), list.end());
}

// Bullet's world, walking only the objects that can move. Bullet's own
// walks go over every object, the thousands of static ones included: its
// box update (static and sleeping objects keep their boxes, and the world
// updates a static collider's box itself where code moves it, in refresh)
// and its kinematic poses. A standalone trigger never moves in a step, and
// a trigger riding on a body only when the world gave it a new pose. Should
// anything but the world add objects, Bullet's walks come back.
class TriggerAwareWorld : public btDiscreteDynamicsWorld {
public:
    TriggerAwareWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                      btCollisionConfiguration* config, BoxList& boxes)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), boxes_(boxes) {}

    void updateAabbs() override {
        if (!walk_lists()) {
            for (int i = 0; i < m_collisionObjects.size(); i++) {
                btCollisionObject* o = m_collisionObjects[i];
                if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
                const Link* link = link_of(o);
                if (link && link->role == Role::static_trigger && !m_forceUpdateAllAabbs) continue;
                updateSingleAabb(o);
            }
            return;
        }
        if (boxes_.dirty) boxes_.rebuild();
        for (btCollisionObject* o : boxes_.objects) {
            if (!o->isActive()) continue;
            // The list holds bodies and the triggers they carry; a trigger's
            // box moves only when the world gave it a new pose since its last
            // update (Bullet counts every pose set, and the count is kept in
            // the object's third user index).
            if (o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT) {
                if (o->getUpdateRevisionInternal() == o->getUserIndex3()) continue;
                o->setUserIndex3(o->getUpdateRevisionInternal());
            }
            updateSingleAabb(o);
        }
    }

    void saveKinematicState(btScalar dt) override {
        if (!walk_lists()) {
            btDiscreteDynamicsWorld::saveKinematicState(dt);
            return;
        }
        // Each body's own; the order among them does not matter.
        if (boxes_.dirty) boxes_.rebuild();
        const auto& list = boxes_.kinematic;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + 2 < list.size()) __builtin_prefetch(list[i + 2]);
            btRigidBody* body = list[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(dt);
        }
    }

private:
    bool walk_lists() const { return !m_forceUpdateAllAabbs && boxes_.owned == m_collisionObjects.size(); }
    BoxList& boxes_;
};

// Gives nullptr when no list was ever made for this runtime and also when the last world has left
// it. If the front world goes while others remain, the next oldest takes its place.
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
    boxes.bodies = &bodies;
    world = std::make_unique<TriggerAwareWorld>(&dispatcher, broadphase.get(), &solver, &config, boxes);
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
    for (auto& [object, w] : watches)
        if (w->object->transform_listener() == w.get()) w->object->set_transform_listener(nullptr);
    watches.clear();
    moved.clear();
    queued.clear();
    polled.clear();
    work.clear();
    // Bodies hold compounds that refer to the colliders' shapes.
    bodies.clear();
    colliders.clear();
    boxes.objects.clear();
    boxes.kinematic.clear();
    carried_poses.clear();
    carried_dirty = true;
    riders_changed();
    boxes.owned = 0;
    boxes.dirty = true;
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
            // Components already in this world are turned away by add_body and add_collider, so
            // walking the same scene again adds nothing twice.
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
    // Only colliders that were registered, unplaced, edited or moved (and
    // the few that are polled) can have anything to do.
    for (ColliderEntry* c : queued) {
        c->queued = false;
        gather(*c);
    }
    queued.clear();
    for (ColliderEntry* c : polled) {
        c->edited = true;
        gather(*c);
    }
    // A collider on its body's own object moves with the body and nothing
    // else (pose_triggers); the others have moved in their body or in the world.
    for (ObjectWatch* w : moved) {
        if (all_ride(*w)) continue;
        for (ColliderEntry* c : w->colliders)
            if (!c->body || &c->body->component->object() != w->object) gather(*c);
    }
    // In the order of the world's list, as the walk over every collider went:
    // it is the order colliders join Bullet and their boxes move.
    std::sort(work.begin(), work.end(), [](const ColliderEntry* a, const ColliderEntry* b) { return a->index < b->index; });
    for (ColliderEntry* entry : work) {
        ColliderEntry& c = *entry;
        c.in_work = false;
        if (c.dormant || !c.component) continue;
        if (c.needs_place || (c.broken && c.edited && !(c.component->shape() == c.built_shape)))
            place(c);
        else if (!c.broken)
            refresh(c);
        c.edited = false;
    }
    work.clear();
    // Read again, so that the next move is told.
    for (ObjectWatch* w : moved) {
        w->told = false;
        w->object->world_version();
    }
    moved.clear();
    // Entries, components and Bullet objects lie wherever the scene's load put
    // them: each is asked for a few bodies ahead, so that the walk does not
    // wait on memory one body at a time.
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 < n) __builtin_prefetch(bodies[i + 4].get());
        if (i + 2 < n) {
            const BodyEntry* ahead = bodies[i + 2].get();
            __builtin_prefetch(&ahead->motion);
            if (ahead->component) __builtin_prefetch(&ahead->component->mass);
        }
        update_body(*bodies[i]);
    }
    if (carried_dirty) rebuild_carried();
    const std::size_t carried_n = carried_poses.size();
    for (std::size_t i = 0; i < n; ++i) {
        BodyEntry& b = *bodies[i];
        // The triggers of the bodies after this one, one step ahead.
        if (b.carried_end + 2 <= carried_n) __builtin_prefetch(carried_poses[b.carried_end + 1].object);
        if (i + 2 < n && bodies[i + 2]->body) __builtin_prefetch(bodies[i + 2]->body.get());
        pose_triggers(b);
    }
}

// Whether nothing of w's colliders needs a look when w's object moves: each
// rides on the body of that same object. Worked out again only after an
// owner or a collider list changed.
bool PhysicsWorld::Impl::all_ride(ObjectWatch& w) {
    if (w.riders_seen == riders) return w.all_ride;
    w.riders_seen = riders;
    w.all_ride = std::all_of(w.colliders.begin(), w.colliders.end(), [&](const ColliderEntry* c) {
        return c->body && &c->body->component->object() == w.object;
    });
    return w.all_ride;
}

void PhysicsWorld::Impl::rebuild_carried() {
    carried_poses.clear();
    for (auto& b : bodies) {
        b->carried_begin = static_cast<std::uint32_t>(carried_poses.size());
        for (ColliderEntry* c : b->carried) carried_poses.push_back({c->child_local, c->standalone.get()});
        b->carried_end = static_cast<std::uint32_t>(carried_poses.size());
    }
    carried_dirty = false;
}

// A body's triggers go where the body will be during the step: a kinematic
// body takes its new pose from its motion state inside the step. Those of a
// body that stands still stay where they are.
void PhysicsWorld::Impl::pose_triggers(BodyEntry& b) {
    if (!b.body) return;
    const bool moving = b.pose_changed;
    b.pose_changed = false;
    if (b.carried_begin == b.carried_end || !(moving || (!b.state.kinematic && b.body->isActive()))) return;
    const btTransform& frame = b.state.kinematic ? b.motion.pose : b.body->getWorldTransform();
    const CarriedPose* p = carried_poses.data() + b.carried_begin;
    const CarriedPose* end = carried_poses.data() + b.carried_end;
    for (; p != end; ++p) p->object->setWorldTransform(frame * p->local);
}

void PhysicsWorld::Impl::queue(ColliderEntry& c) {
    if (c.queued) return;
    c.queued = true;
    queued.push_back(&c);
}

void PhysicsWorld::Impl::unqueue(ColliderEntry& c) {
    if (!c.queued) return;
    queued.erase(std::find(queued.begin(), queued.end(), &c));
    c.queued = false;
}

void PhysicsWorld::Impl::gather(ColliderEntry& c) {
    if (c.in_work) return;
    c.in_work = true;
    work.push_back(&c);
}

void PhysicsWorld::Impl::watch(ColliderEntry& c) {
    Object* o = &c.component->object();
    // Mesh lists can be changed in place, unseen.
    const bool mesh = dynamic_cast<const MeshCollider*>(c.component) != nullptr;
    auto found = watches.find(o);
    ObjectWatch* w = found != watches.end() ? found->second.get() : nullptr;
    if (!w && !o->transform_listener()) {
        auto made = std::make_unique<ObjectWatch>();
        made->object = o;
        made->moved = &moved;
        w = made.get();
        watches.emplace(o, std::move(made));
        o->set_transform_listener(w);
        // A stale object tells nothing until it is read.
        o->world_version();
    }
    c.watch = w;
    if (w) w->colliders.push_back(&c);
    riders_changed();
    if (!w || mesh) {
        c.polled = true;
        polled.push_back(&c);
    }
}

void PhysicsWorld::Impl::unwatch(ColliderEntry& c) {
    if (c.polled) polled.erase(std::find(polled.begin(), polled.end(), &c));
    c.polled = false;
    ObjectWatch* w = c.watch;
    c.watch = nullptr;
    riders_changed();
    if (!w) return;
    auto& list = w->colliders;
    list.erase(std::remove(list.begin(), list.end(), &c), list.end());
    if (!list.empty()) return;
    if (w->object->transform_listener() == w) w->object->set_transform_listener(nullptr);
    if (w->told) moved.erase(std::find(moved.begin(), moved.end(), w));
    watches.erase(w->object);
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
    deliveries.clear();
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

// Leaves the runtime first, so that it is neither called nor found while coming apart. The
// clearing is done here because listeners receive a reference to this world; Impl's own destructor
// then clears lists that are already empty.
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

// Turns a frame's time into whole steps and keeps the rest for later. With a step of 1/60, a frame
// of 0.025 s runs one step and carries about 0.0083 s over. Another runtime, no scene, or a dt
// that is zero, negative or NaN adds no time.
void PhysicsWorld::fixed_update(Runtime& runtime, double dt) {
    Impl& w = *impl_;
    if (&runtime != &w.runtime || !runtime.scene() || !(dt > 0.0)) return;
    w.accumulator += dt;
    const double step = w.settings.fixed_step;
    // A frame of exactly one step must not lose it to rounding.
    auto n = static_cast<long long>(std::floor((w.accumulator + 1e-9) / step));
    // Over the limit, the carried time is thrown away too. At the default settings a frame of 0.2
    // s asks for 12 steps, runs 5 and forgets the other 7.
    if (n > w.settings.max_steps_per_frame) {
        n = w.settings.max_steps_per_frame;
        w.accumulator = 0.0;
    } else {
        // The rounding allowance can grant a step slightly before its time is full, which would
        // leave a tiny negative rest; the clamp holds it at zero.
        w.accumulator = std::max(0.0, w.accumulator - static_cast<double>(n) * step);
    }
    // A listener or event handler may end the scene in the middle of a step. clear then raises the
    // epoch, and the steps left over from the old scene are not run.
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

// Only marks the work; owners are resolved at the next prepare, so many reparentings in a row cost
// one pass.
void PhysicsWorld::refresh_ownership() {
    impl_->topology_dirty = true;
    impl_->pending = true;
}

// ---- registration ----

void PhysicsWorld::add_body(RigidBody& body) {
    if (body.world_ == this) return;
    // A body belongs to one world at a time. Leaving the old one also saves its velocity in the
    // body.
    if (body.world_) body.world_->remove_body(body);
    Impl& w = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    entry->component = &body;
    entry->object = body.object().ref();
    // The entry knows its own slot so that removal needs no search. Entries are held by
    // unique_ptr, so their addresses, kept in the component and in the link, stay good when the
    // vector grows.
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
    if (b->in_world) {
        w.world->removeRigidBody(b->body.get());
        w.objects_changed(-1);
    }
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
    ColliderEntry& c = *entry;
    w.colliders.push_back(std::move(entry));
    w.watch(c);
    w.queue(c);
    w.pending = true;
}

void PhysicsWorld::collider_edited(Collider& collider) {
    if (collider.world_ != this || !collider.entry_) return;
    collider.entry_->edited = true;
    impl_->queue(*collider.entry_);
}

void PhysicsWorld::remove_collider(Collider& collider) {
    if (collider.world_ != this || !collider.entry_) return;
    Impl& w = *impl_;
    ColliderEntry* c = collider.entry_;
    w.unplace(*c);
    w.forget_pairs(c->id);
    w.unqueue(*c);
    w.unwatch(*c);
    const std::size_t index = c->index;
    std::swap(w.colliders[index], w.colliders.back());
    w.colliders[index]->index = index;
    w.colliders.pop_back();
    collider.world_ = nullptr;
    collider.entry_ = nullptr;
    w.pending = true;
}

// Null and repeated listeners are ignored, so each is called once per step. The world does not own
// them: a listener must remove itself before it dies.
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
