#pragma once
// The physics system: a Bullet world built from the scene's rigid bodies
// and colliders, stepped at a fixed rate over scaled time, with trigger-enter
// and collision-enter events after every step and ray casts.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Runtime.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;
class PhysicsWorld;

enum class BroadphaseKind {
    dbvt,           // dynamic AABB trees
    dbvt_deferred,  // dynamic AABB trees, pairs found in a deferred pass
    axis_sweep,     // sweep and prune over a fixed world box
};

struct PhysicsSettings {
    double fixed_step = 1.0 / 60.0;
    // More steps than this in one frame are dropped, so a stall cannot snowball.
    int max_steps_per_frame = 5;
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool rays_hit_triggers = false;
    // A contact counts as touching when its points are at most this far apart.
    float touch_margin = 0.01f;
    BroadphaseKind broadphase = BroadphaseKind::dbvt;
    // How far ahead of a moving object the dynamic AABB trees stretch its
    // box, in half-sizes of the object: a car then crosses its stretched box
    // in many steps instead of being re-inserted every step (bench/physics_bench.cpp).
    float dbvt_prediction = 2.0f;
    // World box of the axis-sweep broadphase.
    Vec3 world_min{-2000.0f, -200.0f, -2000.0f};
    Vec3 world_max{2000.0f, 400.0f, 2000.0f};
};

struct RayHit {
    Collider* collider = nullptr;
    Object* object = nullptr;  // the collider's own object
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

// Work that must happen before every fixed step (a vehicle reading its
// input). released() is called when the world drops its Bullet objects
// (scene end, world destroyed); the listener must forget them then.
class StepListener {
public:
    virtual ~StepListener() = default;
    virtual void before_step(PhysicsWorld& world, float dt) = 0;
    virtual void released(PhysicsWorld& world) = 0;
    // A body is about to leave the world; its Bullet body is freed after this.
    virtual void body_leaving(PhysicsWorld& /*world*/, const RigidBody& /*body*/) {}
};

// Made after the runtime and destroyed before it (it leaves the runtime's
// systems when destroyed).
class PhysicsWorld : public System {
public:
    // Joins the runtime's systems at once and takes in the current scene.
    explicit PhysicsWorld(Runtime& runtime, PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world serving a runtime, or nullptr.
    static PhysicsWorld* of(const Runtime& runtime);

    const PhysicsSettings& settings() const;
    bool rays_hit_triggers() const;
    void set_rays_hit_triggers(bool hit);

    void fixed_update(Runtime& runtime, double dt) override;
    void scene_changed(Runtime& runtime) override;
    void scene_ending(Runtime& runtime) override;

    // First hit along direction within length; colliders of `ignore` and its
    // children are passed through.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float length,
                                  const Object* ignore = nullptr);

    std::uint64_t step_count() const;
    std::size_t body_count() const;
    std::size_t collider_count() const;

    // Registration, from the components' enable and disable hooks.
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    // A field the collider's shape is built from was written (ShapeField).
    void collider_edited(Collider& collider);
    void add_step_listener(StepListener* listener);
    void remove_step_listener(StepListener* listener);
    // Re-resolves which body every collider belongs to (after reparenting).
    void refresh_ownership();

    // Builds what registration queued; done before every step and ray.
    void flush();

    // For vehicles: Bullet's world and a body's Bullet body (nullptr until built).
    btDiscreteDynamicsWorld& bullet_world();
    btRigidBody* bullet_body(const RigidBody& body) const;
    // True for a trigger's Bullet object, which rays of vehicles pass through.
    static bool is_trigger_object(const btCollisionObject& object);

private:
    friend class RigidBody;
    // Moves a body to its object's pose at once, at rest.
    void teleported(RigidBody& body);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
