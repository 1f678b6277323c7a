#include "game/passengers/SingleLevelFunctionality.h"

#include "game/pickdrop/SceneSwitch.h"

namespace game {

void SingleLevelFunctionality::on_start() { pickdrop::set_shown(pickUpPoint, true); }

void SingleLevelFunctionality::describe(engine::Describer<SingleLevelFunctionality>& d) {
    d.field("dropPoint", &SingleLevelFunctionality::dropPoint);
    d.field("pickUpPoint", &SingleLevelFunctionality::pickUpPoint);
    d.field("finishPoint", &SingleLevelFunctionality::finishPoint);
}

}  // namespace game
