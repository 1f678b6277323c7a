/*
 * Plays one clip at a time for an object through the runtime's audio backend. play() keeps the
 * voice it gets in voice_, where 0 means none, and the other methods act on that voice. on_frame
 * passes on direct edits of the volume field and refreshes the playing flag.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
float clamp_volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

void AudioSource::play() {
    if (!active_and_enabled()) {
        Log::warning("AUDIO: '" + object().path() + "' not played: the source is disabled or hidden");
        return;
    }
    // Comes before the lookup, so the old voice isn't left running without an owner; an unknown
    // clip therefore also ends the current sound.
    stop();
    ClipPtr data = clip_registry().find(clip);
    if (!data) {
        // Once per source: a music button pressed again should not flood the log.
        if (!warned_) Log::error("AUDIO: '" + object().path() + "' has no clip named '" + clip + "'");
        warned_ = true;
        return;
    }
    applied_volume_ = clamp_volume(volume);
    voice_ = Audio::of(runtime()).backend().play(data, loop, applied_volume_);
    playing.value = voice_ != 0;
}

void AudioSource::stop() {
    if (voice_ != 0) Audio::of(runtime()).backend().stop(voice_);
    voice_ = 0;
    playing.value = false;
}

bool AudioSource::is_playing() {
    playing.value = voice_ != 0 && Audio::of(runtime()).backend().is_playing(voice_);
    return playing.value;
}

// Writes the clamped value back to the field: 1.5 becomes 1 and matches applied_volume_, so
// on_frame doesn't apply it again.
void AudioSource::set_volume(float v) {
    volume = clamp_volume(v);
    applied_volume_ = volume;
    if (voice_ != 0) Audio::of(runtime()).backend().set_volume(voice_, volume);
}

void AudioSource::on_start() {
    if (play_on_start) play();
}

void AudioSource::on_frame() {
    if (voice_ == 0) return;
    // The volume field may have been set directly (scenes, scenarios).
    if (volume != applied_volume_) set_volume(volume);
    // Called for its side effect: playing turns false once a one-shot ends.
    is_playing();
}

void AudioSource::describe(Describer<AudioSource>& d) {
    d.field("clip", &AudioSource::clip);
    d.field("loop", &AudioSource::loop);
    d.field("volume", &AudioSource::volume);
    d.field("play_on_start", &AudioSource::play_on_start);
    d.field("playing", &AudioSource::playing);
    d.method("play", &AudioSource::play);
    d.method("stop", &AudioSource::stop);
}

}  // namespace engine
