/*
 * Runs scenes built by plain functions and writes down, in order, which hooks the runtime calls on
 * a Recorder. scenes() hands the runtime a build list whose callback runs the matching builder,
 * and start() does this for a single scene and loads it. Builders add recorders, frames() drives
 * them, and take_journal() returns what was noted since it was last emptied. The journal is shared
 * by the whole process, so SetUp and TearDown clear it to keep tests apart.
 */
#pragma once
// A runtime with one in-code scene and a component that records every hook.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace coretest {

// Lines have the form label:hook, such as "r:start", in the order the hooks ran.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public engine::Component {
public:
    std::string label = "r";
    std::function<void(Recorder&)> at_start;
    std::function<void(Recorder&)> at_frame;

    void on_created() override { note("created"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override {
        note("start");
        // The hook is noted before the callback runs, so lines the callback causes come after it.
        // Calling an empty std::function would throw, hence the check.
        if (at_start) at_start(*this);
    }
    void on_frame() override {
        note("frame");
        if (at_frame) at_frame(*this);
    }
    void on_after_frame() override { note("after"); }
    void on_destroy() override { note("destroy"); }
    void Ping() { note("Ping"); }
    // The number goes into the line, so Take(5) on a default recorder writes "r:Take5".
    void Take(std::int32_t n) { note("Take" + std::to_string(n)); }

    void note(const std::string& what) { journal().push_back(label + ":" + what); }
    static void describe(engine::Describer<Recorder>& d) {
        d.field("label", &Recorder::label);
        d.method("Ping", &Recorder::Ping);
        d.method("Take", &Recorder::Take);
    }
};

// No per-frame work: must not be walked by the frame.
class Quiet : public engine::Component {};

using Builder = std::function<void(engine::Scene&)>;

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        registry.add<Recorder>("TestRecorder");
    }
    void TearDown() override {
        // The runtime ends before the journal is cleared, so lines noted while it shuts down do
        // not reach the next test.
        runtime.reset();
        journal().clear();
    }

    // Scenes 0..n-1 built by the given builders, named "S0", "S1", ...
    void scenes(std::vector<Builder> builders) {
        // Kept in a member because the callback below runs later, at each load, and reaches the
        // builders through `this`.
        builders_ = std::move(builders);
        std::vector<engine::SceneEntry> entries;
        for (std::size_t i = 0; i < builders_.size(); ++i) entries.push_back({"S" + std::to_string(i), ""});
        runtime->set_build_list(entries, [this](engine::Scene& scene, const engine::SceneEntry& entry, std::string&) {
            // The build index picks the builder, so entries and builders must stay in the same
            // order.
            builders_[static_cast<std::size_t>(scene.build_index())](scene);
            (void)entry;
            return true;
        });
    }
    void start(Builder builder) {
        scenes({std::move(builder)});
        // A failed load leaves only this function. The test itself carries on.
        ASSERT_TRUE(runtime->load_now(0));
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    static Recorder* recorder(engine::Object* o, const std::string& label) {
        // The label is set after add() returns, so anything noted during add() still carries the
        // default "r".
        auto* r = o->add<Recorder>();
        r->label = label;
        return r;
    }
    std::vector<std::string> take_journal() {
        auto lines = journal();
        journal().clear();
        return lines;
    }

    // Declared before the runtime, which is built on a reference to it, so that the store is
    // destroyed after it.
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;

private:
    std::vector<Builder> builders_;
};

}  // namespace coretest
