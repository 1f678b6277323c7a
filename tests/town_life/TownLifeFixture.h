#pragma once
// A runtime with a physics world and every component type, one in-code
// scene per test, and helpers for the town's small parts: a bus, a car on a
// straight path, lamps. Frames are 1/60 s unless a test says otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/path/PathMover.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"
#include "game/state/Tags.h"

namespace townlife {

using engine::Object;
using engine::Vec3;

inline constexpr double kFrame = 1.0 / 60.0;

using Builder = std::function<void(engine::Scene&)>;

class TownLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        app::register_all_components(engine::Registry::of(*runtime));
        world = std::make_unique<engine::PhysicsWorld>(*runtime);
    }
    void TearDown() override {
        world.reset();
        runtime.reset();
    }

    void start(Builder builder) {
        builder_ = std::move(builder);
        runtime->set_build_list({{"Town", ""}}, [this](engine::Scene& scene, const engine::SceneEntry&, std::string&) {
            builder_(scene);
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
    }
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    Object* find(const std::string& path) const { return runtime->find_object(path); }
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // The player's bus as a box 3 x 3 x 10 standing on the ground at its
    // origin; kinematic, so a test places it where it wants.
    static Object* bus(engine::Scene& s, const Vec3& at, const std::string& tag = game::tags::player) {
        Object* b = s.create_object("Bus");
        b->set_tag(tag);
        b->set_position(at);
        auto* box = b->add<engine::BoxCollider>();
        box->size = {3.0f, 3.0f, 10.0f};
        box->center = {0.0f, 1.5f, 0.0f};
        b->add<engine::RigidBody>()->kinematic = true;
        return b;
    }
    // A car 2 x 1.5 x 4 with a kinematic body, driving from `from` to `to` on a
    // path that runs once.
    static engine::PathMover* car(engine::Scene& s, const std::string& name, const Vec3& from, const Vec3& to,
                                  float speed = 5.0f) {
        Object* c = s.create_object(name);
        c->set_position(from);
        auto* box = c->add<engine::BoxCollider>();
        box->size = {2.0f, 1.5f, 4.0f};
        box->center = {0.0f, 0.75f, 0.0f};
        c->add<engine::RigidBody>()->kinematic = true;
        auto* mover = c->add<engine::PathMover>();
        mover->points = {from, to};
        mover->speed = speed;
        mover->loop = engine::PathLoop::once;
        return mover;
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    // Declared last: the world leaves the runtime's systems before the runtime goes.
    std::unique_ptr<engine::PhysicsWorld> world;

private:
    Builder builder_;
};

}  // namespace townlife
