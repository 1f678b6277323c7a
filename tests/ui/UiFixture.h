/*
 * Builds scenes from functions instead of files. start keeps the builders, gives the runtime a
 * build list whose loader runs the builder at the scene's build index, and loads scene 0. Builders
 * lay out their objects with canvas, ui and place. Touches are fed to Input and tests run frames
 * before checking their effect, so the usual order is start, press, frames, then the expectations.
 */
#pragma once
// A runtime with the input system plugged in and one in-code scene, plus
// helpers to lay out UI objects and to touch the screen between frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputComponents.h"
#include "engine/input/InputSystem.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/ControlSettings.h"
#include "engine/vehicle/VehicleComponents.h"

namespace uitest {

using engine::Object;
using engine::Scene;
using engine::Vec2;

// Tests fill this by position, so the field order matters. The defaults give a centred 100x100
// box. Where the anchors differ, size is added to the span between them, so a negative size
// insets.
struct Place {
    Vec2 anchor_min{0.5f};
    Vec2 anchor_max{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
    Vec2 pivot{0.5f};
};

// Reuses an existing layout, so calling it again moves the object instead of adding a second
// component.
inline engine::RectLayout* place(Object* o, const Place& p) {
    auto* r = o->get<engine::RectLayout>();
    if (!r) r = o->add<engine::RectLayout>();
    r->anchor_min = p.anchor_min;
    r->anchor_max = p.anchor_max;
    r->anchored_position = p.position;
    r->size = p.size;
    r->pivot = p.pivot;
    return r;
}

inline Object* canvas(Scene& s, const std::string& name = "Canvas") {
    Object* o = s.create_object(name);
    o->add<engine::Canvas>();
    return o;
}

inline Object* ui(Scene& s, const std::string& name, Object* parent, const Place& p) {
    Object* o = s.create_object(name, parent);
    place(o, p);
    return o;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        // The runtime is built on a reference to the store, so the store is created first and must
        // outlive it.
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        engine::register_input_components(registry);
        engine::register_vehicle_components(registry);
        runtime->add_system(&input_system);
    }
    // The input system is declared after the runtime and would be destroyed first; resetting here
    // ends the runtime while the system it was given still exists.
    void TearDown() override { runtime.reset(); }

    using Builder = std::function<void(Scene&)>;
    // Scenes "S0", "S1", ... built by the builders; the first is loaded.
    void start(std::vector<Builder> builders) {
        // Kept in the fixture because the loader below also runs for scenes loaded later in the
        // test.
        builders_ = std::move(builders);
        std::vector<engine::SceneEntry> entries;
        for (std::size_t i = 0; i < builders_.size(); ++i) entries.push_back({"S" + std::to_string(i), ""});
        runtime->set_build_list(entries, [this](Scene& scene, const engine::SceneEntry&, std::string&) {
            builders_[static_cast<std::size_t>(scene.build_index())](scene);
            return true;
        });
        ASSERT_TRUE(runtime->load_now(0));
    }
    void start(Builder builder) { start(std::vector<Builder>{std::move(builder)}); }
    void frames(int n = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    Object* find(const std::string& path) const { return runtime->find_object(path); }

    engine::Input& input() { return engine::Input::of(*runtime); }
    void press(int id, Vec2 at) { input().feed_touch(id, engine::TouchPhase::began, at); }
    void move(int id, Vec2 at) { input().feed_touch(id, engine::TouchPhase::moved, at); }
    void lift(int id, Vec2 at) { input().feed_touch(id, engine::TouchPhase::ended, at); }
    // A press and release at one point, one frame apart.
    void tap(Vec2 at) {
        // Uses touch id 1, so a test should not tap while it holds a touch with that id.
        press(1, at);
        frames();
        lift(1, at);
        frames();
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::InputSystem input_system;

private:
    std::vector<Builder> builders_;
};

}  // namespace uitest
