#pragma once
namespace engine {

class Registry;

// Registers "MinimapController", "MinimapMarker" and "MinimapRoads".
void register_minimap_components(Registry& r);

}  // namespace engine
