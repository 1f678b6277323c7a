#pragma once
// A fixture with the shipped build list in a fresh runtime: every component
// type registered, a physics world, nothing loaded yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"

namespace testkit {

class ShippedGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        app::register_all_components(engine::Registry::of(*runtime));
        physics = std::make_unique<engine::PhysicsWorld>(*runtime);
        std::string error;
        ASSERT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime->set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
    }
    void TearDown() override {
        physics.reset();
        runtime.reset();
    }
    // The build index of a scene of the list, -1 when it has none of that name.
    int scene_index(const std::string& name = "PickAndDropGamePlay") const {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->run_frame(1.0 / 60.0);
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::vector<engine::SceneEntry> entries;
};

}  // namespace testkit
