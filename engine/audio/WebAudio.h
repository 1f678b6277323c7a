#pragma once
// Sound through the browser's Web Audio, for the game in a page. Browsers
// let a page make sound only after the player has touched it: the page's
// script (web/shell.html) resumes the shared audio context on the first
// touch, click or key, and voices started before that are silent.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// nullptr when the browser has no Web Audio.
std::unique_ptr<AudioBackend> open_web_audio();

}  // namespace engine
