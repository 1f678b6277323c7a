#pragma once
// A sound as 16-bit mono PCM samples. Clips are generated in code (see
// Synth.h for the tools), so nothing is loaded from disk; the clip registry
// maps a name to the function that makes it, and the game fills it at
// start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/NamedMakers.h"

namespace engine {

struct AudioClip {
    std::string name;
    int sample_rate = 22050;
    std::vector<std::int16_t> samples;

    double duration() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;
using ClipRegistry = NamedMakers<AudioClip>;

// The registry audio sources look clips up in.
ClipRegistry& clip_registry();

}  // namespace engine
