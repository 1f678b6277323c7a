#pragma once
// The garage: shows one bus at a time with its details panel, buys
// the bus on show with coins and saves the chosen bus for the gameplay
// scenes. Ownership is never kept here: each bus's BusStatus reads it.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusStatus;

class BusSelectionPane : public engine::Component {
public:
    std::vector<engine::ObjectRef> buses;
    std::vector<engine::ObjectRef> busSpecs;
    engine::ObjectRef buyBtn;
    engine::ObjectRef playBtn;
    engine::ObjectRef necPanel;
    engine::CompRef<engine::Text> busPrice;
    std::int32_t currentIndex = 0;

    void on_start() override;
    void on_frame() override;
    void OnNextButtonClick();
    void OnBackButtonClick();
    void DisableBuses();
    void OnBuyBus();
    void OnCloseNecPanel();
    void OnSelectBus();

    static void describe(engine::Describer<BusSelectionPane>& d);

private:
    void show_current();
    void apply_button_rule();
    BusStatus* current_status();

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
