#pragma once

namespace engine {
class Registry;
}

namespace game {
// Registers every game component type with a runtime's registry, and the
// game's models, pictures and sounds with theirs (register_art).
void register_components(engine::Registry& r);
}  // namespace game
