#pragma once
// Lets the bus move again the first time its object becomes active: a
// level places it where a frozen bus should be released.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusPickDropBrakeActivatorDeActivator : public engine::Component {
public:
    engine::ObjectRef bus;

    void on_start() override;

    static void describe(engine::Describer<BusPickDropBrakeActivatorDeActivator>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
