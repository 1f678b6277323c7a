/*
 * Plays clips through the browser's Web Audio, with the C++ class passing ids and numbers to small
 * JavaScript functions. Those keep the context, a master gain and tables of buffers and voices on
 * Module.busgameSound, so web_audio_open must have succeeded before the others run. A play finds
 * or uploads the clip's buffer, then starts a source wired through its own gain into the master
 * gain. A voice leaves its table when it is stopped or its source ends.
 */
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/WebAudio.h"

namespace engine {

namespace {

EM_JS(int, web_audio_open, (), {
    var A = window.AudioContext || window.webkitAudioContext;
    if (!A) return 0;
    var ctx = Module.busgameAudio || (Module.busgameAudio = new A());
    Module.busgameSound = {
        ctx : ctx,
        master : ctx.createGain(),
        buffers : {},
        voices : {}
    };
    Module.busgameSound.master.connect(ctx.destination);
    return 1;
});

// The pointer arrives as a byte address while HEAP16 counts 16-bit units, hence the shift: address
// 1000 is index 500. Dividing by 32768 maps -32768 to -1 and 16384 to 0.5. The samples are copied,
// so the buffer does not depend on the clip's memory afterwards.
EM_JS(void, web_audio_upload, (int id, const short* samples, int count, int rate), {
    var s = Module.busgameSound;
    var buffer = s.ctx.createBuffer(1, Math.max(count, 1), rate);
    var data = buffer.getChannelData(0);
    var from = samples >> 1;
    for (var i = 0; i < count; ++i) data[i] = HEAP16[from + i] / 32768;
    s.buffers[id] = buffer;
});

// A voice still playing keeps its buffer through its source node; only the table's hold ends here.
EM_JS(void, web_audio_forget, (int id), { delete Module.busgameSound.buffers[id]; });

// 0 when the voice cannot play: a one-shot before the player's first touch,
// which would otherwise sound late, whenever the page is let to play.
EM_JS(int, web_audio_play, (int voice, int clip, int loop, double volume), {
    var s = Module.busgameSound;
    if (!loop && s.ctx.state !== "running") return 0;
    var source = s.ctx.createBufferSource();
    source.buffer = s.buffers[clip];
    source.loop = !!loop;
    var gain = s.ctx.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(s.master);
    var v = {source : source, gain : gain, playing : true};
    source.onended = function() {
        // Also runs after an explicit stop, when the table entry is already gone; deleting it
        // again does nothing.
        v.playing = false;
        gain.disconnect();
        delete s.voices[voice];
    };
    s.voices[voice] = v;
    source.start();
    return 1;
});

EM_JS(void, web_audio_stop, (int voice), {
    var v = Module.busgameSound.voices[voice];
    if (!v) return;
    v.playing = false;
    try {
        // A throw here must not skip the disconnect and delete below.
        v.source.stop();
    } catch (e) {
    }
    v.gain.disconnect();
    delete Module.busgameSound.voices[voice];
});

EM_JS(void, web_audio_volume, (int voice, double volume), {
    var v = Module.busgameSound.voices[voice];
    if (v) v.gain.gain.value = volume;
});

EM_JS(int, web_audio_playing, (int voice), {
    var v = Module.busgameSound.voices[voice];
    return v && v.playing ? 1 : 0;
});

EM_JS(void, web_audio_master, (double volume), { Module.busgameSound.master.gain.value = volume; });

// The finite test comes first because clamp would let NaN through. Infinity gives 0 rather than 1,
// while 1.5 gives 1.
float safe_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

class WebAudioBackend : public AudioBackend {
public:
    VoiceId play(const ClipPtr& clip, bool loop, float volume) override {
        if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return 0;
        const int buffer = buffer_for(clip);
        const VoiceId id = next_++;
        // A refused play still uses up its id, so voice numbers can have gaps.
        if (!web_audio_play(static_cast<int>(id), buffer, loop ? 1 : 0, safe_volume(volume))) return 0;
        return id;
    }
    void stop(VoiceId voice) override { web_audio_stop(static_cast<int>(voice)); }
    void set_volume(VoiceId voice, float volume) override {
        web_audio_volume(static_cast<int>(voice), safe_volume(volume));
    }
    bool is_playing(VoiceId voice) const override { return voice && web_audio_playing(static_cast<int>(voice)); }
    void set_master_volume(float volume) override { web_audio_master(safe_volume(volume)); }

private:
    // A clip becomes an audio buffer once, kept while the clip lives
    // elsewhere; buffers of clips nobody holds any more are let go.
    int buffer_for(const ClipPtr& clip) {
        // A count of 1 means this map is the clip's last owner. The sweep runs only on a play, so
        // a released clip keeps its buffer until the next one.
        for (auto it = clips_.begin(); it != clips_.end();) {
            if (it->second.clip.use_count() == 1 && it->second.clip != clip) {
                web_audio_forget(it->second.id);
                it = clips_.erase(it);
            } else {
                ++it;
            }
        }
        const auto it = clips_.find(clip.get());
        if (it != clips_.end()) return it->second.id;
        const int id = next_buffer_++;
        web_audio_upload(id, clip->samples.data(), static_cast<int>(clip->samples.size()), clip->sample_rate);
        clips_[clip.get()] = Uploaded{clip, id};
        return id;
    }

    struct Uploaded {
        ClipPtr clip;
        int id = 0;
    };
    // Keyed by address, which is sound because each entry's ClipPtr keeps its clip alive, so no
    // new clip can take that address.
    std::map<const AudioClip*, Uploaded> clips_;
    VoiceId next_ = 1;
    int next_buffer_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> open_web_audio() {
    if (!web_audio_open()) return nullptr;
    return std::make_unique<WebAudioBackend>();
}

}  // namespace engine
