#pragma once
namespace engine {

class Registry;

// Registers "MinimapController" and "MinimapMarker".
void register_minimap_components(Registry& r);

}  // namespace engine
