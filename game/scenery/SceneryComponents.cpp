/*
 * Adds the scenery component types to the engine's registry, each under a string that matches its
 * class name exactly, so renaming a class here leaves its registered name unchanged unless the
 * string is edited too.
 */
#include "game/scenery/SceneryComponents.h"

#include "engine/content/Registry.h"
#include "game/scenery/Animation.h"
#include "game/scenery/TrafictyreRotate.h"
#include "game/scenery/csAnimationPlay.h"
#include "game/scenery/move1.h"
#include "game/scenery/roa.h"
#include "game/scenery/rot.h"
#include "game/scenery/tyreRotate.h"

namespace game {

void register_scenery_components(engine::Registry& r) {
    r.add<TrafictyreRotate>("TrafictyreRotate");
    r.add<roa>("roa");
    r.add<rot>("rot");
    r.add<tyreRotate>("tyreRotate");
    r.add<move1>("move1");
    r.add<csAnimationPlay>("csAnimationPlay");
    r.add<Animation>("Animation");
}

}  // namespace game
