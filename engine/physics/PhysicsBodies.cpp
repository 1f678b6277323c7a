// Rigid bodies: built from their colliders, kept in step with their
// components' fields and objects, and written back after each step.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine {

using namespace physics_detail;

// Reduces the component to the three values that force a rebuild, already made usable, so that
// update_body can compare them with b.state. A mass of 0, -3, NaN or infinity becomes 1, also on a
// kinematic body; a centre of mass that is not finite becomes the origin without a message.
BodyState PhysicsWorld::Impl::wanted_state(BodyEntry& b) {
    const RigidBody& rb = *b.component;
    BodyState want{rb.kinematic, rb.mass, finite(rb.center_of_mass) ? rb.center_of_mass : Vec3(0.0f)};
    if (!(std::isfinite(want.mass) && want.mass > 0.0f)) {
        // The flag stays with the entry, so a mass that remains bad is reported once and not each
        // time the fields are worked out again.
        if (!b.warned_mass)
            Log::warning("PHYSICS: RigidBody on '" + b.object.get()->path() + "': mass " + std::to_string(rb.mass) +
                         " is not positive; using 1");
        b.warned_mass = true;
        want.mass = 1.0f;
    }
    return want;
}

// Takes the body out of the world, makes its compound anew from the colliders already placed, and
// adds it again, because Bullet reads group, mask and the static flag when a body is added. The
// object must still exist. The pose comes from the object, the velocities from the old Bullet
// body.
void PhysicsWorld::Impl::rebuild_body(BodyEntry& b, const BodyState& want) {
    Object* o = b.object.get();
    RigidBody& rb = *b.component;
    // The pending velocities count only for the first build; later builds carry over what the
    // existing body has.
    btVector3 linear = to_bt(rb.pending_velocity_);
    btVector3 angular = to_bt(rb.pending_angular_);
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
    }
    if (b.in_world) {
        world->removeRigidBody(b.body.get());
        objects_changed(-1);
    }
    b.in_world = false;
    // Must be set before the loop below: child_local measures offsets from b.state.center_of_mass.
    b.state = want;

    std::unique_ptr<btCollisionShape> shape;
    std::vector<ColliderEntry*> solids;
    for (ColliderEntry* c : b.colliders) {
        c->in_compound = false;
        if (c->needs_place || c->broken || !c->shape) continue;
        // Offsets are from the centre of mass, which may have moved.
        c->child_local = child_local(*c, b);
        // Triggers get their new offset too but stay out of the compound, since they are Bullet
        // objects of their own.
        if (!c->built_shape.is_trigger) solids.push_back(c);
    }
    carried_changed();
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
    // Mass 0 is how Bullet marks a body that forces cannot move.
    const float mass = want.kinematic ? 0.0f : want.mass;
    btVector3 inertia(0, 0, 0);
    if (!want.kinematic) {
        // btEmptyShape cannot work out an inertia, and a zero inertia would stop the body from
        // turning. A tenth of the mass stands in on each axis: mass 10 gives 1.
        if (solids.empty())
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        // Bullet keeps bare pointers to the entry's motion and link, so the entry must stay at its
        // address while the body exists.
        b.body->setMotionState(&b.motion);
        b.body->setUserPointer(&b.link);
    } else {
        b.body->setCollisionShape(shape.get());
        b.body->setMassProps(mass, inertia);
    }
    // The old shape is freed only here, once the body points at the new one.
    b.shape = std::move(shape);
    b.body->updateInertiaTensor();
    // Mass 0 makes Bullet set the static flag. Left in place, addRigidBody would treat a kinematic
    // body as static and put it to sleep.
    int flags =
        b.body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (want.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);

    const btTransform pose = body_frame(*o, want.center_of_mass);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion.pose = pose;
    // Recorded so that update_body, which compares versions right after a rebuild, does not take
    // the same pose for a new move.
    b.version = chain_version(o);
    const Role role = want.kinematic ? Role::kinematic : Role::dynamic;
    b.link.role = role;
    world->addRigidBody(b.body.get(), group_of(role), mask_of(role));
    objects_changed(1);
    b.in_world = true;
    b.pose_changed = true;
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
    // Forced, and after addRigidBody, which may have given the body the world's gravity. It also
    // stops the restored velocities on frozen axes.
    apply_properties(b, true);
}

namespace {

// Values are copied unchecked, so the comparison in update_body is with what was written. A NaN
// never equals itself and is looked at again on each update, but its cleaned value still matches
// and nothing is rebuilt.
BodyFields raw_fields(const RigidBody& rb) {
    BodyFields f;
    f.mass = rb.mass;
    f.kinematic = rb.kinematic;
    f.center_of_mass = rb.center_of_mass;
    BodyProperties& p = f.properties;
    p.freeze[0] = rb.freeze_position_x;
    p.freeze[1] = rb.freeze_position_y;
    p.freeze[2] = rb.freeze_position_z;
    p.freeze[3] = rb.freeze_rotation_x;
    p.freeze[4] = rb.freeze_rotation_y;
    p.freeze[5] = rb.freeze_rotation_z;
    p.use_gravity = rb.use_gravity;
    p.linear_damping = rb.linear_damping;
    p.angular_damping = rb.angular_damping;
    p.friction = rb.friction;
    p.restitution = rb.restitution;
    return f;
}

}  // namespace

void PhysicsWorld::Impl::apply_properties(BodyEntry& b, bool force) {
    // The finite test comes first because std::clamp would pass NaN through. Friction 250 becomes
    // 100, but infinite friction becomes the fallback 0.5.
    auto clean = [](float v, float lo, float hi, float fallback) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    BodyProperties p = raw_fields(*b.component).properties;
    p.linear_damping = clean(p.linear_damping, 0.0f, 1.0f, 0.0f);
    p.angular_damping = clean(p.angular_damping, 0.0f, 1.0f, 0.0f);
    p.friction = clean(p.friction, 0.0f, 100.0f, 0.5f);
    p.restitution = clean(p.restitution, 0.0f, 1.0f, 0.0f);
    // After a rebuild the cleaned values may be unchanged while the Bullet body still needs them,
    // hence force.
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
    // Without this flag Bullet would put the world's gravity back whenever the body is added or
    // the world's gravity is set.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(p.use_gravity && !b.state.kinematic ? world->getGravity() : btVector3(0, 0, 0));
    body.setDamping(p.linear_damping, p.angular_damping);
    body.setFriction(p.friction);
    body.setRestitution(p.restitution);
    // A sleeping body would otherwise not react to gravity being switched on or an axis being
    // released.
    if (!b.state.kinematic) body.activate(true);
}

// Brings the body in line with its component first and its object's transform second. A new
// friction only goes through apply_properties; a new mass, kinematic flag or centre of mass, or a
// dirty shape, goes through rebuild_body.
void PhysicsWorld::Impl::update_body(BodyEntry& b) {
    if (!b.component) return;
    // A registered component is on its object until it goes.
    Object* o = &b.component->object();
    const BodyFields fields = raw_fields(*b.component);
    if (!b.body || b.shape_dirty || !b.fields_known || !(fields == b.fields)) {
        const BodyState want = wanted_state(b);
        if (!b.body || b.shape_dirty || !(want == b.state)) {
            rebuild_body(b, want);
        } else {
            apply_properties(b, false);
        }
        b.fields = fields;
        b.fields_known = true;
    }
    const std::uint64_t v = chain_version(o);
    if (v == b.version) return;
    // Code moved the object: the body follows (a teleport for dynamic bodies).
    b.version = v;
    b.pose_changed = true;
    const btTransform pose = body_frame(*o, b.state.center_of_mass);
    b.motion.pose = pose;
    b.body->activate(true);
    // Bullet fetches a kinematic body's pose from b.motion during the step and derives its
    // velocity from the distance moved. Setting the transforms here would make that velocity zero.
    if (b.state.kinematic) return;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
}

// Copies the simulated poses to the objects. Kinematic bodies are skipped because their objects
// lead, sleeping ones because they have not moved.
void PhysicsWorld::Impl::write_back() {
    for (auto& b : bodies) {
        if (b->state.kinematic || !b->in_world || !b->body->isActive()) continue;
        Object* o = b->object.get();
        if (!o) continue;
        // Bullet's frame sits at the centre of mass, so the offset is taken off again: with centre
        // (0, 1, 0), an unrotated body at (0, 5, 0) puts its object at (0, 4, 0).
        const btTransform t = b->body->getWorldTransform() * com_offset(-b->state.center_of_mass);
        o->set_position(from_bt(t.getOrigin()));
        o->set_rotation(from_bt(t.getRotation()));
        // Read after the two writes, so that update_body does not mistake them for a move made by
        // code.
        b->version = chain_version(o);
    }
}

// Gives null for a body of another world, one without an entry, or one not currently in the Bullet
// world. The entry keeps ownership.
btRigidBody* PhysicsWorld::bullet_body(const RigidBody& body) const {
    if (body.world_ != this || !body.entry_ || !body.entry_->in_world) return nullptr;
    return body.entry_->body.get();
}

// Moves the body at once instead of at its next update, and unlike update_body also drops its
// velocities and gathered forces. Before the first build there is nothing to move: rebuild_body
// will read the object's pose.
void PhysicsWorld::teleported(RigidBody& body) {
    if (body.world_ != this || !body.entry_) return;
    BodyEntry& b = *body.entry_;
    Object* o = b.object.get();
    if (!b.body || !o) return;
    const btTransform pose = body_frame(*o, b.state.center_of_mass);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.motion.pose = pose;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.body->activate(true);
    b.version = chain_version(o);
    b.pose_changed = true;
    // Refreshes the broadphase box now, so that queries made before the next step find the body at
    // its new place.
    if (b.in_world) impl_->world->updateSingleAabb(b.body.get());
}

}  // namespace engine
