#include "game/sound/MusicButtons.h"

#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SceneRefs.h"

namespace game {

void MusicButtons::on_start() {
    const GamePlayPickDrop* l = level.get();
    if (!l) return;
    // The saved setting as the controller read it at creation: 0 plays the music.
    const bool music_on = l->musicStatus == 0;
    refs::set_shown(l->soundOnBtn, !music_on);
    refs::set_shown(l->soundOffBtn, music_on);
}

void MusicButtons::describe(engine::Describer<MusicButtons>& d) { d.field("level", &MusicButtons::level); }

}  // namespace game
