#pragma once
// One level's pair of alighting passengers: when the group first starts it
// spawns its two templates, 2 seconds apart, where the group stands.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/ConfigFaults.h"

namespace game {

class LevelDropPassenger : public engine::Component {
public:
    engine::TemplateRef passenger1;
    engine::TemplateRef passenger2;

    engine::Routine PassengerGenerator();

    void on_start() override;

    static void describe(engine::Describer<LevelDropPassenger>& d);

private:
    void spawn_here(engine::TemplateRef LevelDropPassenger::*passenger);
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
