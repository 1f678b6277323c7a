#pragma once
namespace engine {

class Registry;

// Registers "PathMover".
void register_path_components(Registry& r);

}  // namespace engine
