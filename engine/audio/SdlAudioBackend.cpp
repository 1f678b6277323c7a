/*
 * Plays clips through SDL_mixer. open() starts the device and reads the format it really runs at;
 * play() has chunk_for() convert a clip to that format once, puts the chunk on a free mixer
 * channel and hands out a voice id. Callers hold ids while the mixer knows only channels, so
 * voices_ and channel_voice_ together tell whether an id still owns its channel, and later calls
 * on a voice check that before they touch the channel.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "engine/audio/SdlAudio.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

// A clip turned into the device's format once, kept while the clip lives.
struct Sound {
    // Holding the clip keeps its address, the key in sounds_, from being reused by another clip.
    ClipPtr clip;
    // The chunk points into these bytes without a copy, so they must stay put and outlive it.
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
};

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override {
        // Channels are halted before their chunks are freed, and the chunks go before the mixer
        // closes; the sample bytes go last, with sounds_.
        Mix_HaltChannel(-1);
        for (auto& s : sounds_) Mix_FreeChunk(s.second.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no sound: ") + SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = std::string("no sound device: ") + Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The device may run at another rate or layout than asked for, and chunk_for() must
        // convert to the real one.
        Mix_QuerySpec(&rate_, &format_, &channels_);
        Mix_AllocateChannels(kChannels);
        return true;
    }

    VoiceId play(const ClipPtr& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = chunk_for(clip);
        if (!chunk) return 0;
        // Finished voices are forgotten here, so the table stays small.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = is_playing(it->first) ? std::next(it) : voices_.erase(it);
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        // With all 32 channels busy the mixer gives -1 and the caller gets 0, which is no voice's
        // id since next_ starts at 1.
        if (channel < 0) return 0;
        const VoiceId id = next_++;
        voices_[id] = Voice{channel, std::clamp(volume, 0.0f, 1.0f)};
        channel_voice_[channel] = id;
        apply_volume(voices_[id]);
        return id;
    }

    void stop(VoiceId voice) override {
        if (owns_channel(voice)) Mix_HaltChannel(voices_[voice].channel);
        voices_.erase(voice);
    }

    void set_volume(VoiceId voice, float volume) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        // std::clamp would pass NaN on, so a value that is not finite becomes 0.
        it->second.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        if (owns_channel(voice)) apply_volume(it->second);
    }

    bool is_playing(VoiceId voice) const override {
        return owns_channel(voice) && Mix_Playing(voices_.at(voice).channel) != 0;
    }

    void set_master_volume(float volume) override {
        master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
        for (auto& [id, v] : voices_)
            if (owns_channel(id)) apply_volume(v);
    }

private:
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
    };

    // A channel is reused by later voices; only the latest one owns it.
    bool owns_channel(VoiceId voice) const {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return false;
        // When voice 1 ends on channel 0 and voice 2 is put there, channel_voice_[0] becomes 2, so
        // a late stop(1) halts nothing.
        auto owner = channel_voice_.find(it->second.channel);
        return owner != channel_voice_.end() && owner->second == voice;
    }

    void apply_volume(const Voice& v) const {
        // The mixer takes 0 to 128: a voice at 0.5 under a master volume of 0.5 gives 32.
        Mix_Volume(v.channel, static_cast<int>(std::lround(v.volume * master_ * MIX_MAX_VOLUME)));
    }

    Mix_Chunk* chunk_for(const ClipPtr& clip) {
        if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return nullptr;
        auto it = sounds_.find(clip.get());
        if (it != sounds_.end()) return it->second.chunk;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sample_rate, format_, static_cast<Uint8>(channels_), rate_) <
            0)
            return nullptr;
        Sound sound;
        sound.clip = clip;
        const int bytes = static_cast<int>(clip->samples.size() * sizeof(std::int16_t));
        // SDL converts in place, so the buffer needs room for the largest step: one second of mono
        // at 22050 Hz is 44100 bytes and becomes about 176400 for 16-bit stereo at 44100 Hz.
        sound.data.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(sound.data.data(), clip->samples.data(), static_cast<std::size_t>(bytes));
        cvt.len = bytes;
        cvt.buf = sound.data.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
        sound.data.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
        sound.chunk = Mix_QuickLoad_RAW(sound.data.data(), static_cast<Uint32>(sound.data.size()));
        if (!sound.chunk) return nullptr;
        // The vector's buffer does not move when the entry is moved into the map.
        return sounds_.emplace(clip.get(), std::move(sound)).first->second.chunk;
    }

    int rate_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    float master_ = 1.0f;
    std::map<const AudioClip*, Sound> sounds_;
    std::map<VoiceId, Voice> voices_;
    std::map<int, VoiceId> channel_voice_;
    VoiceId next_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> open_sdl_audio(std::string& error) {
    auto backend = std::make_unique<SdlAudioBackend>();
    if (!backend->open(error)) return nullptr;
    return backend;
}

}  // namespace engine
