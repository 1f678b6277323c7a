/*
 * Ties the audio component's name to its class in the given registry.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"

namespace engine {

void register_audio_components(Registry& r) { r.add<AudioSource>("AudioSource"); }

}  // namespace engine
