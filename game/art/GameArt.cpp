/*
 * Builds the game's pictures, sounds and models and hands them to whichever registries the caller
 * names; the overload without arguments picks the engine-wide ones.
 */
#include "game/art/GameArt.h"

#include "engine/core/Log.h"

namespace game {

namespace {
void add_models(engine::ModelRegistry& registry, std::vector<engine::Model> models) {
    for (engine::Model& m : models) {
        std::string error;
        // A refused model is logged and the loop carries on, so one bad model doesn't hold back
        // the rest.
        if (!registry.add(std::move(m), error)) engine::Log::error("ART: " + error);
    }
}
}  // namespace

void register_art(const ArtRegistries& to) {
    add_town_pictures(to.pictures);
    add_game_pictures(to.pictures);
    add_navigation_pictures(to.pictures);
    add_game_sounds(to.clips);
    add_models(to.models, bus_models());
    add_models(to.models, town_models());
    add_models(to.models, traffic_models());
    add_models(to.models, parking_models());
}

void register_art() { register_art({engine::model_registry(), engine::picture_registry(), engine::clip_registry()}); }

}  // namespace game
