#pragma once
// Collision shapes on objects. A collider belongs to the nearest rigid body
// on its object or above it; a collider with no body above it is static.
// Triggers do not collide physically: they report trigger-enter instead.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct ColliderEntry;
}

enum class ColliderKind { box, sphere, capsule, mesh };

// What the world built a collider's shape from; a change rebuilds it.
struct ColliderShape {
    ColliderKind kind = ColliderKind::box;
    bool is_trigger = false;
    bool dynamic_only = false;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float radius = 0.5f;
    float height = 2.0f;
    std::uint32_t mesh_revision = 0;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    bool is_trigger = false;
    // A trigger that only bodies moved by physics (the player's bus) enter:
    // the world pairs it with nothing else, so a volume that covers a whole
    // street of code-driven cars costs no contacts with them. No meaning
    // for a solid collider.
    bool dynamic_only = false;
    Vec3 center{0.0f};  // offset of the shape in the object's own axes

    virtual ColliderShape shape() const = 0;
    // The world this collider is in, or nullptr.
    PhysicsWorld* world() const { return world_; }

    void on_enable() override;
    void on_disable() override;

protected:
    // The fields every shape shares, filled in.
    ColliderShape common_shape(ColliderKind kind) const;
    template <class T>
    static void describe_common(Describer<T>& d) {
        d.field("is_trigger", static_cast<bool T::*>(&Collider::is_trigger));
        d.field("dynamic_only", static_cast<bool T::*>(&Collider::dynamic_only));
        d.field("center", static_cast<Vec3 T::*>(&Collider::center));
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1.0f};  // full edge lengths, before the object's scale
    ColliderShape shape() const override;
    static void describe(Describer<BoxCollider>& d);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ColliderShape shape() const override;
    static void describe(Describer<SphereCollider>& d);
};

// Upright along the object's y axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    ColliderShape shape() const override;
    static void describe(Describer<CapsuleCollider>& d);
};

// Static triangle mesh (ground, roads). Vertices are in the object's own
// space; indices name three vertices per triangle, or when empty every
// three vertices in order make one. Only static: under a body it is ignored.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;
    std::vector<std::int32_t> indices;
    void set_triangles(std::vector<Vec3> new_vertices, std::vector<std::int32_t> new_indices = {});
    ColliderShape shape() const override;
    static void describe(Describer<MeshCollider>& d);

private:
    std::uint32_t revision_ = 0;
};

}  // namespace engine
