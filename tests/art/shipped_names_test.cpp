/*
 * Checks that each mesh, picture and sound named in the shipped scenes and templates can be found
 * by the game. The JSON files are walked into a flat list of uses, and each use is looked up in
 * registries filled for the test. A second walk with the engine's pictures alone shows that the
 * check can fail. The last tests compare the registered models with the lists they come from and
 * look up names through the shared registries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/view/MeshShapes.h"
#include "engine/view/MeshView.h"
#include "game/art/GameArt.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fresh registries filled the way the game fills the shared ones.
struct Art {
    // The order of the members matters: models is built with a reference to pictures, and members
    // are built in the order they are declared.
    engine::PictureRegistry pictures;
    engine::ModelRegistry models{pictures};
    engine::ClipRegistry clips;
    Art() {
        engine::add_engine_pictures(pictures);
        game::register_art({models, pictures, clips});
    }
};

// Decides which registry a name is looked up in.
enum class Kind { mesh, picture, clip };

// The fields of shipped components that name generated content.
const std::map<std::pair<std::string, std::string>, Kind>& content_fields() {
    // Keyed by component type and field name. A field that is not listed here is not checked, so a
    // new component that names content needs a row.
    static const std::map<std::pair<std::string, std::string>, Kind> fields = {
        {{"MeshView", "mesh"}, Kind::mesh},         {{"MeshView", "texture"}, Kind::picture},
        {{"UIImage", "picture"}, Kind::picture},    {{"UIRawImage", "picture"}, Kind::picture},
        {{"MinimapMarker", "icon"}, Kind::picture}, {{"AudioSource", "clip"}, Kind::clip},
    };
    return fields;
}

// One name found in a file; where holds file, component and field, so that a failure points to the
// place to mend.
struct Use {
    Kind kind;
    std::string name;
    std::string where;
};

// Walks the tree depth first and adds to uses. Components are recognized by their shape, a string
// type beside an object of fields, wherever they sit in the file.
void collect(const json& node, const std::string& file, std::vector<Use>& uses) {
    if (node.is_array()) {
        for (const json& child : node) collect(child, file, uses);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("type") && node["type"].is_string() && node.contains("fields") && node["fields"].is_object()) {
        const std::string type = node["type"];
        for (const auto& [field, value] : node["fields"].items()) {
            auto it = content_fields().find({type, field});
            // An empty string counts as no content chosen and is passed over, as is a value that
            // is not a string.
            if (it != content_fields().end() && value.is_string() && !value.get<std::string>().empty())
                uses.push_back({it->second, value, file + ": " + type + "." + field});
        }
    }
    // Goes on into every value, also those of a component just read, so nested objects and
    // children are reached. Plain values end the walk at the object test above.
    for (const auto& [key, value] : node.items()) collect(value, file, uses);
}

// Every scene and template the game ships (the town generator's output among them).
std::vector<Use> shipped_uses() {
    std::vector<Use> uses;
    const fs::path content(BUSGAME_CONTENT_DIR);
    // directory_iterator does not enter subfolders, so templates has to be listed separately.
    for (const fs::path& dir : {content, content / "templates"})
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // A file that is not valid JSON makes parse throw, which fails the test instead of
            // skipping the file.
            collect(json::parse(in), entry.path().filename().string(), uses);
        }
    return uses;
}

// A mesh name may be one of the engine's basic shapes or a registered model; pictures and clips
// have a single source each.
bool resolves(Art& art, const Use& use) {
    switch (use.kind) {
        case Kind::mesh: return engine::is_basic_mesh(use.name) || art.models.find(use.name) != nullptr;
        case Kind::picture: return art.pictures.find(use.name) != nullptr;
        case Kind::clip: return art.clips.find(use.name) != nullptr;
    }
    return false;
}

TEST(ShippedContent, EveryNameTheScenesUseIsRegistered) {
    Art art;
    const std::vector<Use> uses = shipped_uses();
    std::set<Kind> kinds;
    for (const Use& use : uses) {
        kinds.insert(use.kind);
        EXPECT_TRUE(resolves(art, use)) << use.where << " names '" << use.name << "', which nothing registers";
    }
    // These two checks guard the walk itself: if it found nothing, the loop above would pass
    // without testing anything.
    EXPECT_EQ(kinds.size(), 3u) << "the walk finds meshes, pictures and clips in the shipped files";
    EXPECT_GT(uses.size(), 1000u) << "the walk reaches into children and templates";
}

// The engine alone has none of the game's content: the walk above is no formality.
TEST(ShippedContent, WithoutTheGamesArtTheScenesWouldNotResolve) {
    engine::PictureRegistry pictures;
    engine::add_engine_pictures(pictures);
    engine::ModelRegistry models(pictures);
    engine::ClipRegistry clips;
    // Counts the names that fail instead of expecting each to fail, since basic meshes and the
    // engine's own pictures still resolve.
    std::size_t missing = 0;
    for (const Use& use : shipped_uses()) {
        const bool found = use.kind == Kind::mesh      ? engine::is_basic_mesh(use.name) || models.find(use.name)
                           : use.kind == Kind::picture ? pictures.has(use.name)
                                                       : clips.has(use.name);
        missing += found ? 0 : 1;
    }
    EXPECT_GT(missing, 0u);
}

TEST(GameArt, EveryModelPassesTheRegistrysChecks) {
    Art art;
    // The names the game means to register, gathered from its four lists; the registry must hold
    // exactly these.
    std::set<std::string> expected;
    for (const auto& m : game::bus_models()) expected.insert(m.name);
    for (const auto& m : game::town_models()) expected.insert(m.name);
    for (const auto& m : game::parking_models()) expected.insert(m.name);
    for (const auto& m : game::traffic_models()) expected.insert(m.name);
    const std::vector<std::string> names = art.models.names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected)
        << "a model refused by the registry, or two with one name";
    // Written out by hand because expected comes from the same lists as the registry: a model
    // dropped from its list would vanish from both and go unnoticed above.
    for (const char* name : {"bus_city", "bus_double", "bus_coach", "bus_wheel", "car_hatch", "car_sedan", "van",
                             "traffic_light", "traffic_light_green", "tree", "lamp_post", "bench", "traffic_cone",
                             "barrier", "fence_segment", "parking_buffer", "bollard", "parking_sign"})
        EXPECT_NE(art.models.find(name), nullptr) << name;
}

// The lookups the engine makes by name (scene fields, the renderer, audio
// sources) go to the shared registries, which register_art() fills.
TEST(GameArt, TheSharedRegistriesKnowTheGamesNamesAfterRegistering) {
    game::register_art();
    game::register_art();  // registered again at every start: harmless
    engine::MeshName mesh;
    engine::PictureName picture;
    std::string error;
    // Sets the fields the way a scene value would, from a string, so this checks the lookup behind
    // a field and not just the registry. On a refusal error says why.
    EXPECT_TRUE(engine::FieldTraits<engine::MeshName>::set(mesh, engine::Value(std::string("bus_coach")), error))
        << error;
    EXPECT_TRUE(
        engine::FieldTraits<engine::PictureName>::set(picture, engine::Value(std::string("parking_bay")), error))
        << error;
    EXPECT_NE(engine::clip_registry().find("door_chime"), nullptr);
    EXPECT_NE(engine::model_registry().find("traffic_light_green"), nullptr);
    EXPECT_NE(engine::picture_registry().find("white"), nullptr) << "the engine's own stay";
}

}  // namespace
