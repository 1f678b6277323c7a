#pragma once

namespace game {
// Registers every game component type with the engine's registry, and the
// game's models, pictures and sounds with theirs (register_art).
void register_components();
}  // namespace game
