#pragma once
// A simulated body: its colliders are those on its object and below that do
// not belong to a nearer body. A dynamic body moves under forces and writes
// its pose back to the object after every step; a kinematic one stays where
// its object is and follows the object when code moves it. Setting the
// object's transform from code teleports the body (velocity kept).
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
}

class RigidBody : public Component {
public:
    ~RigidBody() override;

    // Fields are read by the world before every step, so setting them at any
    // time (code, scene file, scenario) takes effect at the next step.
    float mass = 1.0f;  // kg; dynamic bodies only
    bool kinematic = false;
    bool use_gravity = true;
    bool freeze_position_x = false;
    bool freeze_position_y = false;
    bool freeze_position_z = false;
    bool freeze_rotation_x = false;
    bool freeze_rotation_y = false;
    bool freeze_rotation_z = false;
    // Centre of mass, in metres along the object's own axes from its origin.
    Vec3 center_of_mass{0.0f};
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    float friction = 0.5f;
    float restitution = 0.0f;

    // All six freeze constraints at once.
    void freeze_all(bool frozen);
    bool fully_frozen() const;

    // World velocity of the body (m/s); reads zero until the body is in a world.
    Vec3 velocity() const;
    void set_velocity(const Vec3& v);
    Vec3 angular_velocity() const;  // radians per second, world axes
    void set_angular_velocity(const Vec3& w);
    float speed() const;  // m/s
    float speed_kmh() const { return speed() * 3.6f; }

    // Places the body (its object) at position, facing yaw degrees, upright,
    // with no velocity.
    void teleport(const Vec3& position, float yaw_degrees);

    PhysicsWorld* world() const { return world_; }

    void on_enable() override;
    void on_disable() override;
    static void describe(Describer<RigidBody>& d);

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
    // Velocities set before the body is built are applied when it is.
    Vec3 pending_velocity_{0.0f};
    Vec3 pending_angular_{0.0f};
};

}  // namespace engine
