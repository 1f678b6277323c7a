#pragma once
// What plays sounds: the silent backend headless, a mixer on a device. A
// voice is one playing clip; its volume is the source's, and the backend
// applies the master volume on top.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint32_t;  // 0 names no voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A new voice playing the clip from its start; 0 when it cannot play.
    virtual VoiceId play(const ClipPtr& clip, bool loop, float volume) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void set_volume(VoiceId voice, float volume) = 0;
    // A looping voice plays until stopped; a one-shot until its clip ends.
    virtual bool is_playing(VoiceId voice) const = 0;
    virtual void set_master_volume(float volume) = 0;
};

// Plays nothing but keeps the state a real output would have. Time is the
// given clock: a runtime's gives its real time, so fixed-step headless runs
// are repeatable; without one, time stands at 0.
class SilentBackend : public AudioBackend {
public:
    using ClockFn = std::function<double()>;
    explicit SilentBackend(ClockFn clock = {});

    VoiceId play(const ClipPtr& clip, bool loop, float volume) override;
    void stop(VoiceId voice) override;
    void set_volume(VoiceId voice, float volume) override;
    bool is_playing(VoiceId voice) const override;
    void set_master_volume(float volume) override { master_ = volume; }

    float master_volume() const { return master_; }
    // Volume of a playing voice, or -1 when it does not play.
    float voice_volume(VoiceId voice) const;
    std::size_t playing_count() const;

private:
    struct Voice {
        ClipPtr clip;
        bool loop = false;
        float volume = 1.0f;
        mutable double started = 0.0;
    };
    double now() const;

    ClockFn clock_;
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    float master_ = 0.0f;
};

}  // namespace engine
