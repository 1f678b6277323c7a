#pragma once
// Lock display of the parking list: every frame, each level from 2 to 10
// that the saved store unlocks loses its lock and shows its label.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class ParkingLevelUnlocker : public engine::Component {
public:
    // Element N - 2 is the lock of level N.
    std::vector<engine::ObjectRef> lvlLocks;
    // Element N - 1 is the label of level N: level 1's label is element 0 and is never changed.
    std::vector<engine::ObjectRef> lvltext;
    std::int32_t levelUnlocked = 0;

    static constexpr int kLastLevel = 10;

    void on_frame() override;

    static void describe(engine::Describer<ParkingLevelUnlocker>& d);

private:
    ConfigFaults faults_{"MENU"};
};

}  // namespace game
