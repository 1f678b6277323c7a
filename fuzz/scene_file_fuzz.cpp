// Bytes as scene text: loading must fail cleanly or build a scene that can go
// live, fire its events, spawn its templates and run a frame.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace {

using namespace engine;

// The receiving end of events: its methods take nothing, an integer or a string, so one fired
// value meets different parameter types.
class FuzzTarget : public Component {
public:
    std::int32_t id = 0;
    std::string last;
    void Ping() { last = "ping"; }
    void Take(std::int32_t v) { id = v; }
    void Say(std::string s) { last = std::move(s); }
    static void describe(Describer<FuzzTarget>& d) {
        d.field("id", &FuzzTarget::id);
        d.method("Ping", &FuzzTarget::Ping);
        d.method("Take", &FuzzTarget::Take);
        d.method("Say", &FuzzTarget::Say);
    }
};

// Has fields of many types, so input text can aim a matching or mismatching value at the
// conversion of each. The references and templates also make the loader resolve names and paths
// that may not exist.
class FuzzProbe : public Component {
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    Vec3 offset{0.0f};
    ObjectRef target;
    CompRef<FuzzTarget> receiver;
    TemplateRef prefab;
    std::vector<std::int32_t> numbers;
    std::vector<ObjectRef> waypoints;
    std::vector<CompRef<FuzzTarget>> receivers;
    std::vector<TemplateRef> prefabs;
    Event on_use;
    static void describe(Describer<FuzzProbe>& d) {
        d.field("flag", &FuzzProbe::flag);
        d.field("count", &FuzzProbe::count);
        d.field("speed", &FuzzProbe::speed);
        d.field("label", &FuzzProbe::label);
        d.field("offset", &FuzzProbe::offset);
        d.field("target", &FuzzProbe::target);
        d.field("receiver", &FuzzProbe::receiver);
        d.field("prefab", &FuzzProbe::prefab);
        d.field("numbers", &FuzzProbe::numbers);
        d.field("waypoints", &FuzzProbe::waypoints);
        d.field("receivers", &FuzzProbe::receivers);
        d.field("prefabs", &FuzzProbe::prefabs);
        d.field("on_use", &FuzzProbe::on_use);
    }
};

// A few templates the input can name, nested and cyclic among them.
std::string make_template_dir() {
    // mkdtemp overwrites the six X characters in place, so pattern must be a writable string and
    // holds the real directory path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "busgame-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::string();
    const std::filesystem::path dir = std::filesystem::path(pattern) / "templates";
    std::filesystem::create_directories(dir);
    // Crate builds on Box and puts a second Box under its Lid. Loop has itself as a child, so
    // expanding it without a cycle check would never end. Shot names itself only in a field, which
    // is a reference and not a nested copy.
    const std::pair<const char*, const char*> files[] = {
        {"Box", R"({"name": "Box", "components": [{"type": "FuzzProbe", "fields": {"target": "./Lid",
                    "receiver": "./Lid", "on_use": [{"target": "./Lid", "method": "Take", "arg": 2}]}}],
                    "children": [{"name": "Lid", "components": [{"type": "FuzzTarget"}]}]})"},
        {"Crate",
         R"({"template": "Box", "name": "Crate", "children": [{"name": "Lid", "children": [{"template": "Box"}]}]})"},
        {"Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})"},
        {"Shot", R"({"name": "Shot", "components": [{"type": "FuzzProbe", "fields": {"prefab": "Shot"}}]})"},
    };
    // The temporary stream is destroyed at the end of the statement, so each file is closed before
    // the next one is written and before any input is loaded.
    for (const auto& [name, text] : files) std::ofstream(dir / (std::string(name) + ".json")) << text;
    return pattern;
}

// Holds what is costly to make and can be shared between inputs: the store and the directory of
// template files.
struct Fixture {
    std::unique_ptr<Store> store = Store::in_memory();
    std::string content_dir = make_template_dir();
    Fixture() { Log::set_echo_level(LogLevel::error); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made on the first input and never deleted, so no destructor runs at process exit.
    static Fixture& fixture = *new Fixture();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fresh runtime per input, so templates registered by one input do not change the next.
    Runtime runtime(*fixture.store);
    // Types are registered before any loading because the scene text refers to them by these
    // names.
    Registry::of(runtime).add<FuzzTarget>("FuzzTarget");
    Registry::of(runtime).add<FuzzProbe>("FuzzProbe");
    const std::string template_dir = fixture.content_dir + "/templates";
    {
        // Most inputs fail: find out without the runtime's error log line.
        Scene scene(&runtime, "Fuzz", 0);
        std::string error;
        // A failed trial ends the run here. On success the trial scene is destroyed at the end of
        // this block, before the runtime builds its own from the same text.
        if (!load_scene_text(scene, text, "fuzz.json", template_dir, error)) return 0;
    }
    // Loaded again through the runtime, which now holds the file templates.
    runtime.set_build_list({{"Fuzz", "fuzz.json"}}, [&](Scene& scene, const SceneEntry& entry, std::string& error) {
        return load_scene_text(scene, text, entry.file, template_dir, error);
    });
    if (runtime.load_now(0)) {
        for (FuzzProbe* probe : runtime.find_components<FuzzProbe>(true)) {
            // The value 1 goes to whatever methods the input has bound, which may expect an
            // integer, a string or nothing.
            probe->on_use.fire(Value(1));
            // The prefab is optional, so it is tested before being dereferenced. A template like
            // Shot carries a probe that names its own template; this loop spawns once per probe
            // found and does not follow that chain.
            if (probe->prefab) runtime.spawn(*probe->prefab, Vec3(0.0f), identity_rotation());
        }
        // One frame of 16 ms lets the loaded and newly spawned objects go through a normal update.
        runtime.run_frame(0.016);
    }
    // Clears the lines logged for this input, so they do not pile up over a long run.
    Log::clear();
    return 0;
}
