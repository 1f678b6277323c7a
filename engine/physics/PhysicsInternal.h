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
    // Whether every one of its colliders rides on a body of this same object
    // (such colliders move with the body and need no look when it moves),
    // as worked out at the world's owner count `riders_seen`.
    bool all_ride = false;
    std::uint64_t riders_seen = 0;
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
    // What every step reads comes first, so that it shares the first lines.
    RigidBody* component = nullptr;
    std::uint64_t version = ~0ull;  // object transform versions when last read or written
    BodyFields fields;
    BodyState state;
    bool fields_known = false;
    bool shape_dirty = true;
    bool in_world = false;
    bool pose_changed = true;  // its triggers must follow it this step
    // Its carried triggers' slice of the world's list of carried poses.
    std::uint32_t carried_begin = 0;
    std::uint32_t carried_end = 0;
    BodyMotion motion;  // kept here rather than on its own: read every step
    std::unique_ptr<btRigidBody> body;
    // The rest changes with registration and rebuilds only.
    ObjectRef object;
    std::size_t index = 0;
    std::vector<ColliderEntry*> colliders;  // solids and triggers it owns
    bool warned_mass = false;
    BodyProperties properties;
    std::unique_ptr<btCollisionShape> shape;  // compound of its solids, or empty
    Link link;
    std::vector<ColliderEntry*> carried;  // of its colliders, the triggers placed in the world
};

// A trigger riding on a body, as the step poses it: its offset in the
// body's Bullet frame and its Bullet object, side by side for every
// carried trigger of the world, body after body.
struct CarriedPose {
    btTransform local;
    btCollisionObject* object = nullptr;
};

// The Bullet objects whose boxes may change in a step (bodies and the
// triggers riding on them), in the order Bullet keeps its objects, so that
// boxes are updated, and new pairs found, in the order Bullet's own walk
// over every object would have taken.
struct BoxList {
    const std::vector<std::unique_ptr<BodyEntry>>* bodies = nullptr;
    std::vector<btCollisionObject*> objects;
    std::vector<btRigidBody*> kinematic;  // the kinematic bodies among them
    bool dirty = true;
    int owned = 0;  // Bullet objects the world made and added; any other makes Bullet walk all
    void rebuild();
};

}  // namespace engine::physics_detail
