#pragma once
// An alighting passenger's walk: every frame straight towards the passengers'
// destination, facing it.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class CubeDropPassenger : public engine::Component {
public:
    float movementSpeed = 0.0f;
    engine::ObjectRef man;
    engine::ObjectRef pos;

    void People_animation();

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<CubeDropPassenger>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
