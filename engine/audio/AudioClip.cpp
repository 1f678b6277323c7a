/*
 * Holds the single clip registry, built on the first call.
 */
#include "engine/audio/AudioClip.h"

namespace engine {

ClipRegistry& clip_registry() {
    static ClipRegistry registry;
    return registry;
}

}  // namespace engine
