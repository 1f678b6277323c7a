/*
 * Plays the clip on contact with a tagged object, spaced out by real time.
 */
#include "game/sound/CrashSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/state/Tags.h"

namespace game {

void CrashSound::on_collision_enter(engine::Object& other) {
    if (!other.compare_tag(tags::fail_point)) return;
    // Real time: the level's end stops game time at once.
    const double now = runtime().clock().real_time;
    if (now - last_ < gap) return;
    // Moves only when the clip plays: with a gap of 1, contacts at 0, 0.6 and 1.1 seconds sound at
    // 0 and 1.1.
    last_ = now;
    engine::Audio::of(runtime()).play_once(clip, volume);
}

void CrashSound::describe(engine::Describer<CrashSound>& d) {
    d.field("clip", &CrashSound::clip);
    d.field("volume", &CrashSound::volume);
    d.field("gap", &CrashSound::gap);
}

}  // namespace game
