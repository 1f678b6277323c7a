/*
 * Drives a bus as a Bullet raycast vehicle on the object's rigid body. While enabled it listens to
 * the physics world, and before each step it finds the chassis, builds the vehicle if there is
 * none, reads the driver's input and turns it into wheel forces, brakes and steering. The vehicle,
 * its raycaster, the chassis pointer and the steering flags belong together: build() sets them and
 * drop() clears them when the body, the world or the component goes. A dropped vehicle is built
 * again by the next step that finds a usable body.
 */
#include "engine/vehicle/BusVehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/vehicle/VehicleRaycaster.h"

namespace engine {

namespace {

// Below this the bus counts as stopped: throttle the other way reverses it.
constexpr float kCreepSpeed = 0.5f;

// A value that is not finite becomes 0, not the nearest bound, so a broken input reads as no
// input. The ranges used here all contain 0.
float clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

// Full force up to three quarters of the top speed, then down to none at it.
float taper(float speed, float top) {
    // Also keeps the division below from meeting a zero range.
    if (top <= 0.0f) return 0.0f;
    // With a top of 20 m/s the force fades from 15, is half at 17.5 and gone at 20. A negative
    // speed gets full force.
    const float fade_from = 0.75f * top;
    if (speed <= fade_from) return 1.0f;
    return std::clamp((top - speed) / (top - fade_from), 0.0f, 1.0f);
}

// Zero falls back here, for sizes and rates that must not vanish; not_negative accepts it, so a
// force or top speed can be set to 0 on purpose.
float positive(float v, float fallback) { return std::isfinite(v) && v > 0.0f ? v : fallback; }
float not_negative(float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; }

// The centre of mass the world uses for the body (it ignores one that is not finite).
Vec3 center_of(const RigidBody& body) {
    const Vec3& c = body.center_of_mass;
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) ? c : Vec3(0.0f);
}

}  // namespace

BusVehicle::BusVehicle() {
    // Front axle and two rear axles of a 12 m bus.
    const float y = 0.72f;
    // Wheels come in pairs, one axle after another: indices 0 and 1 are in front (positive z), 2
    // to 5 behind. build() steers the front ones and drive() powers the rest.
    for (float z : {3.3f, -2.0f, -3.3f})
        for (float x : {-1.05f, 1.05f}) wheel_positions.push_back({x, y, z});
}

BusVehicle::~BusVehicle() { leave(); }

void BusVehicle::on_enable() {
    // Replaces whatever centre of mass the body had; x and z are put at 0.
    if (auto* body = object().get<RigidBody>())
        body->center_of_mass = {0.0f, std::isfinite(center_of_mass_height) ? center_of_mass_height : 0.9f, 0.0f};
    // Without a physics world world_ stays null, and leave() then has nothing to undo.
    if (PhysicsWorld* w = PhysicsWorld::of(runtime())) {
        world_ = w;
        w->add_step_listener(this);
    }
}

void BusVehicle::on_disable() { leave(); }
void BusVehicle::on_destroy() { leave(); }

// Reached from disabling, destruction and the destructor, in some cases one after another;
// clearing world_ makes the later calls do nothing.
void BusVehicle::leave() {
    if (!world_) return;
    drop();
    world_->remove_step_listener(this);
    world_ = nullptr;
}

// Unlike leave(), this only forgets the world and does not unregister from it.
void BusVehicle::released(PhysicsWorld&) {
    drop();
    world_ = nullptr;
}

// The vehicle holds a raw pointer to the chassis, so it must be gone before that body is. Other
// bodies are of no concern.
void BusVehicle::body_leaving(PhysicsWorld&, const RigidBody& body) {
    if (&body == object().get<RigidBody>()) drop();
}

void BusVehicle::drop() {
    // The vehicle goes before the raycaster, because it was given a raw pointer to it.
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
    // build() appends to this list, so leftovers would shift the flags against the wheel indices.
    steered_.clear();
}

// Creates the Bullet vehicle for this chassis, or returns false and leaves none when the wheel
// positions are unusable.
bool BusVehicle::build(PhysicsWorld& world, RigidBody& body, btRigidBody& chassis) {
    bool usable = wheel_positions.size() >= 3;
    for (const Vec3& p : wheel_positions)
        usable = usable && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    if (!usable) {
        // before_step tries again on each step while there is no vehicle, so the error is logged
        // only once.
        if (!reported_)
            Log::error("VEHICLE: BusVehicle on '" + object().path() + "' needs at least 3 finite wheel positions");
        reported_ = true;
        return false;
    }
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = positive(suspension_stiffness, 22.0f);
    tuning.m_suspensionCompression = positive(suspension_compression, 2.4f);
    tuning.m_suspensionDamping = positive(suspension_relaxation, 3.2f);
    // Bullet takes the travel in centimetres: 0.25 m becomes 25.
    tuning.m_maxSuspensionTravelCm = positive(suspension_travel, 0.25f) * 100.0f;
    tuning.m_frictionSlip = positive(friction_slip, 1.1f);
    // Bullet's default (6000 N) cannot carry a heavy vehicle.
    tuning.m_maxSuspensionForce = positive(max_suspension_force, 250000.0f);

    raycaster_ = std::make_unique<VehicleRaycaster>(world.bullet_world(), &chassis);
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    // Right is x, up is y and forward is z; speed_ms() reads the same forward axis, so the two
    // must agree.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // Remembered so that before_step can notice a moved centre of mass and rebuild.
    built_com_ = center_of(body);
    const btVector3 down(0, -1, 0);
    const btVector3 axle(-1, 0, 0);
    const float radius = positive(wheel_radius, 0.5f);
    const float rest = positive(suspension_rest_length, 0.3f);
    for (const Vec3& p : wheel_positions) {
        const bool front = p.z > 0.0f;
        // Bullet's chassis frame has its origin at the centre of mass, so positions are shifted by
        // it: a wheel at height 0.72 under a centre at 0.9 connects at -0.18.
        btWheelInfo& wheel = vehicle_->addWheel(to_bt(p - built_com_), down, axle, rest, radius, tuning, front);
        wheel.m_rollInfluence = clean(roll_influence, 0.0f, 1.0f);
        // Pushed in the order of addWheel, so steered_[i] describes Bullet's wheel i.
        steered_.push_back(front);
    }
    chassis_ = &chassis;
    vehicle_->resetSuspension();
    return true;
}

DriverInputSource* BusVehicle::first_source() {
    Scene::ComponentList list = scene().all_components();
    // The scene keeps one list until its structure changes: rescan only then.
    if (list != source_list_) {
        source_list_ = list;
        sources_.clear();
        for (Component* c : *list)
            if (auto* s = dynamic_cast<DriverInputSource*>(c)) sources_.push_back(s);
    }
    // Whether a source is created and enabled is checked on each call, not cached with the list.
    for (DriverInputSource* s : sources_)
        if (s->created() && s->active_and_enabled()) return s;
    return nullptr;
}

// An override comes first, then the linked source, then the first usable one in the scene. A
// linked source that is disabled gives neutral input; it does not hand over to another in the
// scene.
DriverInput BusVehicle::read_input() {
    DriverInput in;
    if (override_) {
        in = *override_;
    } else if (input_source.object()) {
        DriverInputSource* s = input_source.get();
        if (s && s->active_and_enabled()) in = s->driver_input();
    } else if (DriverInputSource* s = first_source()) {
        in = s->driver_input();
    }
    // Cleaned here, whichever way the input came, so that no NaN reaches the forces and the
    // steering angle, which carries over between steps.
    in.throttle = clean(in.throttle, -1.0f, 1.0f);
    in.steer = clean(in.steer, -1.0f, 1.0f);
    in.brake = clean(in.brake, 0.0f, 1.0f);
    return in;
}

RigidBody* BusVehicle::own_body() {
    if (!body_) body_ = object().get<RigidBody>();
    return body_.get();
}

void BusVehicle::before_step(PhysicsWorld& world, float dt) {
    RigidBody* body = own_body();
    btRigidBody* chassis = body ? world.bullet_body(*body) : nullptr;
    // No Bullet body for now: the old vehicle would point at a chassis that is no longer ours.
    if (!chassis) {
        drop();
        return;
    }
    // A different Bullet body or a moved centre of mass makes the wheel connection points wrong,
    // so the vehicle is rebuilt at once by the next line.
    if (vehicle_ && (chassis_ != chassis || built_com_ != center_of(*body))) drop();
    if (!vehicle_ && !build(world, *body, *chassis)) return;
    // Read before the kinematic check, so input_ stays current even while the bus is not being
    // driven.
    input_ = read_input();
    // A kinematic chassis has no mass for the wheels to push against.
    if (body->kinematic) return;
    // Bullet puts resting bodies to sleep, and a sleeping chassis would not respond to the wheels.
    // The force variant sets the state whatever it was before.
    if (chassis->getActivationState() != DISABLE_DEACTIVATION) chassis->forceActivationState(DISABLE_DEACTIVATION);
    drive(dt);
    // Before the step rather than as one of Bullet's actions after it: the
    // suspension then carries the weight within the step, and a bus at rest
    // reads zero velocity instead of the impulse that cancels the next step's gravity.
    vehicle_->updateVehicle(dt);
}

// Works out one brake and one drive force for the whole bus, shares them among the wheels, then
// moves the steering towards its target. Needs a built vehicle.
void BusVehicle::drive(float dt) {
    // Scene values are used only when they make sense; the defaults stand in otherwise.
    const float engine = not_negative(engine_force, 27500.0f);
    const float reverse = not_negative(reverse_force, 14000.0f);
    const float brakes = not_negative(brake_force, 70000.0f);
    const float handbrake = not_negative(handbrake_force, 45000.0f);
    const float rolling = not_negative(rolling_resistance, 1800.0f);
    // From km/h to m/s: 60 becomes about 16.7.
    const float top = not_negative(top_speed_kmh, 60.0f) / 3.6f;
    const float reverse_top = not_negative(reverse_top_speed_kmh, 15.0f) / 3.6f;

    const float v = speed_ms();
    float brake = input_.brake;
    float drive_force = 0.0f;
    if (input_.throttle > 0.0f) {
        // Throttle against the motion brakes first: rolling back at 3 m/s with throttle 0.4 brakes
        // with at least 0.4, and the engine pulls only once the speed is within kCreepSpeed.
        if (v < -kCreepSpeed)
            brake = std::max(brake, input_.throttle);
        else
            drive_force = input_.throttle * engine * taper(v, top);
    } else if (input_.throttle < 0.0f) {
        // The mirror case. The negative throttle makes drive_force negative, and -v gives taper()
        // a positive speed when reversing.
        if (v > kCreepSpeed)
            brake = std::max(brake, -input_.throttle);
        else
            drive_force = input_.throttle * reverse * taper(-v, reverse_top);
    }
    // Any braking cuts the engine, so the two do not work against each other.
    if (brake > 0.0f) drive_force = 0.0f;
    const int n = vehicle_->getNumWheels();
    int driven = 0;
    // Driven wheels are the ones that do not steer; they share the engine force, so 27500 N over
    // four gives 6875 N each.
    for (int i = 0; i < n; ++i) driven += steered_[i] ? 0 : 1;
    // With nothing asked of it a stopped bus holds still instead of creeping.
    const bool hold = input_.throttle == 0.0f && brake == 0.0f && std::abs(v) < kCreepSpeed;
    for (int i = 0; i < n; ++i) {
        const bool drives = !steered_[i];
        // Rolling resistance is applied as a light brake on all wheels, and the hold takes its
        // place at rest. With 70000 N of brakes and six wheels, holding gives 0.3 * 70000 / 6 =
        // 3500 N per wheel.
        float wheel_brake = (brake * brakes + (hold ? 0.3f * brakes : rolling)) / n;
        // The handbrake grips only the driven wheels and also cuts their drive: 45000 N over four
        // adds 11250 N each. The max keeps the divisor from being zero when all wheels steer.
        if (input_.handbrake && drives) wheel_brake += handbrake / std::max(1, driven);
        const float wheel_drive = drives && !input_.handbrake ? drive_force / std::max(1, driven) : 0.0f;
        // Bullet ignores the brake of a wheel that has an engine force.
        vehicle_->applyEngineForce(wheel_drive, i);
        // Bullet takes the brake as an impulse limit per step but the engine force as a force, so
        // only the brake is multiplied by dt: 3500 N over 0.02 s is 70.
        vehicle_->setBrake(wheel_drive != 0.0f ? 0.0f : wheel_brake * dt, i);
    }

    const float slow_lock = clean(max_steer_degrees, 0.0f, 60.0f);
    const float fast_lock = clean(max_steer_degrees_at_top_speed, 0.0f, 60.0f);
    const float fraction = top > 0.0f ? std::clamp(std::abs(v) / top, 0.0f, 1.0f) : 0.0f;
    // The lock slides from one limit to the other with speed: with limits of 40 and 10 degrees,
    // full steer at half the top speed aims for 25.
    const float target = input_.steer * (slow_lock + (fast_lock - slow_lock) * fraction);
    const float rate = positive(steer_speed_degrees, 70.0f) * dt;
    // steer_ is in degrees and moves by at most one step's share: 70 degrees per second over 0.02
    // s is 1.4.
    steer_ += std::clamp(target - steer_, -rate, rate);
    for (int i = 0; i < n; ++i) vehicle_->setSteeringValue(steered_[i] ? glm::radians(steer_) : 0.0f, i);
}

// Velocity along the chassis's forward axis, so it is negative in reverse and ignores sideways
// sliding. Zero without a vehicle.
float BusVehicle::speed_ms() const {
    if (!chassis_) return 0.0f;
    return chassis_->getLinearVelocity().dot(chassis_->getWorldTransform().getBasis().getColumn(2));
}

std::size_t BusVehicle::wheel_count() const {
    return vehicle_ ? static_cast<std::size_t>(vehicle_->getNumWheels()) : 0;
}

bool BusVehicle::wheel_on_ground(std::size_t i) const {
    // With no vehicle the count is 0, so the index test also guards the pointer.
    return i < wheel_count() && vehicle_->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact;
}

Vec3 BusVehicle::wheel_position(std::size_t i) const {
    if (i >= wheel_count()) return Vec3(0.0f);
    // Recomputes the pose from the chassis as it stands; false asks for the physics transform, not
    // the interpolated one.
    vehicle_->updateWheelTransform(static_cast<int>(i), false);
    return from_bt(vehicle_->getWheelInfo(static_cast<int>(i)).m_worldTransform.getOrigin());
}

Quat BusVehicle::wheel_rotation(std::size_t i) const {
    // No such wheel, or no vehicle yet, reads as unrotated.
    if (i >= wheel_count()) return identity_rotation();
    vehicle_->updateWheelTransform(static_cast<int>(i), false);
    return from_bt(vehicle_->getWheelInfo(static_cast<int>(i)).m_worldTransform.getRotation());
}

void BusVehicle::describe(Describer<BusVehicle>& d) {
    d.field("wheel_positions", &BusVehicle::wheel_positions);
    d.field("wheel_radius", &BusVehicle::wheel_radius);
    d.field("suspension_rest_length", &BusVehicle::suspension_rest_length);
    d.field("suspension_travel", &BusVehicle::suspension_travel);
    d.field("suspension_stiffness", &BusVehicle::suspension_stiffness);
    d.field("suspension_compression", &BusVehicle::suspension_compression);
    d.field("suspension_relaxation", &BusVehicle::suspension_relaxation);
    d.field("max_suspension_force", &BusVehicle::max_suspension_force);
    d.field("friction_slip", &BusVehicle::friction_slip);
    d.field("roll_influence", &BusVehicle::roll_influence);
    d.field("center_of_mass_height", &BusVehicle::center_of_mass_height);
    d.field("engine_force", &BusVehicle::engine_force);
    d.field("reverse_force", &BusVehicle::reverse_force);
    d.field("brake_force", &BusVehicle::brake_force);
    d.field("handbrake_force", &BusVehicle::handbrake_force);
    d.field("rolling_resistance", &BusVehicle::rolling_resistance);
    d.field("top_speed_kmh", &BusVehicle::top_speed_kmh);
    d.field("reverse_top_speed_kmh", &BusVehicle::reverse_top_speed_kmh);
    d.field("max_steer_degrees", &BusVehicle::max_steer_degrees);
    d.field("max_steer_degrees_at_top_speed", &BusVehicle::max_steer_degrees_at_top_speed);
    d.field("steer_speed_degrees", &BusVehicle::steer_speed_degrees);
    d.field("input_source", &BusVehicle::input_source);
}

}  // namespace engine
