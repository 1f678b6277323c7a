// What the town's traffic costs a headless frame: N cars, each a kinematic
// body driven round its block by a path mover, with the controller that
// halts it in front of the bus, turning wheels and the crash handler, and
// the bus standing among them so the nearest cars cast their rays; against
// the bare Bullet step of the same bodies (the same boxes, moved to the same
// places every step, with no engine around them), measured in the same run.
// The town's cars without their game components show what the engine's
// path movers and physics bookkeeping cost on their own.
// Run with
//   build/bench/busgame_bench --benchmark_filter='TownTraffic|BareTraffic'
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/path/PathMover.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "game/scenery/TrafictyreRotate.h"
#include "game/traffic/TrafficCarCrash.h"
#include "game/traffic/wayrocontroller.h"

namespace {

using engine::Vec3;

constexpr int kBlocksPerRow = 32;
constexpr float kBlock = 40.0f;  // a car's square lane is this wide, blocks this far apart
constexpr float kSpeed = 8.0f;
constexpr double kFrame = 1.0 / 60.0;
const Vec3 kCarSize{2.0f, 1.5f, 4.0f};

// The corner of car i's block, and where on its lane it starts.
Vec3 block_of(int i) {
    return {kBlock * static_cast<float>(i % kBlocksPerRow), 0.0f, kBlock * static_cast<float>(i / kBlocksPerRow)};
}
float start_of(int i) { return static_cast<float>((i * 37) % 160); }

// The point `along` units round the square lane of a block (side kBlock/2 ... as the mover's loop).
Vec3 on_lane(const Vec3& corner, float along) {
    const float side = kBlock * 0.5f;
    const float d = std::fmod(along, 4.0f * side);
    if (d < side) return corner + Vec3(d, 0.8f, 0.0f);
    if (d < 2.0f * side) return corner + Vec3(side, 0.8f, d - side);
    if (d < 3.0f * side) return corner + Vec3(3.0f * side - d, 0.8f, side);
    return corner + Vec3(0.0f, 0.8f, 4.0f * side - d);
}

std::vector<Vec3> lane_points(const Vec3& corner) {
    const float side = kBlock * 0.5f;
    return {corner + Vec3(0, 0.8f, 0), corner + Vec3(side, 0.8f, 0), corner + Vec3(side, 0.8f, side),
            corner + Vec3(0, 0.8f, side)};
}

engine::Object* traffic_car(engine::Scene& s, int i, bool town_components) {
    engine::Object* car = s.create_object("Car" + std::to_string(i));
    car->add<engine::BoxCollider>()->size = kCarSize;
    car->add<engine::RigidBody>()->kinematic = true;
    auto* mover = car->add<engine::PathMover>();
    mover->points = lane_points(block_of(i));
    mover->speed = kSpeed;
    if (!town_components) return car;
    car->add<game::wayrocontroller>();
    car->add<game::TrafficCarCrash>();
    auto* tyres = car->add<game::TrafictyreRotate>();
    engine::ObjectRef* wheels[] = {&tyres->Wfl2, &tyres->Wfr2, &tyres->Wrr2, &tyres->Wrl2};
    for (int w = 0; w < 4; ++w) *wheels[w] = s.create_object("Wheel" + std::to_string(w), car)->ref();
    return car;
}

struct TownTraffic {
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>(*store);
    std::unique_ptr<engine::PhysicsWorld> world;

    TownTraffic(int cars, bool town_components) {
        app::register_all_components(engine::Registry::of(*runtime));
        world = std::make_unique<engine::PhysicsWorld>(*runtime);
        runtime->set_build_list({{"Traffic", ""}}, [=](engine::Scene& s, const engine::SceneEntry&, std::string&) {
            engine::Object* ground = s.create_object("Ground");
            ground->set_position({600, -0.5f, 600});
            ground->add<engine::BoxCollider>()->size = {3000, 1, 3000};
            engine::Object* bus = s.create_object("Bus");
            bus->set_tag("Player");
            bus->set_position({50, 1.5f, 10});
            bus->add<engine::BoxCollider>()->size = {3, 3, 12};
            for (int i = 0; i < cars; ++i) traffic_car(s, i, town_components);
            return true;
        });
        runtime->load_now(0);
        for (int i = 0; i < 10; ++i) runtime->run_frame(kFrame);
    }
};

// Bullet alone: a ground, the bus and the cars as kinematic boxes, moved
// round their lanes before every step, in a world set up as the engine's is.
struct BareTraffic {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape ground_shape{btVector3(1500, 0.5f, 1500)};
    btBoxShape bus_shape{btVector3(1.5f, 1.5f, 6)};
    btBoxShape car_shape{btVector3(kCarSize.x / 2, kCarSize.y / 2, kCarSize.z / 2)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> cars;
    float travelled = 0.0f;

    btRigidBody* add(btCollisionShape& shape, const btVector3& at, bool kinematic) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &shape);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(body);
        return body;
    }

    explicit BareTraffic(int n) {
        // The broadphase as the engine's world sets it up, so both measure the same Bullet.
        broadphase.m_prediction = engine::PhysicsSettings{}.dbvt_prediction;
        world.setGravity(btVector3(0, -9.81f, 0));
        add(ground_shape, btVector3(600, -0.5f, 600), false);
        add(bus_shape, btVector3(50, 1.5f, 10), false);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = on_lane(block_of(i), start_of(i));
            cars.push_back(add(car_shape, btVector3(p.x, p.y, p.z), true));
        }
    }

    void step() {
        travelled += kSpeed * static_cast<float>(kFrame);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const int k = static_cast<int>(i);
            const Vec3 p = on_lane(block_of(k), start_of(k) + travelled);
            btTransform t = cars[i]->getWorldTransform();
            t.setOrigin(btVector3(p.x, p.y, p.z));
            cars[i]->setWorldTransform(t);
        }
        world.stepSimulation(static_cast<btScalar>(kFrame), 0);
    }
    ~BareTraffic() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
};

void BM_TownTraffic(benchmark::State& state) {
    TownTraffic town(static_cast<int>(state.range(0)), state.range(1) != 0);
    state.SetLabel(state.range(1) ? "full traffic" : "path movers and bodies only");
    for (auto _ : state) town.runtime->run_frame(kFrame);
    state.counters["s_per_car_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TownTraffic)->ArgsProduct({{10, 100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_BareTrafficPhysics(benchmark::State& state) {
    BareTraffic bare(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) bare.step();
    for (auto _ : state) bare.step();
    state.counters["s_per_car_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareTrafficPhysics)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
