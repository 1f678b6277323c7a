#pragma once
// Lock display of the timed parking list: every frame, the lock of each
// level from 2 to 16 that the saved store unlocks is hidden (as far as the
// list has locks).
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusParkingLevelUnlocker : public engine::Component {
public:
    // Element N - 2 is the lock of level N.
    std::vector<engine::ObjectRef> lvlLocks;
    // The menu controller's levelUnLockedParking, copied when the scene starts.
    std::int32_t levelUnlocked = 0;

    static constexpr int kLastLevel = 16;

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<BusParkingLevelUnlocker>& d);

private:
    ConfigFaults faults_{"MENU"};
};

}  // namespace game
