/*
 * Gives app tests a session with scenes built in code and two components whose state shows what a
 * scenario did. SetUp creates the session, registers the components, installs a build list whose
 * loader fills each scene by name, and loads Menu. A test then passes scenario text to run and
 * checks the result, the captured output, or the live scene and store through the accessors.
 */
#pragma once
// A session on an in-code build list ("Menu", "Level", "Broken") with test
// components, and a helper that runs scenario text against it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/Session.h"
#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"

namespace apptest {

// Counts the frames and the pointer presses and releases that reach its component, so a test can
// tell whether input arrived there. The counts are reflected and can be read by name.
class Counter : public engine::Component {
public:
    std::int32_t frames = 0;
    std::int32_t downs = 0;
    std::int32_t ups = 0;

    void on_frame() override { ++frames; }
    void on_pointer_down(const engine::PointerEvent&) override { ++downs; }
    void on_pointer_up(const engine::PointerEvent&) override { ++ups; }
    static void describe(engine::Describer<Counter>& d) {
        d.field("frames", &Counter::frames);
        d.field("downs", &Counter::downs);
        d.field("ups", &Counter::ups);
    }
};

// A target for bound events and calls by name. Its methods take no argument, an integer, a float,
// a string or a bool, and most leave their effect in a reflected field: Add(3) on a fresh
// controller makes count 3. Say writes to the log instead, and NextScene changes the scene.
class Controller : public engine::Component {
public:
    std::int32_t count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string label = "start";
    engine::ObjectRef title;
    engine::CompRef<Counter> counter;
    std::vector<engine::ObjectRef> items;
    // Unsorted and without repeats, so a value shows which index was read: index 2 holds 4.
    std::vector<std::int32_t> numbers{3, 1, 4};
    std::vector<engine::CompRef<Counter>> counters;
    engine::Vec3 offset{0.0f};
    engine::Event changed;

    void Bump() { ++count; }
    void Add(std::int32_t n) { count += n; }
    void Scale(float f) { speed = f; }
    void Rename(std::string s) { label = std::move(s); }
    void Toggle(bool b) { flag = b; }
    void Say() { engine::Log::info("TEST: " + label); }
    // Build index 1 is Level in the list that SetUp installs.
    void NextScene() { runtime().load_scene(1); }
    static void describe(engine::Describer<Controller>& d) {
        d.field("count", &Controller::count);
        d.field("speed", &Controller::speed);
        d.field("flag", &Controller::flag);
        d.field("label", &Controller::label);
        d.field("title", &Controller::title);
        d.field("counter", &Controller::counter);
        d.field("items", &Controller::items);
        d.field("numbers", &Controller::numbers);
        d.field("counters", &Controller::counters);
        d.field("offset", &Controller::offset);
        d.field("changed", &Controller::changed);
        d.method("Bump", &Controller::Bump);
        d.method("Add", &Controller::Add);
        d.method("Scale", &Controller::Scale);
        d.method("Rename", &Controller::Rename);
        d.method("Toggle", &Controller::Toggle);
        d.method("Say", &Controller::Say);
        d.method("NextScene", &Controller::NextScene);
    }
};

// Lookups by type name need the names given here, not the C++ class names.
inline void register_test_types(engine::Registry& registry) {
    registry.add<Counter>("AppTestCounter");
    registry.add<Controller>("AppTestController");
}

// Scene 0, "Menu":
//   Canvas [tag UI]
//     Title        UIText "Hello"
//     PlayBtn      UIButton (click: Controller.Bump), AppTestCounter
//     LockedBtn    UIButton, not interactable
//     OffBtn       UIButton, disabled
//     Hidden       inactive; UIButton, UIText "secret"
//       Inner      UIText "inner", AppTestCounter [tag Inner]
//     Volume       UISlider 0..1 (changed: Controller.Scale)
//     Plain        AppTestCounter
//   Game [tag GameController]  AppTestController
//     Ticker [tag Ticker]      AppTestCounter
inline void build_menu(engine::Scene& s) {
    auto* canvas = s.create_object("Canvas");
    canvas->set_tag("UI");
    // The controller is made before the canvas gets its children, because PlayBtn and Volume bind
    // their events to it.
    auto* game = s.create_object("Game");
    game->set_tag("GameController");
    auto* controller = game->add<Controller>();
    auto* ticker = s.create_object("Ticker", game);
    ticker->set_tag("Ticker");
    auto* tick = ticker->add<Counter>();

    auto* title = s.create_object("Title", canvas);
    title->add<engine::Text>()->text = "Hello";
    auto* play = s.create_object("PlayBtn", canvas);
    play->add<engine::Button>()->on_click.add_binding({engine::CompRef<engine::Component>(controller), "Bump", {}});
    play->add<Counter>();
    s.create_object("LockedBtn", canvas)->add<engine::Button>()->interactable = false;
    s.create_object("OffBtn", canvas)->add<engine::Button>()->set_enabled(false);
    auto* hidden = s.create_object("Hidden", canvas);
    hidden->add<engine::Button>();
    hidden->add<engine::Text>()->text = "secret";
    auto* inner = s.create_object("Inner", hidden);
    inner->set_tag("Inner");
    inner->add<engine::Text>()->text = "inner";
    inner->add<Counter>();
    // Only the parent is switched off. Inner gets no such call of its own, which gives tests an
    // object that is hidden through its parent.
    hidden->set_active(false);
    auto* volume = s.create_object("Volume", canvas)->add<engine::Slider>();
    // Ties the slider to the controller's speed, since Scale stores the float it is given.
    volume->on_value_changed.add_binding({engine::CompRef<engine::Component>(controller), "Scale", {}});
    s.create_object("Plain", canvas)->add<Counter>();

    // The references are wired last, once the objects they point to exist.
    controller->title = title->ref();
    controller->counter = engine::CompRef<Counter>(tick);
    // The third entry is left unset on purpose, so the list has three items but only two that
    // resolve to an object.
    controller->items = {play->ref(), hidden->ref(), engine::ObjectRef()};
    controller->counters = {engine::CompRef<Counter>(tick)};
}

// Scene 1, "Level": Game with a controller labelled "level".
inline void build_level(engine::Scene& s) { s.create_object("Game")->add<Controller>()->label = "level"; }

// Each test gets a session and an in-memory store of its own, so saved values do not carry over
// from one test to the next.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<app::Session>(engine::Store::in_memory());
        // Comes before the first load, because build_menu adds both components to its scene.
        register_test_types(engine::Registry::of(session->runtime()));
        session->runtime().set_build_list(
            {{"Menu", "menu.json"}, {"Level", "level.json"}, {"Broken", "broken.json"}},
            [](engine::Scene& scene, const engine::SceneEntry& entry, std::string& error) {
                // Picks the scene by its entry name; the .json names are not opened here. Broken
                // builds nothing, sets the error and returns false, so a test can follow a failed
                // load, while other names return true.
                if (entry.name == "Menu") build_menu(scene);
                if (entry.name == "Level") build_level(scene);
                if (entry.name != "Broken") return true;
                error = "SCENE: [broken.json] 'Game'.count: expected a 32-bit integer";
                return false;
            });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the menu scene.
        ASSERT_TRUE(session->runtime().load_now(0));
    }

    // Runs the text; the output is kept in `output`, the counts in `result`.
    app::ScenarioResult run(const std::string& text,
                            app::ScenarioCommands commands = app::ScenarioCommands::standard()) {
        std::ostringstream out;
        // The runner is new for each call but the session is shared: output and result are
        // replaced, while changes to the scene and the store are still there for the next run.
        app::ScenarioRunner runner(*session, out, std::move(commands));
        result = runner.run(text, "t.scn");
        output = out.str();
        return result;
    }

    engine::Runtime& runtime() { return session->runtime(); }
    engine::Store& store() { return session->store(); }
    // Searches anew on each call instead of keeping a pointer, so after a scene change it looks in
    // what is loaded then.
    Controller* controller() { return runtime().find_component<Controller>(true); }
    template <class T>
    T* at(const std::string& path) {
        engine::Object* o = runtime().find_object(path);
        // Null means either that the path found no object or that the object has no T.
        return o ? o->get<T>() : nullptr;
    }

    // Empty until SetUp has run; the accessors above dereference it without a check.
    std::unique_ptr<app::Session> session;
    app::ScenarioResult result;
    std::string output;
};

}  // namespace apptest
