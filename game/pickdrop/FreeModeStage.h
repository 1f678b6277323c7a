#pragma once
// One stage of the free-mode circuit. Each time the circuit comes round to
// it again, its drop-off stop waits hidden for the next boarding and its map
// marker is ready to show, so a new lap plays like the first.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class FreeModeStage : public engine::Component {
public:
    engine::ObjectRef dropStop;

    // Runs when the stage is activated, the first time included.
    void on_enable() override;

    static void describe(engine::Describer<FreeModeStage>& d);
};

}  // namespace game
