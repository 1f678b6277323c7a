#pragma once
// A volume that switches a group of traffic on the first time the player's
// bus drives into it; nothing switches the group off again.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class TrafficActivator : public engine::Component {
public:
    engine::ObjectRef traffic;

    // Only the entering collider's own object counts, not the body it belongs to.
    void on_trigger_enter(engine::Object& other) override;
    static void describe(engine::Describer<TrafficActivator>& d);

private:
    ConfigFaults faults_{"TRAFFIC"};
};

}  // namespace game
