#pragma once
// Places the next pair of waiting passengers for a free-mode pick-up.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class pickPassengerGenerator : public engine::Component {
public:
    engine::ObjectRef p1;
    engine::ObjectRef p2;
    std::vector<engine::TemplateRef> passengers;

    void GeneratePassenger();

    static void describe(engine::Describer<pickPassengerGenerator>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
