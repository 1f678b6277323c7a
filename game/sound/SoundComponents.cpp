/*
 * Ties each sound component type to the string it is registered under. The string is written apart
 * from the type, so renaming a class does not change its registered name.
 */
#include "game/sound/SoundComponents.h"

#include "engine/content/Registry.h"
#include "game/sound/BoardingSounds.h"
#include "game/sound/ButtonClickSound.h"
#include "game/sound/CrashSound.h"
#include "game/sound/EngineSound.h"
#include "game/sound/LevelSounds.h"
#include "game/sound/MusicButtons.h"

namespace game {

void register_sound_components(engine::Registry& r) {
    r.add<ButtonClickSound>("ButtonClickSound");
    r.add<LevelSounds>("LevelSounds");
    r.add<MusicButtons>("MusicButtons");
    r.add<BoardingSounds>("BoardingSounds");
    r.add<EngineSound>("EngineSound");
    r.add<CrashSound>("CrashSound");
}

}  // namespace game
