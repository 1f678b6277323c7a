#pragma once
namespace engine {

class Registry;

// Registers "AudioSource".
void register_audio_components(Registry& r);

}  // namespace engine
