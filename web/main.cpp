// The game in a browser's page: the same start-up as the desktop's, then the
// page's canvas instead of a window. Besides the game, the page's script and
// its tests may ask where an object is (busgame_probe) and what is saved
// (busgame_saved).
#include <emscripten.h>

#include <iostream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/Target.h"
#include "engine/audio/Audio.h"
#include "engine/audio/WebAudio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/store/StoredText.h"
#include "engine/ui/Layout.h"

namespace {

engine::Runtime* g_runtime = nullptr;
engine::Store* g_store = nullptr;

int run_in_page(app::Session& session, const app::Options&) {
    engine::Runtime& runtime = session.runtime();
    g_runtime = &runtime;
    g_store = &session.store();
    if (auto audio = engine::open_web_audio())
        engine::Audio::of(runtime).set_backend(std::move(audio));
    else
        engine::Log::warning("AUDIO: this browser has no Web Audio; the game stays silent");
    engine::Platform::of(runtime).set_headless(false);
    engine::WindowOptions window;
    window.title = "Kerbside Buses";
    EM_ASM({
        if (Module.busgameStarted) Module.busgameStarted();
    });
    return engine::run_window(runtime, window);
}

std::string json_text(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

}  // namespace

extern "C" {

// What the page knows of a target (an object path or tag:NAME, as in the
// scenario files), as JSON: the running scene, whether the object exists and
// is active, its interface rectangle in canvas pixels and its place in the
// world. For the page's tests; reads only.
EMSCRIPTEN_KEEPALIVE const char* busgame_probe(const char* target) {
    static std::string out;
    std::ostringstream json;
    json << "{";
    if (!g_runtime || !g_runtime->scene()) {
        out = "{\"ready\":false}";
        return out.c_str();
    }
    json << "\"ready\":true,\"scene\":" << json_text(g_runtime->scene()->name());
    engine::Object* object = nullptr;
    std::string error;
    if (target && *target && app::TargetResolver(*g_runtime).object(target, object, error) && object) {
        json << ",\"found\":true,\"active\":" << (object->active() ? "true" : "false");
        engine::UiRect rect;
        if (engine::ui_rect(*object, rect))
            json << ",\"rect\":[" << rect.min.x << "," << rect.min.y << "," << rect.size.x << "," << rect.size.y << "]";
        const engine::Vec3 p = object->position();
        json << ",\"position\":[" << p.x << "," << p.y << "," << p.z << "]";
    } else {
        json << ",\"found\":false";
        if (!error.empty()) json << ",\"error\":" << json_text(error);
    }
    json << "}";
    out = json.str();
    return out.c_str();
}

// What the game holds under a saved key, as the local storage writes it
// ("int:5"), or an empty string when it holds nothing there.
EMSCRIPTEN_KEEPALIVE const char* busgame_saved(const char* key) {
    static std::string out;
    out.clear();
    if (g_store && key)
        if (const auto value = g_store->peek(key)) out = engine::stored_text(*value);
    return out.c_str();
}

}  // extern "C"

int main() {
    char name[] = "/busgame";
    char* argv[] = {name, nullptr};
    const app::ParsedOptions parsed = app::parse_options(1, argv);
    if (!parsed.ok()) {
        std::cerr << "busgame: " << parsed.error << std::endl;
        return 2;
    }
    return app::run_app(parsed.options, std::cout, std::cerr, run_in_page);
}
