#pragma once
// What the physics world keeps per body and per collider. Internal to
// engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {
class RigidBody;
}

namespace engine::physics_detail {

// How a Bullet object takes part: it decides which pairs the broadphase keeps.
enum class Role : std::uint8_t { static_solid, static_trigger, dynamic, kinematic, body_trigger };

int group_of(Role role);
int mask_of(Role role);

struct BodyEntry;
struct ColliderEntry;

// The world's ear on one object that has colliders: the object tells it
// when its world transform goes stale, and the world looks at those
// colliders in the next step. Objects nobody moves cost nothing.
struct ObjectWatch final : TransformListener {
    Object* object = nullptr;
    std::vector<ColliderEntry*> colliders;
    std::vector<ObjectWatch*>* moved = nullptr;  // the world's list of told watches
    bool told = false;
    void transform_stale(Object&) override {
        if (told) return;
        told = true;
        moved->push_back(this);
    }
};

// The user pointer of every Bullet object the world makes. A body's compound
// has no collider: the contact's child index names it.
struct Link {
    BodyEntry* body = nullptr;
    ColliderEntry* collider = nullptr;
    Role role = Role::static_solid;
};

// Kinematic bodies take their pose from here; dynamic ones are written back
// by the world itself.
class BodyMotion : public btMotionState {
public:
    btTransform pose = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = pose; }
    void setWorldTransform(const btTransform&) override {}
};

struct ColliderEntry {
    std::uint32_t id = 0;
    Collider* component = nullptr;
    ObjectRef object;
    std::size_t index = 0;  // in the world's list
    BodyEntry* body = nullptr;
    bool dormant = false;  // its body is not in the world
    bool needs_place = true;
    bool broken = false;  // its shape cannot be built; reported once
    bool in_compound = false;
    ColliderShape built_shape;
    Vec3 built_scale{1.0f};
    // Declared in the order Bullet's references need for destruction.
    std::vector<btVector3> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone;  // static colliders and triggers
    Link link;
    btTransform child_local = btTransform::getIdentity();  // in the body's Bullet frame
    std::uint64_t version = ~0ull;                         // transform versions when last placed
    ObjectWatch* watch = nullptr;  // nullptr: its object has another listener, so it is polled
    bool queued = false;           // in the world's list for the next prepare
    bool edited = false;           // a field of its shape may have been written since it was placed
    bool polled = false;           // looked at every step (meshes, unwatched objects)
    bool in_work = false;          // in this prepare's list
};

struct BodyState {
    bool kinematic = false;
    float mass = 1.0f;
    Vec3 center_of_mass{0.0f};
    bool operator==(const BodyState&) const = default;
};

// The fields of a RigidBody that are applied without rebuilding the body.
struct BodyProperties {
    bool freeze[6] = {};
    bool use_gravity = true;
    float linear_damping = 0.0f;
    float angular_damping = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    bool operator==(const BodyProperties&) const = default;
};

// A RigidBody's fields as last applied, raw: when none changed, neither
// the wanted state nor the properties need working out again.
struct BodyFields {
    float mass = 0.0f;
    bool kinematic = false;
    Vec3 center_of_mass{0.0f};
    BodyProperties properties;
    bool operator==(const BodyFields&) const = default;
};

struct BodyEntry {
    RigidBody* component = nullptr;
    ObjectRef object;
    std::size_t index = 0;
    std::vector<ColliderEntry*> colliders;  // solids and triggers it owns
    bool shape_dirty = true;
    bool in_world = false;
    bool warned_mass = false;
    BodyState state;
    BodyProperties properties;
    std::unique_ptr<btCollisionShape> shape;  // compound of its solids, or empty
    std::unique_ptr<BodyMotion> motion;
    std::unique_ptr<btRigidBody> body;
    Link link;
    std::uint64_t version = ~0ull;  // object transform versions when last read or written
    bool pose_changed = true;       // its triggers must follow it this step
    std::vector<ColliderEntry*> carried;  // of its colliders, the triggers placed in the world
    BodyFields fields;
    bool fields_known = false;
};

// The Bullet objects whose boxes may change in a step (bodies and the
// triggers riding on them), in the order Bullet keeps its objects, so that
// boxes are updated, and new pairs found, in the order Bullet's own walk
// over every object would have taken.
struct BoxList {
    const std::vector<std::unique_ptr<BodyEntry>>* bodies = nullptr;
    std::vector<btCollisionObject*> objects;
    bool dirty = true;
    int owned = 0;  // Bullet objects the world made and added; any other makes Bullet walk all
    void rebuild();
};

}  // namespace engine::physics_detail
