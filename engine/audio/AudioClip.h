#pragma once
// A sound as 16-bit mono PCM samples. The game's clips are generated in code
// (see Synth.h), so nothing is loaded from disk.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sample_rate = 22050;
    std::vector<std::int16_t> samples;

    double duration() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0; }
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
