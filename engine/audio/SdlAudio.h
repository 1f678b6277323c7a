#pragma once
// Sound through SDL_mixer, for the windowed game. Install it at start-up,
// before the first scene plays anything:
//   std::string error;
//   if (auto out = engine::open_sdl_audio(error)) engine::Audio::of(runtime).set_backend(std::move(out));
//   else engine::Log::warning("AUDIO: " + error);  // the game stays silent
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// nullptr with a one-line reason when there is no sound device.
std::unique_ptr<AudioBackend> open_sdl_audio(std::string& error);

}  // namespace engine
