#pragma once
// Drives the on-screen handbrake from another control: a finger down on the
// control lets the handbrake go, lifting it applies the handbrake again.
#include "engine/content/Reflection.h"
#include "engine/ui/HitTest.h"
#include "game/state/ConfigFaults.h"

namespace game {

class CarBrakeHandler : public engine::PointerTarget {
public:
    engine::ObjectRef handBrake;

    void on_pointer_down(const engine::PointerEvent& event) override;
    void on_pointer_up(const engine::PointerEvent& event) override;

    static void describe(engine::Describer<CarBrakeHandler>& d);

private:
    void set_handbrake(bool applied);
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
