/*
 * Ties a body component to the physics world and gives it one velocity interface whether or not
 * Bullet knows it yet. Enabling joins the runtime's world; disabling or destruction leaves it.
 * While entry_ leads to a Bullet body in the world, velocities are read and written there;
 * otherwise the pending fields stand in, and the world fills them from Bullet when it removes the
 * body.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() {
    // The world's entry points back at this component, so it must go first. After a disable world_
    // is already null and nothing happens.
    if (world_) world_->remove_body(*this);
}

void RigidBody::on_enable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->add_body(*this);
}

void RigidBody::on_disable() {
    if (world_) world_->remove_body(*this);
}

void RigidBody::freeze_all(bool frozen) {
    freeze_position_x = freeze_position_y = freeze_position_z = frozen;
    freeze_rotation_x = freeze_rotation_y = freeze_rotation_z = frozen;
}

bool RigidBody::fully_frozen() const {
    return freeze_position_x && freeze_position_y && freeze_position_z && freeze_rotation_x && freeze_rotation_y &&
           freeze_rotation_z;
}

namespace {
// Gives nullptr for a body that is registered but not in Bullet's world, which sends the callers
// to the pending values.
btRigidBody* built(const physics_detail::BodyEntry* entry) {
    return entry && entry->in_world ? entry->body.get() : nullptr;
}
}  // namespace

Vec3 RigidBody::velocity() const {
    if (btRigidBody* b = built(entry_)) return from_bt(b->getLinearVelocity());
    return pending_velocity_;
}

void RigidBody::set_velocity(const Vec3& v) {
    btRigidBody* b = built(entry_);
    if (!b) {
        pending_velocity_ = v;
        return;
    }
    // A kinematic body follows its object, so the value is dropped, not stored for later.
    if (entry_->state.kinematic) return;
    // The factor scales each axis: (3, 0, 4) with a factor of (0, 1, 1) becomes (0, 0, 4). Waking
    // the body matters, since Bullet does not move a sleeping one.
    b->setLinearVelocity(to_bt(v) * b->getLinearFactor());
    b->activate(true);
}

Vec3 RigidBody::angular_velocity() const {
    if (btRigidBody* b = built(entry_)) return from_bt(b->getAngularVelocity());
    return pending_angular_;
}

void RigidBody::set_angular_velocity(const Vec3& w) {
    btRigidBody* b = built(entry_);
    if (!b) {
        pending_angular_ = w;
        return;
    }
    if (entry_->state.kinematic) return;
    b->setAngularVelocity(to_bt(w) * b->getAngularFactor());
    b->activate(true);
}

float RigidBody::speed() const { return glm::length(velocity()); }

// The object is moved first because the world takes the new pose from it. Clearing the pending
// velocities covers a body that is not built yet.
void RigidBody::teleport(const Vec3& position, float yaw_degrees) {
    object().set_position(position);
    object().set_rotation(rotation_from_yaw(yaw_degrees));
    pending_velocity_ = Vec3(0.0f);
    pending_angular_ = Vec3(0.0f);
    if (world_) world_->teleported(*this);
}

void RigidBody::describe(Describer<RigidBody>& d) {
    d.field("mass", &RigidBody::mass);
    d.field("kinematic", &RigidBody::kinematic);
    d.field("use_gravity", &RigidBody::use_gravity);
    d.field("freeze_position_x", &RigidBody::freeze_position_x);
    d.field("freeze_position_y", &RigidBody::freeze_position_y);
    d.field("freeze_position_z", &RigidBody::freeze_position_z);
    d.field("freeze_rotation_x", &RigidBody::freeze_rotation_x);
    d.field("freeze_rotation_y", &RigidBody::freeze_rotation_y);
    d.field("freeze_rotation_z", &RigidBody::freeze_rotation_z);
    d.field("center_of_mass", &RigidBody::center_of_mass);
    d.field("linear_damping", &RigidBody::linear_damping);
    d.field("angular_damping", &RigidBody::angular_damping);
    d.field("friction", &RigidBody::friction);
    d.field("restitution", &RigidBody::restitution);
}

}  // namespace engine
