#pragma once
// What plays sounds: the silent backend headless, a mixer on a device. A
// voice is one playing clip; its volume is the source's, and the backend
// applies the master volume on top.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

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
    // What a device would play it at: its volume times the master volume; -1 when it does not play.
    float output_volume(VoiceId voice) const;
    std::size_t playing_count() const;
    // The newest playing voice of the named clip, 0 when none plays.
    VoiceId playing_voice(const std::string& clip) const;

    // Every voice started, as a journal of the latest kKeptStarts: tests and
    // scenarios ask which clips an event started. `number` counts from 1
    // over the backend's life, so a reader can remember where it stopped.
    struct Start {
        std::uint64_t number = 0;
        VoiceId voice = 0;
        std::string clip;
        bool loop = false;
        float volume = 0.0f;
    };
    static constexpr std::size_t kKeptStarts = 256;
    const std::deque<Start>& starts() const { return starts_; }
    std::uint64_t starts_total() const { return starts_total_; }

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
    std::deque<Start> starts_;
    std::uint64_t starts_total_ = 0;
};

}  // namespace engine
