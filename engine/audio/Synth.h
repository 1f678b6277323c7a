#pragma once
// The game's sounds, synthesised on first use and kept for the run:
// "menu_music" and "level_music" (8-second loops), "engine_hum" (1-second
// loop), "door_chime", "coin" and "explosion" (one-shots).
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

constexpr int kSynthSampleRate = 22050;

// The clip of that name, or nullptr for a name that is not one of ours.
ClipPtr find_clip(const std::string& name);
const std::vector<std::string>& clip_names();
// Builds a fresh copy (find_clip caches these); nullptr for an unknown name.
ClipPtr synthesize_clip(const std::string& name);

}  // namespace engine
