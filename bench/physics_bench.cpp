// Cost of one frame with physics: many kinematic cars moved by code every
// frame (traffic), a ground, a town of static blocks, bus stop triggers and
// a few dynamic bodies, for several broadphase settings. Run with
//   build/bench/busgame_bench --benchmark_filter=Traffic
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "engine/vehicle/VehicleComponents.h"

namespace {

using engine::Vec3;

// Drives its car along +z at 10 m/s, back to the start of its lane at the end.
class LaneDriver : public engine::Component {
public:
    float speed = 10.0f;
    void on_frame() override {
        Vec3 p = object().position();
        p.z += speed * runtime().dt();
        // Taking off the lane's 400 m instead of setting -200 keeps the overshoot, so the spacing
        // between cars holds: 200.1 becomes -199.9.
        if (p.z > 200.0f) p.z -= 400.0f;
        object().set_position(p);
    }
};

// One broadphase setting to compare; name goes into the benchmark's label.
struct Config {
    const char* name;
    engine::BroadphaseKind kind;
    float prediction;
};

// BM_Traffic picks rows by index, so a new row in the middle would shift the runs listed below:
// index 3, used for the standing runs, is dbvt_predict_2. A row added at the end needs its index
// in ArgsProduct too.
const Config kConfigs[] = {
    {"dbvt_predict_0", engine::BroadphaseKind::dbvt, 0.0f},
    {"dbvt_predict_0.5", engine::BroadphaseKind::dbvt, 0.5f},
    {"dbvt_predict_1", engine::BroadphaseKind::dbvt, 1.0f},
    {"dbvt_predict_2", engine::BroadphaseKind::dbvt, 2.0f},
    {"dbvt_predict_4", engine::BroadphaseKind::dbvt, 4.0f},
    {"dbvt_deferred_predict_2", engine::BroadphaseKind::dbvt_deferred, 2.0f},
    {"axis_sweep", engine::BroadphaseKind::axis_sweep, 0.0f},
};

// Members are destroyed in reverse order, so the physics world goes before the runtime it was made
// with, and the runtime before its store. Keep them in this order.
struct Town {
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>(*store);
    std::unique_ptr<engine::PhysicsWorld> world;

    Town(int cars, const Config& config, bool moving) {
        engine::register_physics_components(engine::Registry::of(*runtime));
        engine::register_vehicle_components(engine::Registry::of(*runtime));
        engine::PhysicsSettings settings;
        settings.broadphase = config.kind;
        settings.dbvt_prediction = config.prediction;
        world = std::make_unique<engine::PhysicsWorld>(*runtime, settings);
        runtime->set_build_list({{"Town", ""}}, [=](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            engine::Object* ground = s.create_object("Ground");
            ground->set_position({0, -0.5f, 0});
            ground->add<engine::BoxCollider>()->size = {1000, 1, 1000};
            // Blocks between the lanes, and a stop on every tenth lane.
            for (int i = 0; i < 200; ++i) {
                engine::Object* block = s.create_object("Block" + std::to_string(i));
                block->set_position({-300.0f + 30.0f * (i % 20), 5, -250.0f + 50.0f * (i / 20)});
                block->add<engine::BoxCollider>()->size = {20, 10, 20};
            }
            const int lanes = 50;
            for (int i = 0; i < lanes; i += 10) {
                engine::Object* stop = s.create_object("Stop" + std::to_string(i));
                // Halfway between two lanes, which are 6 m apart: for i = 10 the stop is at x -87,
                // with lanes at -90 and -84.
                stop->set_position({-150.0f + 6.0f * i + 3.0f, 1.5f, 0});
                auto* zone = stop->add<engine::BoxCollider>();
                zone->size = {3, 3, 12};
                zone->is_trigger = true;
            }
            for (int i = 0; i < cars; ++i) {
                engine::Object* car = s.create_object("Car" + std::to_string(i));
                // i % lanes is the lane and i / lanes the row in it. With 200 cars the divisor is
                // 5, so rows lie 80 m apart from -200 to 40. The + 1 also avoids dividing by zero
                // below 50 cars.
                car->set_position(
                    {-150.0f + 6.0f * (i % lanes), 0.8f, -200.0f + 400.0f * (i / lanes) / (cars / lanes + 1)});
                car->add<engine::BoxCollider>()->size = {2, 1.5f, 4};
                car->add<engine::RigidBody>()->kinematic = true;
                if (moving) car->add<LaneDriver>();
            }
            for (int i = 0; i < 5; ++i) {
                engine::Object* crate = s.create_object("Crate" + std::to_string(i));
                crate->set_position({200.0f + 3.0f * i, 0.5f, 0});
                crate->add<engine::BoxCollider>()->size = {1, 1, 1};
                crate->add<engine::RigidBody>()->mass = 50.0f;
            }
            return true;
        });
        runtime->load_now(0);
        // Ten frames run untimed, so first-frame work stays out of the measurement.
        for (int i = 0; i < 10; ++i) runtime->run_frame(1.0 / 60.0);
    }
};

// range(0) is the number of cars, range(1) the row of kConfigs and range(2) whether the cars move.
// The town is built before the timed loop, so its cost is not counted.
void BM_Traffic(benchmark::State& state) {
    const Config& config = kConfigs[state.range(1)];
    Town town(static_cast<int>(state.range(0)), config, state.range(2) != 0);
    for (auto _ : state) town.runtime->run_frame(1.0 / 60.0);
    state.SetLabel(std::string(config.name) + (state.range(2) ? " moving" : " standing"));
}
// Fourteen moving runs, each setting with 200 and with 1000 cars, then two standing ones that show
// the cost without movement.
BENCHMARK(BM_Traffic)
    ->ArgsProduct({{200, 1000}, {0, 1, 2, 3, 4, 5, 6}, {1}})
    ->Args({200, 3, 0})
    ->Args({1000, 3, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
