#pragma once
// Process-wide audio state: the master volume (a fraction 0..1 that lasts
// for the whole run, across scene loads) and the backend that plays.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Audio {
public:
    static float master_volume();
    // Clamped to [0, 1]; a value that is not a number counts as 0.
    static void set_master_volume(float volume);

    // The silent backend until another is installed.
    static AudioBackend& backend();
    // Meant for start-up, before any source plays: voices of the previous
    // backend are forgotten. nullptr puts a silent backend back.
    static void set_backend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace engine
