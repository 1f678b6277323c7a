#pragma once
// A waiting passenger's walk to the bus: disabled until a boarding starts,
// then every frame straight towards the bus's entry point.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class PickUpPassenger : public engine::Component {
public:
    float movementSpeed = 0.0f;
    engine::ObjectRef man;
    engine::ObjectRef pos;

    void People_animation();

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<PickUpPassenger>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
