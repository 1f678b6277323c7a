#pragma once
// Lock display of the pick-and-drop list: every frame, each level from 2 to
// 20 that the saved store unlocks loses its lock and shows its label.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class PickDropLevelUnlocker : public engine::Component {
public:
    // Element N - 2 belongs to level N, in both lists.
    std::vector<engine::ObjectRef> lvlLocks;
    std::vector<engine::ObjectRef> lvltext;
    std::int32_t levelUnlocked = 0;

    static constexpr int kLastLevel = 20;

    void on_frame() override;

    static void describe(engine::Describer<PickDropLevelUnlocker>& d);

private:
    ConfigFaults faults_{"MENU"};
};

}  // namespace game
