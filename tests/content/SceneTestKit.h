/*
 * Gives scene-loading tests something to load and a way to see what the load did.
 * register_test_types() ties the component types to the names used in scene text, and each type's
 * describe() lists the fields and methods offered under a name. Receiver methods write to
 * call_log() and HookCounter counts in static members; both outlive a test, so
 * SceneFileTest::SetUp() resets them. A test writes any templates it needs, calls load(), then
 * inspects the result through object() and component(), or reads error after a failure.
 */
#pragma once
// Small component types and a fixture for the scene-file tests: a runtime
// with an in-memory store, a scene that is not live, and a temporary
// content folder for templates and build lists.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "tests/common/TempDir.h"

namespace content_test {

using namespace engine;

// Every method call of the receivers, in order: "Receiver.TakeInt 3".
inline std::vector<std::string>& call_log() {
    // A static inside an inline function is one object for the whole program, so every source file
    // that includes this header shares the same log.
    static std::vector<std::string> log;
    return log;
}

// There is one method per kind of argument and one without any. Each logs the value it received,
// so a test can check both which method ran and how its argument was converted.
class Receiver : public Component {
public:
    std::int32_t id = 0;
    void Ping() { call_log().push_back("Receiver.Ping"); }
    void TakeInt(std::int32_t v) { call_log().push_back("Receiver.TakeInt " + std::to_string(v)); }
    // Value's own text form is used because std::to_string would print 0.5 as 0.500000.
    void TakeFloat(float v) { call_log().push_back("Receiver.TakeFloat " + Value(v).describe()); }
    void TakeString(std::string v) { call_log().push_back("Receiver.TakeString " + v); }
    void TakeBool(bool v) { call_log().push_back(std::string("Receiver.TakeBool ") + (v ? "true" : "false")); }

    static void describe(Describer<Receiver>& d) {
        d.field("id", &Receiver::id);
        d.method("Ping", &Receiver::Ping);
        d.method("TakeInt", &Receiver::TakeInt);
        d.method("TakeFloat", &Receiver::TakeFloat);
        d.method("TakeString", &Receiver::TakeString);
        d.method("TakeBool", &Receiver::TakeBool);
    }
};

// A Receiver too, so a reference without "#Type" may pick it.
class SpecialReceiver : public Receiver {
public:
    // This hides Receiver::Ping and does not override it, since that one is not virtual. The
    // logged prefix therefore tells which type the call was bound to.
    void Ping() { call_log().push_back("SpecialReceiver.Ping"); }
    void TakeInt(std::int32_t v) { call_log().push_back("SpecialReceiver.TakeInt " + std::to_string(v)); }
    static void describe(Describer<SpecialReceiver>& d) {
        d.method("Ping", &SpecialReceiver::Ping);
        d.method("TakeInt", &SpecialReceiver::TakeInt);
    }
};

// Not a Receiver, but with a method of the same name.
class OtherReceiver : public Component {
public:
    void Ping() { call_log().push_back("OtherReceiver.Ping"); }
    static void describe(Describer<OtherReceiver>& d) { d.method("Ping", &OtherReceiver::Ping); }
};

// Holds a field of each kind the scene tests need: plain values, references, lists of them, and an
// event. A new field also needs its line in describe() to get a name.
class Probe : public Component {
public:
    bool flag = false;
    // The defaults 7, 0.5 and "default" are not zero or empty, so a field left out of a scene can
    // be told from one that was cleared.
    std::int32_t count = 7;
    float speed = 0.5f;
    std::string label = "default";
    Vec3 offset{0.0f};
    ObjectRef target;
    CompRef<Receiver> receiver;
    TemplateRef prefab;
    std::vector<std::int32_t> numbers;
    std::vector<float> weights;
    std::vector<std::string> words;
    std::vector<Vec3> points;
    std::vector<ObjectRef> waypoints;
    std::vector<CompRef<Receiver>> receivers;
    std::vector<TemplateRef> prefabs;
    Event on_use;

    static void describe(Describer<Probe>& d) {
        d.field("flag", &Probe::flag);
        d.field("count", &Probe::count);
        d.field("speed", &Probe::speed);
        d.field("label", &Probe::label);
        d.field("offset", &Probe::offset);
        d.field("target", &Probe::target);
        d.field("receiver", &Probe::receiver);
        d.field("prefab", &Probe::prefab);
        d.field("numbers", &Probe::numbers);
        d.field("weights", &Probe::weights);
        d.field("words", &Probe::words);
        d.field("points", &Probe::points);
        d.field("waypoints", &Probe::waypoints);
        d.field("receivers", &Probe::receivers);
        d.field("prefabs", &Probe::prefabs);
        d.field("on_use", &Probe::on_use);
    }
};

// Counts its hooks, to show which loads and spawns run none.
class HookCounter : public Component {
public:
    // The counts are static so that they cover all instances and can still be read after the
    // components are destroyed.
    static inline int created = 0;
    static inline int started = 0;
    static inline int destroyed = 0;
    std::int32_t value = 0;
    void on_created() override { ++created; }
    void on_start() override { ++started; }
    void on_destroy() override { ++destroyed; }
    static void reset() { created = started = destroyed = 0; }
    static void describe(Describer<HookCounter>& d) { d.field("value", &HookCounter::value); }
};

// Scene text must use these registered names, such as "TestProbe", and not the C++ class names.
inline void register_test_types(Registry& r) {
    r.add<Receiver>("TestReceiver");
    r.add<SpecialReceiver>("TestSpecialReceiver");
    r.add<OtherReceiver>("TestOtherReceiver");
    r.add<Probe>("TestProbe");
    r.add<HookCounter>("TestHookCounter");
}

class TempDir : public testkit::TempDir {
public:
    TempDir() : testkit::TempDir("content") {}
};

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is looked up from the runtime, and every test has its own runtime, so the
        // types are registered again for each test.
        register_test_types(Registry::of(runtime));
        call_log().clear();
        HookCounter::reset();
    }

    // The name is given without its extension. The folder must stay the same as the one load()
    // passes on, or templates would not be found.
    void write_template(const std::string& name, const std::string& text) {
        dir.write("templates/" + name + ".json", text);
    }
    // Loads into `scene`; the error is kept in `error`.
    bool load(const std::string& text) {
        // Clearing first keeps the message of an earlier failed load from being taken for this
        // one's.
        error.clear();
        return load_scene_text(*scene, text, "test.json", dir.str() + "/templates", error);
    }
    Object& object(const std::string& path) {
        // Throwing makes googletest report a failed test with the path, where a null reference
        // would crash. ASSERT macros cannot be used here because they need a function that returns
        // void.
        Object* o = scene->find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }

    // The order of these members matters: runtime keeps using the store and scene is given the
    // runtime's address, and destruction runs in reverse, so each goes before what it was built
    // on.
    std::unique_ptr<Store> store = Store::in_memory();
    Runtime runtime{*store};
    TempDir dir;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(&runtime, "Test", 0);
    std::string error;
};

}  // namespace content_test
