/*
 * Watches the level controller from frame to frame and plays a clip on each change. The panels'
 * last state and the last purse value are kept as members, set first in on_start() and renewed in
 * every frame that finds a controller. The reward's coins are the one delayed cue: the complete
 * panel's appearance sets a due time, and a later check plays them.
 */
#include "game/sound/LevelSounds.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/pickdrop/GamePlayPickDrop.h"

namespace game {

namespace {
bool shown(const engine::ObjectRef& panel) {
    const engine::Object* o = panel.get();
    return o && o->active();
}
}  // namespace

void LevelSounds::on_start() {
    if (const GamePlayPickDrop* l = level.get()) {
        complete_shown_ = shown(l->levelCompletePanel);
        fail_shown_ = shown(l->levelFailPanel);
        paid_ = l->freeModeCoins;
    }
}

void LevelSounds::on_frame() {
    const GamePlayPickDrop* l = level.get();
    if (!l) return;
    // Real time, because game time may stand still behind the end panel.
    const double now = runtime().clock().real_time;
    const bool complete = shown(l->levelCompletePanel);
    if (complete && !complete_shown_) {
        play(complete_clip);
        coins_due_ = now + coin_delay;
    }
    complete_shown_ = complete;
    const bool fail = shown(l->levelFailPanel);
    if (fail && !fail_shown_) play(fail_clip);
    fail_shown_ = fail;
    // A free-mode delivery is paid at once.
    if (l->freeModeCoins > paid_) play(coin_clip);
    // Follows the purse down as well, so a later rise is measured from the lower value.
    paid_ = l->freeModeCoins;
    if (coins_due_ >= 0.0 && now >= coins_due_) {
        play(coin_clip);
        // Back to negative, so the coins sound once for each appearance of the panel.
        coins_due_ = -1.0;
    }
}

void LevelSounds::play(const std::string& clip) { engine::Audio::of(runtime()).play_once(clip, volume); }

void LevelSounds::describe(engine::Describer<LevelSounds>& d) {
    d.field("level", &LevelSounds::level);
    d.field("complete_clip", &LevelSounds::complete_clip);
    d.field("fail_clip", &LevelSounds::fail_clip);
    d.field("coin_clip", &LevelSounds::coin_clip);
    d.field("volume", &LevelSounds::volume);
    d.field("coin_delay", &LevelSounds::coin_delay);
}

}  // namespace game
