#pragma once
namespace engine {
class Registry;
}

namespace game {

// Registers the game's sound cues: "ButtonClickSound", "LevelSounds",
// "MusicButtons", "BoardingSounds", "EngineSound", "CrashSound".
void register_sound_components(engine::Registry& r);

}  // namespace game
