// Arbitrary bytes as scenario text, run against a tiny in-code scene: the
// runner must report bad lines, never crash.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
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

namespace {

class Ticker : public engine::Component {
public:
    std::int32_t frames = 0;
    // The addition is done unsigned because signed overflow is undefined; after 2147483647 the
    // count goes on at -2147483648.
    void on_frame() override { frames = static_cast<std::int32_t>(static_cast<std::uint32_t>(frames) + 1u); }
    static void describe(engine::Describer<Ticker>& d) { d.field("frames", &Ticker::frames); }
};

// Offers the scenario text a wide mix of field types, lists and references, and methods with no,
// integer, float, string and bool arguments. Only what describe() names is reachable by name, so a
// new member needs a line there too.
class Panel : public engine::Component {
public:
    std::int32_t count = 0;
    float speed = 1.0f;
    bool flag = false;
    std::string label = "x";
    engine::ObjectRef target;
    engine::CompRef<Ticker> ticker;
    std::vector<engine::ObjectRef> items;
    std::vector<std::int32_t> numbers{1, 2};
    std::vector<engine::CompRef<Ticker>> tickers;
    engine::Vec3 offset{0.0f};
    engine::Event changed;

    // Wrapping on purpose: inputs may bump the count without limit.
    void Bump() { Add(1); }
    void Add(std::int32_t n) {
        count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + static_cast<std::uint32_t>(n));
    }
    void Scale(float f) { speed = f; }
    void Name(std::string s) { label = std::move(s); }
    void Flag(bool b) { flag = b; }
    // n is an index into the build list set up below: 0 and 1 build the scene, 2 makes the loader
    // fail, and the input may ask for any other number.
    void Load(std::int32_t n) { runtime().load_scene(n); }
    void Hide() { object().set_active(false); }
    // The target can have been destroyed by Remove, so the reference is resolved at each call and
    // a null result does nothing.
    void Show() {
        if (engine::Object* t = target.get()) t->set_active(true);
    }
    void Remove() { runtime().destroy(target.get()); }
    void Say() { engine::Log::info("FUZZ: " + label); }

    static void describe(engine::Describer<Panel>& d) {
        d.field("count", &Panel::count);
        d.field("speed", &Panel::speed);
        d.field("flag", &Panel::flag);
        d.field("label", &Panel::label);
        d.field("target", &Panel::target);
        d.field("ticker", &Panel::ticker);
        d.field("items", &Panel::items);
        d.field("numbers", &Panel::numbers);
        d.field("tickers", &Panel::tickers);
        d.field("offset", &Panel::offset);
        d.field("changed", &Panel::changed);
        d.method("Bump", &Panel::Bump);
        d.method("Add", &Panel::Add);
        d.method("Scale", &Panel::Scale);
        d.method("Name", &Panel::Name);
        d.method("Flag", &Panel::Flag);
        d.method("Load", &Panel::Load);
        d.method("Hide", &Panel::Hide);
        d.method("Show", &Panel::Show);
        d.method("Remove", &Panel::Remove);
        d.method("Say", &Panel::Say);
    }
};

// Canvas/{Btn, Slider, Text, Hidden/Inner}, Game (Panel) / Tick (Ticker).
void build(engine::Scene& s) {
    auto* canvas = s.create_object("Canvas");
    canvas->set_tag("UI");
    auto* game = s.create_object("Game");
    game->set_tag("GameController");
    auto* panel = game->add<Panel>();
    auto* tick_object = s.create_object("Tick", game);
    auto* tick = tick_object->add<Ticker>();
    // The bindings below share this one reference, so every event in the scene ends at the same
    // Panel.
    const engine::CompRef<engine::Component> panel_ref(panel);

    auto* btn = s.create_object("Btn", canvas);
    auto* button = btn->add<engine::Button>();
    button->on_click.add_binding({panel_ref, "Bump", {}});
    // Hide switches off the Game object that owns the panel, so one click first bumps the count
    // and then deactivates the receiver and its Tick child.
    button->on_click.add_binding({panel_ref, "Hide", {}});
    auto* slider = s.create_object("Slider", canvas)->add<engine::Slider>();
    slider->on_value_changed.add_binding({panel_ref, "Scale", {}});
    // The fixed argument 1 makes a slider change ask for scene "Two" while the slider's own event
    // is still being handled.
    slider->on_value_changed.add_binding({panel_ref, "Load", engine::Value(std::int32_t{1})});
    s.create_object("Text", canvas)->add<engine::Text>()->text = "hi";
    auto* hidden = s.create_object("Hidden", canvas);
    // The panel's target is this same Hidden object, so the click destroys the object whose button
    // is firing.
    hidden->add<engine::Button>()->on_click.add_binding({panel_ref, "Remove", {}});
    s.create_object("Inner", hidden)->add<Ticker>();
    hidden->set_active(false);

    panel->target = hidden->ref();
    panel->ticker = engine::CompRef<Ticker>(tick);
    // The empty reference at the end is deliberate input for list handling, as is the one in
    // tickers.
    panel->items = {btn->ref(), hidden->ref(), engine::ObjectRef()};
    panel->tickers = {engine::CompRef<Ticker>(tick), engine::CompRef<Ticker>()};
}

class NullBuffer : public std::streambuf {
protected:
    // With no buffer set, each character arrives here. Returning it reports success, so the stream
    // stays good while the text is dropped.
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        engine::Log::set_echo_level(engine::LogLevel::error);
        return true;
    }();
    (void)ready;
    // A new session on an in-memory store for each input keeps one run's saved values and scenes
    // out of the next, so a failing input can be replayed alone.
    app::Session session(engine::Store::in_memory());
    engine::Registry& registry = engine::Registry::of(session.runtime());
    registry.add<Ticker>("FuzzTicker");
    registry.add<Panel>("FuzzPanel");
    session.runtime().set_build_list({{"One", "one"}, {"Two", "two"}, {"Bad", "bad"}},
                                     [](engine::Scene& scene, const engine::SceneEntry& entry, std::string& error) {
                                         // The "Bad" entry always fails with a message, which lets
                                         // the input reach the failed-load path through Load(2).
                                         if (entry.name == "Bad") {
                                             error = "SCENE: [bad] broken";
                                             return false;
                                         }
                                         build(scene);
                                         return true;
                                     });
    // The runner needs a live scene to act on, so the first entry is loaded before any text is
    // run.
    if (!session.runtime().load_now(0)) return 0;
    NullBuffer buffer;
    std::ostream out(&buffer);
    app::ScenarioRunner runner(session, out);
    // The limit bounds the work for inputs that ask for very long waits.
    runner.set_frame_limit(200);
    // The explicit size keeps zero bytes in the text; a plain C string would end at the first one.
    runner.run(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scn");
    return 0;
}
