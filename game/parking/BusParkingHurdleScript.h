#pragma once
// On each obstacle's trigger volume in the timed parking scene: the bus
// driving into it fails the level at once, blows the bus up and stops the
// countdown. Other colliders, and a level already decided, are ignored.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "game/state/ConfigFaults.h"

namespace game {

class BusParkingHurdleScript : public engine::Component {
public:
    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<BusParkingHurdleScript>& d);

private:
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
