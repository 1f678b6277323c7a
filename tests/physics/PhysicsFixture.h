/*
 * Builds a runtime over an in-memory store, attaches a physics world to it and loads one scene
 * that a test describes as a function. start() makes that function the loader of the only scene,
 * at index 0, and loads it; frames() then advances the runtime, and lookups by path reach the
 * resulting objects and their contact logs. The static helpers assemble boxes, triggers and bodies
 * while a scene is being built.
 */
#pragma once
// A runtime with a physics world and in-code scenes, stepped at 60 frames a
// second, and a component that records the contacts it is told about.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/Store.h"

namespace phystest {

using engine::Object;
using engine::Vec3;

// Writes "trigger:Other" or "collision:Other" for every contact it receives.
class ContactLog : public engine::Component {
public:
    std::vector<std::string> events;
    std::function<void(ContactLog&, Object&)> on_trigger;

    void on_trigger_enter(Object& other) override {
        // Recorded before the handler runs, so the name is kept even when the handler destroys or
        // hides the other object.
        events.push_back("trigger:" + other.name());
        if (on_trigger) on_trigger(*this, other);
    }
    void on_collision_enter(Object& other) override { events.push_back("collision:" + other.name()); }
};

using Builder = std::function<void(engine::Scene&)>;

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_physics_components(registry);
        world = std::make_unique<engine::PhysicsWorld>(*runtime);
    }
    void TearDown() override {
        world.reset();
        runtime.reset();
    }

    void start(Builder builder) {
        // Kept in a member because the loader below captures only this and runs again on each
        // later load of scene 0.
        builder_ = std::move(builder);
        runtime->set_build_list({{"Physics", ""}},
                                [this](engine::Scene& scene, const engine::SceneEntry&, std::string&) {
                                    builder_(scene);
                                    return true;
                                });
        // A failed load ends start() alone; the calling test goes on.
        ASSERT_TRUE(runtime->load_now(0));
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    Object* find(const std::string& path) const { return runtime->find_object(path); }
    template <class T>
    T* get(const std::string& path) const {
        Object* o = find(path);
        return o ? o->get<T>() : nullptr;
    }
    // The path must name an object that has a ContactLog, as the result of get() is used
    // unchecked.
    std::vector<std::string>& events(const std::string& path) const { return get<ContactLog>(path)->events; }

    // A static ground box whose top face is at y = 0.
    static Object* ground(engine::Scene& s, float half_extent = 100.0f) {
        Object* g = s.create_object("Ground");
        g->set_position({0.0f, -0.5f, 0.0f});
        // Sizes are full lengths: the default gives a slab of 200 by 1 by 200 m, spanning y from
        // -1 to 0.
        g->add<engine::BoxCollider>()->size = Vec3(2.0f * half_extent, 1.0f, 2.0f * half_extent);
        return g;
    }
    static Object* box(engine::Scene& s, const std::string& name, const Vec3& position, const Vec3& size,
                       Object* parent = nullptr) {
        Object* o = s.create_object(name, parent);
        // A world position, even with a parent: a child at z = -8 under a parent at -10 sits 2 m
        // ahead of it.
        o->set_position(position);
        o->add<engine::BoxCollider>()->size = size;
        return o;
    }
    static Object* trigger(engine::Scene& s, const std::string& name, const Vec3& position, const Vec3& size) {
        Object* o = box(s, name, position, size);
        o->get<engine::BoxCollider>()->is_trigger = true;
        o->add<ContactLog>();
        return o;
    }
    static engine::RigidBody* body(Object* o, bool kinematic = false) {
        auto* b = o->add<engine::RigidBody>();
        b->kinematic = kinematic;
        return b;
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    // Declared last: the world leaves the runtime's systems before the runtime goes.
    std::unique_ptr<engine::PhysicsWorld> world;

private:
    Builder builder_;
};

}  // namespace phystest
