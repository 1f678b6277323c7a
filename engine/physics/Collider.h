#pragma once
// Collision shapes on objects. A collider belongs to the nearest rigid body
// on its object or above it; a collider with no body above it is static.
// Triggers do not collide physically: they report trigger-enter instead.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
class Collider;
namespace physics_detail {
struct ColliderEntry;
}

// A field a collider's shape is built from. It reads and assigns like the
// plain value; assigning tells the collider's world, so the next step sees
// the change without the world looking at every collider every step.
template <class T>
class ShapeField {
public:
    ShapeField(Collider* owner, T value) : owner_(owner), value_(std::move(value)) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.value_ == b; }
    friend bool operator==(const T& a, const ShapeField& b) { return a == b.value_; }
    // Arithmetic on the value (glm's operators are templates, which see no conversion).
    template <class U>
    friend auto operator+(const ShapeField& a, const U& b) -> decltype(std::declval<const T&>() + b) { return a.value_ + b; }
    template <class U>
    friend auto operator-(const ShapeField& a, const U& b) -> decltype(std::declval<const T&>() - b) { return a.value_ - b; }
    template <class U>
    friend auto operator*(const ShapeField& a, const U& b) -> decltype(std::declval<const T&>() * b) { return a.value_ * b; }
    template <class U>
    friend auto operator/(const ShapeField& a, const U& b) -> decltype(std::declval<const T&>() / b) { return a.value_ / b; }
    template <class U>
    friend auto operator*(const U& a, const ShapeField& b) -> decltype(a * std::declval<const T&>()) { return a * b.value_; }

private:
    Collider* owner_;
    T value_;
};

// Reflection reads and writes the plain value, and the write is told.
template <class F>
struct FieldTraits<ShapeField<F>> {
    static void describe(FieldInfo& f) { FieldTraits<F>::describe(f); }
    static Value get(const ShapeField<F>& v) { return FieldTraits<F>::get(v.value()); }
    static bool set(ShapeField<F>& v, const Value& in, std::string& error) {
        F value = v.value();
        if (!FieldTraits<F>::set(value, in, error)) return false;
        v = value;
        return true;
    }
};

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

    ShapeField<bool> is_trigger{this, false};
    // A trigger that only bodies moved by physics (the player's bus) enter:
    // the world pairs it with nothing else, so a volume that covers a whole
    // street of code-driven cars costs no contacts with them. No meaning
    // for a solid collider.
    ShapeField<bool> dynamic_only{this, false};
    ShapeField<Vec3> center{this, Vec3(0.0f)};  // offset of the shape in the object's own axes

    virtual ColliderShape shape() const = 0;
    // The world this collider is in, or nullptr.
    PhysicsWorld* world() const { return world_; }

    void on_enable() override;
    void on_disable() override;
    // Tells the world that a field the shape is built from was written.
    void shape_edited();

protected:
    // The fields every shape shares, filled in.
    ColliderShape common_shape(ColliderKind kind) const;
    template <class T>
    static void describe_common(Describer<T>& d) {
        d.field("is_trigger", static_cast<ShapeField<bool> T::*>(&Collider::is_trigger));
        d.field("dynamic_only", static_cast<ShapeField<bool> T::*>(&Collider::dynamic_only));
        d.field("center", static_cast<ShapeField<Vec3> T::*>(&Collider::center));
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
public:
    ShapeField<Vec3> size{this, Vec3(1.0f)};  // full edge lengths, before the object's scale
    ColliderShape shape() const override;
    static void describe(Describer<BoxCollider>& d);
};

class SphereCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};
    ColliderShape shape() const override;
    static void describe(Describer<SphereCollider>& d);
};

// Upright along the object's y axis; height includes both caps.
class CapsuleCollider : public Collider {
public:
    ShapeField<float> radius{this, 0.5f};
    ShapeField<float> height{this, 2.0f};
    ColliderShape shape() const override;
    static void describe(Describer<CapsuleCollider>& d);
};

// Static triangle mesh (ground, roads). Vertices are in the object's own
// space; indices name three vertices per triangle, or when empty every
// three vertices in order make one. Only static: under a body it is ignored.
// The lists may be changed in place, so the world compares a mesh
// collider's shape every step (there are few).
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

template <class T>
ShapeField<T>& ShapeField<T>::operator=(const T& value) {
    value_ = value;
    owner_->shape_edited();
    return *this;
}

}  // namespace engine
