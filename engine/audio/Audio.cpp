/*
 * Keeps the master volume and the backend that plays sound. The volume lives here and is handed to
 * each new backend, so replacing one doesn't lose it.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// Records the runtime on each call, because the silent backend made later reads its clock.
Audio& Audio::of(Runtime& runtime) {
    Audio& audio = runtime.services().get<Audio>();
    audio.runtime_ = &runtime;
    return audio;
}

void Audio::set_master_volume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    backend().set_master_volume(master_);
}

AudioBackend& Audio::backend() {
    if (!backend_) {
        Runtime* runtime = runtime_;
        backend_ = std::make_unique<SilentBackend>([runtime] { return runtime ? runtime->clock().real_time : 0.0; });
        backend_->set_master_volume(master_);
    }
    return *backend_;
}

void Audio::set_backend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    // The parameter hides the method, hence this->. After a nullptr, the call builds the silent
    // backend.
    this->backend().set_master_volume(master_);
}

VoiceId Audio::play_once(const std::string& clip, float volume) {
    ClipPtr data = clip_registry().find(clip);
    if (!data) {
        // insert reports true only for a new name, which limits the log to one line per clip.
        if (unknown_clips_.insert(clip).second) Log::error("AUDIO: no clip named '" + clip + "' to play");
        return 0;
    }
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    return backend().play(data, false, v);
}

}  // namespace engine
