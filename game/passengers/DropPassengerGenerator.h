#pragma once
// Out of one group of alighting passengers per level, switches on the group
// of the current level. Disabled in the scene until the drop point enables it.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class DropPassengerGenerator : public engine::Component {
public:
    std::vector<engine::ObjectRef> lvlDropPassengers;
    std::int32_t levelSelected = 0;

    void LevelPassengerGenerator();
    // Puts every group where its passengers are to appear (by the bus's door).
    void move_groups_to(const engine::Vec3& position, const engine::Quat& rotation);

    void on_start() override;

    static void describe(engine::Describer<DropPassengerGenerator>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
