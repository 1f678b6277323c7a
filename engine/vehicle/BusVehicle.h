#pragma once
// The drivable bus: a raycast vehicle on the object's RigidBody. Wheels are
// rays hanging from connection points; the chassis is the body's compound
// of colliders with its centre of mass set low. Each fixed step it reads a
// DriverInput: the test override if set, else the configured source, else
// the first DriverInputSource in the scene that is enabled on an active
// object; a hidden source gives no input.
//
// The object's origin is on the ground under the middle of the bus, +z is
// forward. The defaults are a 12-tonne, 12 m city bus (RigidBody mass
// 12000, a chassis box of about 2.5 x 2.8 x 12 m from 0.35 m above the
// ground): 0 to 30 km/h in about 4 s, about 60 km/h at most.
//
// Throttle below zero brakes while the bus still rolls forward and reverses
// once it is (nearly) stopped; throttle above zero does the same backwards.
// A kinematic body, or one with frozen position, stays put whatever the input.
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/DriverInput.h"

class btRaycastVehicle;

namespace engine {

class VehicleRaycaster;

class BusVehicle : public Component, public StepListener {
public:
    BusVehicle();
    ~BusVehicle() override;

    // Wheels: where each suspension hangs from, in the object's own space.
    // Wheels ahead of the origin (z > 0) steer; the others drive.
    std::vector<Vec3> wheel_positions;
    float wheel_radius = 0.5f;
    float suspension_rest_length = 0.3f;
    float suspension_travel = 0.25f;
    float suspension_stiffness = 22.0f;  // N/m per kg of bus, per wheel
    float suspension_compression = 2.4f;
    float suspension_relaxation = 3.2f;
    float max_suspension_force = 250000.0f;  // N per wheel
    float friction_slip = 1.1f;
    // How much of the sideways wheel force rolls the body (0 none, 1 all).
    float roll_influence = 0.08f;
    // Height of the centre of mass above the origin, written to the body.
    float center_of_mass_height = 0.9f;

    float engine_force = 27500.0f;       // N at the driven wheels
    float reverse_force = 14000.0f;      // N
    float brake_force = 70000.0f;        // N, all wheels
    float handbrake_force = 45000.0f;    // N, driven wheels
    float rolling_resistance = 1800.0f;  // N, while not driving
    float top_speed_kmh = 60.0f;
    float reverse_top_speed_kmh = 15.0f;
    float max_steer_degrees = 35.0f;
    float max_steer_degrees_at_top_speed = 10.0f;
    float steer_speed_degrees = 70.0f;  // how fast the wheels turn, per second
    CompRef<DriverInputSource> input_source;

    // Forward speed now (negative when reversing).
    float speed_ms() const;
    float speed_kmh() const { return speed_ms() * 3.6f; }
    // Angle of the steered wheels in degrees, positive to the right.
    float steering_degrees() const { return steer_; }
    // The input applied at the last step.
    const DriverInput& current_input() const { return input_; }
    void set_input_override(std::optional<DriverInput> input) { override_ = input; }
    bool has_input_override() const { return override_.has_value(); }

    // Wheels as built (zero until the first step); poses in world space.
    std::size_t wheel_count() const;
    bool wheel_on_ground(std::size_t i) const;
    Vec3 wheel_position(std::size_t i) const;
    Quat wheel_rotation(std::size_t i) const;
    // Bullet's vehicle as built (null until the first step), for measuring
    // the bare physics of the same bus.
    const btRaycastVehicle* bullet_vehicle() const { return vehicle_.get(); }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    void before_step(PhysicsWorld& world, float dt) override;
    void released(PhysicsWorld& world) override;
    void body_leaving(PhysicsWorld& world, const RigidBody& body) override;

    static void describe(Describer<BusVehicle>& d);

private:
    bool build(PhysicsWorld& world, RigidBody& body, btRigidBody& chassis);
    void drop();
    void leave();
    DriverInput read_input();
    DriverInputSource* first_source();
    void drive(float dt);
    // The RigidBody on this object, found once: components leave only with
    // their object, so the first one stays the first while the handle holds.
    RigidBody* own_body();

    CompRef<RigidBody> body_;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<VehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btRigidBody* chassis_ = nullptr;
    Vec3 built_com_{0.0f};
    bool reported_ = false;
    std::vector<bool> steered_;
    std::optional<DriverInput> override_;
    DriverInput input_;
    float steer_ = 0.0f;
    Scene::ComponentList source_list_;
    std::vector<DriverInputSource*> sources_;
};

}  // namespace engine
