/*
 * Both contact callbacks lead to one function, which drops anything that is not the bus or comes
 * too soon, then logs and plays the clip.
 */
#include "game/traffic/BusTouchSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/traffic/BusContact.h"

namespace game {

void BusTouchSound::touched(engine::Object& other) {
    if (!part_of_bus(other)) return;
    // Real time: a touch that ends the level still sounds once.
    const double now = runtime().clock().real_time;
    if (now - last_ < gap) return;
    // Only a touch that sounds moves last_: with gap 1, touches at 10.0, 10.6 and 11.1 sound, stay
    // quiet and sound.
    last_ = now;
    engine::Log::info("TRAFFIC: the bus touched '" + object().path() + "'");
    engine::Audio::of(runtime()).play_once(clip, volume);
}

void BusTouchSound::describe(engine::Describer<BusTouchSound>& d) {
    d.field("clip", &BusTouchSound::clip);
    d.field("volume", &BusTouchSound::volume);
    d.field("gap", &BusTouchSound::gap);
}

}  // namespace game
