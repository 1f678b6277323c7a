/*
 * Keeps the books of playing sounds without making any. A voice counts as playing while it loops
 * or until its clip's duration has passed on the clock given at construction, and the volume and
 * count queries all rest on that test in is_playing(). Starts are also logged in starts_, which
 * outlives the voices themselves.
 */
#include "engine/audio/AudioBackend.h"

#include <iterator>

namespace engine {

SilentBackend::SilentBackend(ClockFn clock) : clock_(std::move(clock)) {}

// Without a clock the time stays 0, so no time ever passes for a one-shot.
double SilentBackend::now() const { return clock_ ? clock_() : 0.0; }

VoiceId SilentBackend::play(const ClipPtr& clip, bool loop, float volume) {
    if (!clip || clip->samples.empty()) return 0;
    // Finished one-shots are forgotten here, so the table stays small.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = is_playing(it->first) ? std::next(it) : voices_.erase(it);
    const VoiceId id = next_++;
    voices_[id] = Voice{clip, loop, volume, now()};
    // The running number goes on counting after old entries are dropped from the front.
    starts_.push_back(Start{++starts_total_, id, clip->name, loop, volume});
    if (starts_.size() > kKeptStarts) starts_.pop_front();
    return id;
}

void SilentBackend::stop(VoiceId voice) { voices_.erase(voice); }

void SilentBackend::set_volume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
}

bool SilentBackend::is_playing(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.loop) return true;
    // A clock that went back (a fresh runtime) restarts the count from there.
    const double t = now();
    // A 3 second clip started at 50 and asked about at 2 now counts from 2 and ends at 5.
    if (t < it->second.started) it->second.started = t;
    return t - it->second.started < it->second.clip->duration();
}

float SilentBackend::voice_volume(VoiceId voice) const {
    // -1 marks a voice that is not playing, since a playing one may well have volume 0.
    if (!is_playing(voice)) return -1.0f;
    return voices_.at(voice).volume;
}

float SilentBackend::output_volume(VoiceId voice) const {
    if (!is_playing(voice)) return -1.0f;
    return voices_.at(voice).volume * master_;
}

VoiceId SilentBackend::playing_voice(const std::string& clip) const {
    // Ids grow with every start, so the last match is the newest.
    VoiceId newest = 0;
    for (const auto& [id, voice] : voices_)
        if (voice.clip->name == clip && is_playing(id)) newest = id;
    return newest;
}

std::size_t SilentBackend::playing_count() const {
    std::size_t n = 0;
    // The table may still hold one-shots that ended since the last play(), so its size would count
    // too many.
    for (const auto& [id, voice] : voices_) n += is_playing(id) ? 1 : 0;
    return n;
}

}  // namespace engine
