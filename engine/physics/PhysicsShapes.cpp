// Colliders' shapes: which body owns each, building its Bullet shape and
// placing it, standalone or in its body's compound.
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace engine {

using namespace physics_detail;

namespace {

// What a trigger pairs with: its role's mask, or dynamic bodies alone.
int trigger_mask(const ColliderEntry& c, Role role) {
    // Narrowing the trigger's own mask is enough, because PairFilter needs both sides to agree.
    // Dynamic bodies have group 1 << 8 = 256 and kinematic ones 512, so a mask of 256 turns the
    // latter away.
    return c.built_shape.dynamic_only ? group_of(Role::dynamic) : mask_of(role);
}

}  // namespace

// A null owner means the collider will stand alone. The list is not checked for duplicates, so a
// collider that has an owner must go through unplace first.
void PhysicsWorld::Impl::assign(ColliderEntry& c, BodyEntry* owner) {
    c.body = owner;
    c.link.body = owner;
    riders_changed();
    if (owner) {
        owner->colliders.push_back(&c);
        owner->shape_dirty = true;
    }
}

// Undoes place and assign, and leaves the collider without an owner and queued to be placed again.
// Each part checks its own condition, so a collider that was never placed may be passed too.
void PhysicsWorld::Impl::unplace(ColliderEntry& c) {
    if (c.standalone) {
        // Bullet holds a bare pointer, so the object leaves the world before it is destroyed. For
        // a static solid, which is a btRigidBody, this call also does the rigid body removal.
        world->removeCollisionObject(c.standalone.get());
        c.standalone.reset();
        objects_changed(-1);
        if (c.body) {
            auto& carried = c.body->carried;
            carried.erase(std::remove(carried.begin(), carried.end(), &c), carried.end());
            carried_changed();
        }
    }
    if (c.body) {
        // The compound is rebuilt only later, while build_shape may free this shape sooner; the
        // child is taken out now so that no dangling pointer stays behind.
        if (c.in_compound && c.body->shape && c.body->shape->isCompound())
            static_cast<btCompoundShape*>(c.body->shape.get())->removeChildShape(c.shape.get());
        auto& list = c.body->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        c.body->shape_dirty = true;
    }
    c.in_compound = false;
    c.body = nullptr;
    c.link.body = nullptr;
    riders_changed();
    c.needs_place = true;
    queue(c);
}

// Finds the body each collider belongs to and, where that changed, detaches it and assigns it
// anew. After a topology change it looks at all colliders, otherwise only at the queued ones.
void PhysicsWorld::Impl::resolve_owners() {
    auto resolve = [&](ColliderEntry& c) {
        if (!topology_dirty && !c.needs_place) return;
        Object* o = c.object.get();
        if (!o) return;
        RigidBody* rb = nearest_body(o);
        BodyEntry* owner = rb && rb->world_ == &self ? rb->entry_ : nullptr;
        // No body above means a static collider; a body of this world becomes the owner. A body
        // that is not in this world makes the collider dormant: it is detached and not assigned,
        // rather than turning into a static obstacle.
        const bool dormant = rb && !owner;
        if (owner == c.body && dormant == c.dormant) return;
        unplace(c);
        c.dormant = dormant;
        if (!dormant) assign(c, owner);
    };
    if (topology_dirty) {
        for (auto& entry : colliders) resolve(*entry);
    } else {
        // Only registration changed: the colliders waiting to be placed, in list order.
        std::sort(queued.begin(), queued.end(),
                  [](const ColliderEntry* a, const ColliderEntry* b) { return a->index < b->index; });
        // By index, with the size read each time, because resolve can call unplace, which calls
        // queue while this list is being walked.
        for (std::size_t i = 0; i < queued.size(); ++i) resolve(*queued[i]);
    }
    // Cleared last: resolve reads it, and would skip colliders already placed if it were false.
    topology_dirty = false;
}

// Makes c.shape from the component's fields and the object's scale. On failure it returns false
// with c.shape empty. The collider must be out of the Bullet world and have its owner assigned, as
// the old shape is freed and the mesh case asks for c.body.
bool PhysicsWorld::Impl::build_shape(ColliderEntry& c) {
    Object* o = c.object.get();
    const ColliderShape params = c.component->shape();
    // Bullet shapes need positive sizes, so a mirrored scale of -2 counts as 2. refresh compares
    // in the same way.
    const Vec3 scale = glm::abs(o->lossy_scale());
    c.built_shape = params;
    c.built_scale = scale;
    // The shape goes before the mesh array it refers to.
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
            // A flat box keeps some thickness: size 0 gives a half extent of 0.0005.
            const Vec3 half = glm::max(size * 0.5f, Vec3(0.0005f));
            auto box = std::make_unique<btBoxShape>(to_bt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // Bullet takes the margin from inside the box. With a half extent of 0.02, a margin of
            // 0.04 would leave a negative core; cut to 0.01, it leaves 0.01.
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
            // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5. The 1e-4 keeps a zero scale from giving a zero radius.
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
            // Bullet wants the length between the cap centres, not the full height: height 2 with
            // radius 0.5 gives 1. When the caps alone are taller than the height, 0 leaves a
            // sphere.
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
                // Without indices each three vertices in a row form a triangle; 7 vertices give
                // two and the last is ignored.
                for (std::size_t i = 0; i + 2 < nv; i += 3)
                    indices.insert(indices.end(), {int(i), int(i + 1), int(i + 2)});
            } else {
                if (mesh.indices.size() % 3 != 0)
                    Log::warning(where + ": index count is not a multiple of 3; the rest is ignored");
                for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
                    for (std::size_t k = 0; k < 3; ++k) {
                        const std::int32_t index = mesh.indices[i + k];
                        // Bullet does not check indices when it reads the vertices: with 8
                        // vertices, -1 or 8 would read outside the array.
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
                // Scale is baked into the vertices because a btTransform carries none; this is why
                // refresh builds again when the scale changes.
                c.mesh_vertices.push_back(to_bt(v * scale));
            }
            c.mesh_indices = std::move(indices);
            // Bullet keeps pointers into these two vectors and copies nothing, so they must not
            // change while c.mesh is in use.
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

// The pose holds position and rotation only; the scale of the size is already in the shape.
btTransform PhysicsWorld::Impl::collider_pose(const ColliderEntry& c) const {
    const Object& o = *c.object.get();
    return to_bt(o.transform_point(c.built_shape.center), o.rotation());
}

// Solves frame * local = pose for local. With an unrotated frame at (0, 1, 0), a collider at (2,
// 1, 0) gets (2, 0, 0). The result holds only for the current centre of mass, so rebuild_body
// works it out again.
btTransform PhysicsWorld::Impl::child_local(const ColliderEntry& c, const BodyEntry& b) const {
    const btTransform frame = body_frame(*b.object.get(), b.state.center_of_mass);
    return frame.inverse() * collider_pose(c);
}

// Builds the shape and then takes one of three ways: without a body a static object joins the
// world, a solid waits for its body's compound, and a trigger under a body becomes an object that
// follows it. Expects a collider fresh from assign, not one still placed.
void PhysicsWorld::Impl::place(ColliderEntry& c) {
    c.needs_place = false;
    Object* o = c.object.get();
    if (!o || !build_shape(c)) {
        // needs_place is already false, so a shape that cannot be built is not tried and reported
        // over and over.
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
            // Without contact response Bullet still finds the contacts that collect_contacts
            // reads, but pushes nothing apart.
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
            world->addCollisionObject(c.standalone.get(), group_of(role), trigger_mask(c, role));
        else
            world->addRigidBody(static_cast<btRigidBody*>(c.standalone.get()), group_of(role), mask_of(role));
        objects_changed(1);
        // Triggers stay awake so that resting bodies inside them are still seen.
        if (trigger) c.standalone->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    // Measured against the body's object, since a collider that moves along with its body keeps
    // its offset.
    c.version = relative_version(o, c.body->object.get());
    c.child_local = child_local(c, *c.body);
    if (!trigger) {
        // Only marked here: update_body then makes the compound once, however many solids were
        // placed.
        c.body->shape_dirty = true;
        return;
    }
    c.link.role = Role::body_trigger;
    c.standalone = std::make_unique<btCollisionObject>();
    c.standalone->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    c.standalone->setCollisionShape(c.shape.get());
    // An existing Bullet body is where the trigger must be; before the first build the object's
    // own frame gives the same place.
    const btTransform frame = c.body->body ? c.body->body->getWorldTransform()
                                           : body_frame(*c.body->object.get(), c.body->state.center_of_mass);
    c.standalone->setWorldTransform(frame * c.child_local);
    c.standalone->setUserPointer(&c.link);
    world->addCollisionObject(c.standalone.get(), group_of(Role::body_trigger), trigger_mask(c, Role::body_trigger));
    objects_changed(1);
    c.body->carried.push_back(&c);
    carried_changed();
    c.standalone->forceActivationState(DISABLE_DEACTIVATION);
}

// A placed collider whose shape or transform changed since it was placed.
void PhysicsWorld::Impl::refresh(ColliderEntry& c) {
    // A registered component is on its object until it goes.
    Object* o = &c.component->object();
    // Must use the same kind of version as place did, relative under a body and absolute without
    // one, or the comparison means nothing.
    const std::uint64_t v = c.body ? relative_version(o, &c.body->component->object()) : chain_version(o);
    // Its fields are looked at only when one was written.
    if (!c.edited && v == c.version) return;
    const ColliderShape params = c.edited ? c.component->shape() : c.built_shape;
    if (params == c.built_shape && v == c.version) return;
    // A new size, kind or scale needs a new Bullet shape, so the collider goes through the whole
    // cycle. A mere move only updates the pose below.
    if (!(params == c.built_shape) || glm::abs(o->lossy_scale()) != c.built_scale) {
        // Kept because unplace clears c.body, and place decides by c.body; assign therefore has to
        // come between the two.
        BodyEntry* owner = c.body;
        unplace(c);
        assign(c, owner);
        place(c);
        return;
    }
    c.version = v;
    if (!c.body) {
        c.standalone->setWorldTransform(collider_pose(c));
        // BoxList holds only bodies and the triggers riding on them, so a static collider's box is
        // updated by hand when it moves.
        world->updateSingleAabb(c.standalone.get());
        return;
    }
    c.child_local = child_local(c, *c.body);
    carried_changed();
    // A trigger only has to be posed again by its body. A solid is part of the compound, where its
    // offset also affects the inertia, so the body must be rebuilt.
    if (c.built_shape.is_trigger)
        c.body->pose_changed = true;
    else
        c.body->shape_dirty = true;
}

}  // namespace engine
