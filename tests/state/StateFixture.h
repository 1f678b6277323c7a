/*
 * Gives each test a fresh runtime over an in-memory store, with components registered before any
 * scene is built. A test hands its builders to scenes(), loads a scene through `runtime` and steps
 * it with frames(). Loading calls back into the fixture, which picks the builder by the scene's
 * build index.
 */
#pragma once
// A runtime with the game's components registered and a build list of
// in-code scenes, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"

namespace statetest {

using Builder = std::function<void(engine::Scene&)>;

// Its place in the list given to scenes() is its build index; the name plays no part in finding
// the builder.
struct SceneDef {
    std::string name;
    Builder build;
};

// Notes when its object is shown or hidden.
class VisibilityProbe : public engine::Component {
public:
    std::vector<std::string> notes;
    void on_enable() override { notes.push_back("shown"); }
    void on_disable() override { notes.push_back("hidden"); }
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        game::register_components(registry);
    }
    // Ends the runtime while the store, the builders and a derived fixture's members still exist.
    // Left to the destructor, `defs_` would go before it.
    void TearDown() override { runtime.reset(); }

    // May be called again within a test; the new list replaces the old one whole.
    void scenes(std::vector<SceneDef> defs) {
        defs_ = std::move(defs);
        std::vector<engine::SceneEntry> entries;
        for (const auto& s : defs_) entries.push_back({s.name, ""});
        // The source captures `this` and looks into `defs_` at load time, so builders run on each
        // load, not here.
        runtime->set_build_list(entries, [this](engine::Scene& scene, const engine::SceneEntry&, std::string&) {
            defs_[static_cast<std::size_t>(scene.build_index())].build(scene);
            return true;
        });
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    // -1 stands for no scene loaded.
    int scene_index() const { return runtime->scene() ? runtime->scene()->build_index() : -1; }
    // Counts lines, not occurrences: a line holding `part` twice adds one.
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // An empty scene with one named object.
    static Builder plain(const std::string& object_name) {
        return [object_name](engine::Scene& scene) { scene.create_object(object_name); };
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;

private:
    std::vector<SceneDef> defs_;
};

}  // namespace statetest
