#pragma once
// The finish point of a pick-and-drop level: when the bus enters it, the
// bus is held, the countdown stops, and 3 seconds later the level completes.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/ConfigFaults.h"

namespace game {

class FinishPointPickDropScript : public engine::Component {
public:
    engine::ObjectRef Bus;
    engine::ObjectRef parkingProgress;
    engine::ObjectRef counterDisplayManager;
    engine::ObjectRef NextBtnForLevelCompletePanel;

    engine::Routine WaitForParking();

    void on_start() override;
    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<FinishPointPickDropScript>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
