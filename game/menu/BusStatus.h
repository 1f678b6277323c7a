#pragma once
// One bus of the garage: its price, and whether the player owns it, read
// from the saved store when it starts and every frame.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusStatus : public engine::Component {
public:
    bool isLocked = false;
    bool isFirstOne = false;
    std::int32_t busPrice = 0;
    std::int32_t busIndex = 0;

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<BusStatus>& d);

private:
    void check_ownership();

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
