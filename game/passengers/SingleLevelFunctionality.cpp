/*
 * Shows the pick-up stop at scene start; the drop and finish stops are registered for scene
 * content but not switched here.
 */
#include "game/passengers/SingleLevelFunctionality.h"

#include "game/state/SceneRefs.h"

namespace game {

void SingleLevelFunctionality::on_start() { refs::set_shown(pickUpPoint, true); }

void SingleLevelFunctionality::describe(engine::Describer<SingleLevelFunctionality>& d) {
    d.field("dropPoint", &SingleLevelFunctionality::dropPoint);
    d.field("pickUpPoint", &SingleLevelFunctionality::pickUpPoint);
    d.field("finishPoint", &SingleLevelFunctionality::finishPoint);
}

}  // namespace game
