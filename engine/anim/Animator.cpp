/*
 * Keeps an object's current animation state and the time spent in it. Both ways of switching check
 * the name first, then reset the time that on_frame advances.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// An empty list accepts any name. Refused names are remembered in reported_, so a call repeated
// every frame logs once.
bool Animator::knows(const std::string& name) {
    if (states.empty() || std::find(states.begin(), states.end(), name) != states.end()) return true;
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        Log::error("ANIM: '" + object().path() + "' has no state '" + name + "'");
    }
    return false;
}

void Animator::play(const std::string& name) {
    if (name == state || !knows(name)) return;
    state = name;
    state_time.value = 0.0f;
}

void Animator::restart(const std::string& name) {
    if (!knows(name)) return;
    state = name;
    state_time.value = 0.0f;
}

void Animator::on_frame() {
    const float step = runtime().dt() * speed;
    // A step that isn't finite is dropped, because adding it once would spoil state_time until the
    // next switch.
    if (std::isfinite(step)) state_time.value += step;
}

void Animator::describe(Describer<Animator>& d) {
    d.field("state", &Animator::state);
    d.field("speed", &Animator::speed);
    d.field("states", &Animator::states);
    d.field("state_time", &Animator::state_time);
    d.method("play", &Animator::play);
    d.method("restart", &Animator::restart);
}

}  // namespace engine
