#include "game/pickdrop/FreeModeStage.h"

#include "engine/minimap/MinimapMarker.h"

namespace game {

void FreeModeStage::on_enable() {
    engine::Object* drop = dropStop.get();
    if (!drop) return;
    // The last lap's drop-off left its marker off the map and the stop open.
    if (auto* marker = drop->get_in_children<engine::MinimapMarker>(true)) marker->isActive = true;
    drop->set_active(false);
}

void FreeModeStage::describe(engine::Describer<FreeModeStage>& d) { d.field("dropStop", &FreeModeStage::dropStop); }

}  // namespace game
