/*
 * Applies the music setting and switches a level between driving and paused. Nothing is remembered
 * between pause and resume, so both need the same screen parts, panel and body.
 */
#include "game/state/LevelButtons.h"

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "game/state/SceneRefs.h"

namespace game::level {

void apply_music_status(engine::AudioSource* music, std::int32_t status) {
    if (!music) return;
    if (status == 1)
        music->stop();
    else if (status == 0)
        music->play();
}

void pause(engine::Runtime& runtime, const std::vector<engine::ObjectRef>& screen, const engine::ObjectRef& panel,
           engine::RigidBody* bus) {
    for (const engine::ObjectRef& part : screen) refs::set_shown(part, false);
    refs::set_shown(panel, true);
    if (bus) bus->kinematic = true;
    runtime.set_time_scale(0.0f);
}

// Sets fixed values, not the ones found at the pause: all listed parts shown, the body
// non-kinematic and time scale 1.
void resume(engine::Runtime& runtime, const std::vector<engine::ObjectRef>& screen, const engine::ObjectRef& panel,
            engine::RigidBody* bus) {
    refs::set_shown(panel, false);
    for (const engine::ObjectRef& part : screen) refs::set_shown(part, true);
    if (bus) bus->kinematic = false;
    runtime.set_time_scale(1.0f);
}

}  // namespace game::level
