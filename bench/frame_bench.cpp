// Cost of one frame of the runtime with many objects carrying simple components.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace {

class Spinner : public engine::Component {
public:
    void on_frame() override {
        angle += 90.0f * runtime().dt();
        object().set_local_rotation(engine::rotation_from_yaw(angle));
    }
    float angle = 0.0f;
};

// A component with no per-frame work, like most scenery.
class Marker : public engine::Component {};

// One of a kind, found by its own type or by its base.
class BeaconBase : public engine::Component {};
class Beacon : public BeaconBase {};

struct World {
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>(*store);

    // count objects in groups of ten under parents; every object has a
    // Marker, every other one a Spinner.
    explicit World(int count) {
        runtime->set_build_list({{"Bench", ""}}, [count](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            engine::Object* group = nullptr;
            for (int i = 0; i < count; ++i) {
                if (i % 10 == 0) group = s.create_object("Group" + std::to_string(i / 10));
                engine::Object* o = s.create_object("Thing" + std::to_string(i), group);
                o->add<Marker>();
                if (i % 2 == 0) o->add<Spinner>();
            }
            return true;
        });
        runtime->load_now(0);
        runtime->run_frame(1.0 / 60.0);
    }
};

void BM_Frame(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (auto _ : state) world.runtime->run_frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    world.runtime->find_object("Group999/Thing9999")->set_tag("Player");
    for (auto _ : state) benchmark::DoNotOptimize(world.runtime->find_with_tag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Ten tagged objects spread through the scene, returned in scene order.
void BM_FindAllWithTag(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    for (int g = 0; g < 1000; g += 100)
        world.runtime->find_object("Group" + std::to_string(g) + "/Thing" + std::to_string(g * 10 + 5))
            ->set_tag("Stop");
    for (auto _ : state) benchmark::DoNotOptimize(world.runtime->find_all_with_tag("Stop"));
}
BENCHMARK(BM_FindAllWithTag)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The one component of its type, on the last object in scene order.
void BM_FindComponent(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    world.runtime->find_object("Group999/Thing9999")->add<Beacon>();
    for (auto _ : state) benchmark::DoNotOptimize(world.runtime->find_component<Beacon>());
}
BENCHMARK(BM_FindComponent)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FindComponentByBase(benchmark::State& state) {
    World world(static_cast<int>(state.range(0)));
    world.runtime->find_object("Group999/Thing9999")->add<Beacon>();
    for (auto _ : state) benchmark::DoNotOptimize(world.runtime->find_component<BeaconBase>());
}
BENCHMARK(BM_FindComponentByBase)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
