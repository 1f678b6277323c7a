#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Sound is on until a scene sets the saved volume.
float g_master = 1.0f;
std::unique_ptr<AudioBackend>& slot() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}
}  // namespace

float Audio::master_volume() { return g_master; }

void Audio::set_master_volume(float volume) {
    g_master = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    backend().set_master_volume(g_master);
}

AudioBackend& Audio::backend() {
    auto& b = slot();
    if (!b) {
        b = std::make_unique<SilentBackend>();
        b->set_master_volume(g_master);
    }
    return *b;
}

void Audio::set_backend(std::unique_ptr<AudioBackend> backend) {
    slot() = std::move(backend);
    Audio::backend().set_master_volume(g_master);
}

}  // namespace engine
