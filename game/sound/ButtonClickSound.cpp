/*
 * Keeps one registration with the runtime's button clicks for the component's life and plays the
 * clip from its callback.
 */
#include "game/sound/ButtonClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace game {

void ButtonClickSound::on_created() {
    listener_ = engine::ButtonClicks::of(runtime()).listen([this](engine::Button&) {
        if (active_and_enabled()) engine::Audio::of(runtime()).play_once(clip, volume);
    });
}

void ButtonClickSound::on_destroy() {
    // The callback captures this component, so it is withdrawn here; 0 stands for no registration.
    if (listener_ != 0) engine::ButtonClicks::of(runtime()).forget(listener_);
    listener_ = 0;
}

void ButtonClickSound::describe(engine::Describer<ButtonClickSound>& d) {
    d.field("clip", &ButtonClickSound::clip);
    d.field("volume", &ButtonClickSound::volume);
}

}  // namespace game
