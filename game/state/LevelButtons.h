#pragma once
// What the panel buttons of every level controller share: the saved music
// setting applied to the level music, and the pause that holds the bus and
// the game's time behind the pause panel.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
class Runtime;
}  // namespace engine

namespace game::level {

// Saved "Music": 1 stops the music, 0 plays it, anything else leaves it as it is.
void apply_music_status(engine::AudioSource* music, std::int32_t status);

// Pausing hides the driving screen's parts, shows the panel, holds the bus
// (when it has a body) and stops time; resuming undoes each of those.
void pause(engine::Runtime& runtime, const std::vector<engine::ObjectRef>& screen, const engine::ObjectRef& panel,
           engine::RigidBody* bus);
void resume(engine::Runtime& runtime, const std::vector<engine::ObjectRef>& screen, const engine::ObjectRef& panel,
            engine::RigidBody* bus);

}  // namespace game::level
