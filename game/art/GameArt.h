#pragma once
// The game's own models, pictures and sounds, made in code and registered
// by name into the engine's registries; scene files refer to them by these
// names.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/view/Models.h"
#include "engine/view/Pictures.h"

namespace game {

struct ArtRegistries {
    engine::ModelRegistry& models;
    engine::PictureRegistry& pictures;
    engine::ClipRegistry& clips;
};

// Registers everything below into `to` (pictures first: models may be
// textured with them). A model that fails its checks is logged.
void register_art(const ArtRegistries& to);
// Into the registries the engine's scenes, renderer and audio use.
void register_art();

// "bus_city", "bus_double", "bus_coach", "bus_door" (the sliding leaf), "bus_wheel".
std::vector<engine::Model> bus_models();
// "car_hatch", "car_sedan", "van", "traffic_light", "traffic_light_green",
// "tree", "lamp_post", "bench", "traffic_cone".
std::vector<engine::Model> town_models();
// "traffic_hatch", "traffic_sedan", "traffic_estate", "traffic_pickup" (bodies
// without wheels), "car_wheel", "signal_post" (unlit lenses), "fan_blades",
// "fan_housing", "turbine_tower", "turbine_rotor", "flag", "sign_board".
std::vector<engine::Model> traffic_models();
// "barrier", "fence_segment", "parking_buffer", "bollard", "parking_sign".
std::vector<engine::Model> parking_models();
// "road", "road_markings", "crosswalk", "concrete", "grass", "brick",
// "windows" (a facade tile: two by two windows), "parking_bay".
void add_town_pictures(engine::PictureRegistry& pictures);
// "steering_wheel", "pedal", "coin".
void add_game_pictures(engine::PictureRegistry& pictures);
// "quest_icon", the goal's pin on the compass strip.
void add_navigation_pictures(engine::PictureRegistry& pictures);
// "menu_music", "level_music", "engine_hum", "door_chime", "coin", "explosion".
void add_game_sounds(engine::ClipRegistry& clips);

}  // namespace game
