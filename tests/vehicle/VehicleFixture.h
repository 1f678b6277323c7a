/*
 * Builds a small driving scene and steps it at a fixed rate, so that tests can give the bus an
 * input and measure what it does. SetUp creates the store, runtime and physics world; a test then
 * calls start(), which loads the scene and lets the bus settle before any measurement. The driving
 * helpers work by setting the vehicle's input override and running frames, and that override stays
 * in force after they return. The accessors look the bus up afresh at each call, so they need a
 * loaded scene that still contains it.
 */
#pragma once
// A flat road with a bus stop trigger on it and a 12-tonne bus at the
// origin facing +z, in a runtime with a physics world at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/VehicleComponents.h"

namespace vehicletest {

using engine::DriverInput;
using engine::Object;
using engine::Vec3;

// A source whose answer is whatever a test last wrote to `input`, so it can be changed between
// frames.
class FixedInput : public engine::DriverInputSource {
public:
    DriverInput input;
    DriverInput driver_input() const override { return input; }
};

// Counts trigger entries.
class EntryCounter : public engine::Component {
public:
    int entries = 0;
    void on_trigger_enter(Object&) override { ++entries; }
};

inline DriverInput throttle(float t, float steer = 0.0f) {
    DriverInput in;
    in.throttle = t;
    in.steer = steer;
    return in;
}

inline DriverInput braking(float b) {
    DriverInput in;
    in.brake = b;
    return in;
}

using Builder = std::function<void(engine::Scene&)>;

class VehicleTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // The runtime is built on the store and the world on the runtime, so the order is fixed.
        // The component types are registered before start() builds a scene with them.
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_physics_components(registry);
        engine::register_vehicle_components(registry);
        world = std::make_unique<engine::PhysicsWorld>(*runtime);
    }
    void TearDown() override {
        // The world was built on the runtime and has to go first.
        world.reset();
        runtime.reset();
    }

    // The road, the stop at z = 30 and the bus; `extra` adds to the scene.
    void start(Builder extra = {}, Vec3 bus_at = Vec3(0.0f)) {
        // Kept in members because the scene builder captures `this` and runs when the scene is
        // loaded, not while the build list is being set.
        extra_ = std::move(extra);
        bus_at_ = bus_at;
        runtime->set_build_list({{"Road", ""}}, [this](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            Object* road = s.create_object("Road");
            // The box is 1 thick, so its centre at -0.5 puts the road surface at y = 0.
            road->set_position({0, -0.5f, 0});
            road->add<engine::BoxCollider>()->size = {3000, 1, 3000};
            Object* stop = s.create_object("Stop");
            // The zone spans z 23 to 37 and y 0 to 3, standing on the road.
            stop->set_position({0, 1.5f, 30});
            auto* zone = stop->add<engine::BoxCollider>();
            zone->size = {8, 3, 14};
            zone->is_trigger = true;
            stop->add<EntryCounter>();
            Object* bus = s.create_object("Bus");
            bus->set_tag("Player");
            bus->set_position(bus_at_);
            bus->add<engine::RigidBody>()->mass = 12000.0f;
            Object* shell = s.create_object("Body", bus);
            shell->set_tag("Player");
            // The shell reaches from 0.35 to 3.15 above the bus origin, leaving a gap to the road
            // for the wheels to bridge. It is a child, while the rigid body sits on the bus
            // itself.
            shell->set_local_position({0, 1.75f, 0});
            shell->add<engine::BoxCollider>()->size = {2.5f, 2.8f, 12.0f};
            bus->add<engine::BusVehicle>();
            // Runs last so that `extra` can find the finished bus by name.
            if (extra_) extra_(s);
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
        settle();
    }
    // Lets the suspension come to rest.
    void settle() { seconds(1.0); }
    void seconds(double s) {
        // Rounds rather than truncates, so a quotient a hair under a whole number loses no frame:
        // 0.1 s is 6 frames and kFrame is exactly one.
        for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) runtime->run_frame(kFrame);
    }
    void drive(const DriverInput& in, double s) {
        vehicle()->set_input_override(in);
        seconds(s);
    }
    // Seconds of full throttle until the bus reaches kmh, or a negative number.
    double time_to_reach(float kmh, double limit) {
        vehicle()->set_input_override(throttle(1.0f));
        for (int i = 1; i <= static_cast<int>(limit / kFrame); ++i) {
            runtime->run_frame(kFrame);
            // The earliest result is one frame, never zero, so callers can test for success with >
            // 0. Full throttle stays on afterwards.
            if (vehicle()->speed_kmh() >= kmh) return i * kFrame;
        }
        return -1.0;
    }
    // Holds kmh for `s` seconds with a simple speed controller, steering as given.
    void cruise(float kmh, float steer, double s, const std::function<void()>& each_frame = {}) {
        for (int i = 0, n = static_cast<int>(std::lround(s / kFrame)); i < n; ++i) {
            const float error = kmh - vehicle()->speed_kmh();
            DriverInput in;
            in.steer = steer;
            if (error > 0)
                in.throttle = std::clamp(error * 0.5f, 0.0f, 1.0f);
            else
                in.brake = std::clamp(-error * 0.1f, 0.0f, 1.0f);
            vehicle()->set_input_override(in);
            runtime->run_frame(kFrame);
            if (each_frame) each_frame();
        }
    }
    Object* bus() const { return runtime->find_object("Bus"); }
    engine::BusVehicle* vehicle() const { return bus()->get<engine::BusVehicle>(); }
    engine::RigidBody* body() const { return bus()->get<engine::RigidBody>(); }
    // Sideways tilt of the bus in degrees.
    float roll_degrees() const {
        // The bus's right vector has an upward part equal to the sine of the tilt. Rounding may
        // push it just past 1, where asin gives NaN, hence the clamp. The side of the tilt is
        // lost.
        return std::abs(glm::degrees(std::asin(std::clamp(glm::dot(bus()->right(), engine::kUp), -1.0f, 1.0f))));
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::PhysicsWorld> world;

private:
    Builder extra_;
    Vec3 bus_at_{0.0f};
};

}  // namespace vehicletest
