#pragma once
// The sign over the turntable: while the bus on show is not owned it shows
// a lock and the bus's price, so a player sees what a bus costs before
// pressing buy. It reads the garage's current bus every frame.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusSelectionPane;
class BusStatus;

class BusLockSign : public engine::Component {
public:
    engine::CompRef<BusSelectionPane> pane;
    engine::ObjectRef sign;
    engine::CompRef<engine::Text> price_text;

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<BusLockSign>& d);

private:
    const BusStatus* bus_on_show();
    void update();

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
