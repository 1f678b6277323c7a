#pragma once
// The timed parking scene's level-specific object sets: at the start, only
// the set of the saved level shows. Level 13 has no set of its own, so the
// sets of levels 14 and 15 sit one slot down.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class parkingLevelManager : public engine::Component {
public:
    std::int32_t levelNo = 0;
    std::vector<engine::ObjectRef> lvls;

    void LevelDeactivator();

    void on_start() override;

    static void describe(engine::Describer<parkingLevelManager>& d);

private:
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
