/*
 * Ties colliders to the physics world: enabling one adds it to the runtime's world, if there is
 * one, and disabling or destroying it takes it out. Edits are passed on only while world_ is set.
 * Each shape() gathers the current fields into a plain value that can be compared with an earlier
 * one.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The derived part is already destroyed here, so remove_collider must not call the pure virtual
// shape().
Collider::~Collider() {
    if (world_) world_->remove_collider(*this);
}

void Collider::on_enable() {
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) w->add_collider(*this);
}

void Collider::on_disable() {
    if (world_) world_->remove_collider(*this);
}

void Collider::shape_edited() {
    if (world_) world_->collider_edited(*this);
}

ColliderShape Collider::common_shape(ColliderKind kind) const {
    ColliderShape s;
    s.kind = kind;
    s.is_trigger = is_trigger;
    // Cleared for solid colliders, so switching dynamic_only on one leaves its shape equal.
    s.dynamic_only = is_trigger && dynamic_only;
    s.center = center;
    return s;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s = common_shape(ColliderKind::box);
    s.size = size;
    return s;
}

void BoxCollider::describe(Describer<BoxCollider>& d) {
    describe_common(d);
    d.field("size", &BoxCollider::size);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s = common_shape(ColliderKind::sphere);
    s.radius = radius;
    return s;
}

void SphereCollider::describe(Describer<SphereCollider>& d) {
    describe_common(d);
    d.field("radius", &SphereCollider::radius);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s = common_shape(ColliderKind::capsule);
    s.radius = radius;
    s.height = height;
    return s;
}

void CapsuleCollider::describe(Describer<CapsuleCollider>& d) {
    describe_common(d);
    d.field("radius", &CapsuleCollider::radius);
    d.field("height", &CapsuleCollider::height);
}

void MeshCollider::set_triangles(std::vector<Vec3> new_vertices, std::vector<std::int32_t> new_indices) {
    vertices = std::move(new_vertices);
    indices = std::move(new_indices);
    // The new lists may have the old sizes, and then only the revision makes the shape differ.
    ++revision_;
    shape_edited();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s = common_shape(ColliderKind::mesh);
    // Lists set through reflection change size; set_triangles bumps the revision.
    s.mesh_revision = revision_ * 2654435761u + static_cast<std::uint32_t>(vertices.size() * 31 + indices.size());
    return s;
}

void MeshCollider::describe(Describer<MeshCollider>& d) {
    describe_common(d);
    // Plain vectors, unlike the ShapeField members: assigning them does not call shape_edited().
    d.field("vertices", &MeshCollider::vertices);
    d.field("indices", &MeshCollider::indices);
}

}  // namespace engine
