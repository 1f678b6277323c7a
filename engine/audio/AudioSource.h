#pragma once
// A sound on an object: one of the generated clips, played once or looped
// at its own volume (times the master volume). Disabling the source, hiding
// its object or ending the scene stops it.
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string clip;  // a name in the clip registry
    bool loop = false;
    float volume = 1.0f;  // 0..1
    bool play_on_start = false;
    ReadOut<bool> playing;  // what is_playing() said last, for scenarios

    // From the start of the clip; a source that plays already starts over.
    // Refused (with a log line) while the source is disabled or hidden.
    void play();
    void stop();
    bool is_playing();
    void set_volume(float v);

    void on_start() override;
    void on_frame() override;
    void on_disable() override { stop(); }
    void on_destroy() override { stop(); }
    static void describe(Describer<AudioSource>& d);

private:
    VoiceId voice_ = 0;
    float applied_volume_ = 1.0f;
    bool warned_ = false;
};

}  // namespace engine
