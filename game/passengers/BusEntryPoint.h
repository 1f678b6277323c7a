#pragma once
// The bus's door volume for the stop-component flow: every passenger that
// walks in is removed, and the second one moves the level to its next stage.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusEntryPoint : public engine::Component {
public:
    std::int32_t count = 0;

    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<BusEntryPoint>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
