#pragma once

namespace engine {
class Registry;
}

namespace game {
// Registers every game component type with the engine's registry.
void register_components(engine::Registry& r);
}  // namespace game
