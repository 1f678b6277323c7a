/*
 * Keeps each animator's playing state and its clock. play and restart both pass the name through
 * knows, then assign it, which takes a fresh stamp, and zero the state time. A frame comes in
 * through on_frame or run_batch, and both end in advance, which adds frame time multiplied by
 * speed.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

std::uint64_t StampedName::next_stamp() {
    // Starts at 1: 0 is never a stamp, so a reader may start from it.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough: fetch_add is atomic, so no two calls get the same number, and no
    // other data is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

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

void Animator::on_frame() { advance(runtime().dt()); }

void Animator::run_batch(Component* const* first, std::size_t count) {
    // One scene, one frame: the same frame time for all.
    const float dt = first[0]->runtime().dt();
    // The cast is unchecked, so every entry must be an Animator; count must be at least 1, since
    // first[0] has already been read.
    for (std::size_t i = 0; i < count; ++i)
        if (first[i]->runs_on_frame()) static_cast<Animator*>(first[i])->advance(dt);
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
