/*
 * Ends a boarding or an alighting only while that stage is current, so a late or repeated call
 * returns false and changes nothing.
 */
#include "game/passengers/BoardingRun.h"

namespace game {

bool BoardingRun::end_boarding(bool last_stop) {
    if (stage_ != BoardingStage::boarding) return false;
    stage_ = last_stop ? BoardingStage::to_drop_off : BoardingStage::to_pick_up;
    return true;
}

bool BoardingRun::end_alighting() {
    if (stage_ != BoardingStage::alighting) return false;
    stage_ = BoardingStage::delivered;
    return true;
}

}  // namespace game
