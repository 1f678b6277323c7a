#pragma once
// A runtime's audio state: the master volume (a fraction 0..1 that lasts
// for the whole run, across scene loads) and the backend that plays.
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Runtime;

class Audio {
public:
    static Audio& of(Runtime& runtime);

    float master_volume() const { return master_; }
    // Clamped to [0, 1]; a value that is not a number counts as 0.
    void set_master_volume(float volume);

    // A silent backend on the runtime's clock until another is installed.
    AudioBackend& backend();
    // Meant for start-up, before any source plays: voices of the previous
    // backend are forgotten. nullptr puts a silent backend back.
    void set_backend(std::unique_ptr<AudioBackend> backend);

    // A one-shot of a registered clip that belongs to no object (a click, a
    // sting): it plays to its end, across a scene load too. 0 when nothing
    // plays; an unknown clip is logged once per name.
    VoiceId play_once(const std::string& clip, float volume);

private:
    Runtime* runtime_ = nullptr;
    // Sound is on until a scene sets the saved volume.
    float master_ = 1.0f;
    std::unique_ptr<AudioBackend> backend_;
    std::set<std::string> unknown_clips_;
};

}  // namespace engine
