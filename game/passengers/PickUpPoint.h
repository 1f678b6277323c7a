#pragma once
// A pick-up stop with its own trigger volume: when the bus enters, a parking
// display shows for 5 seconds, then the stop hands over to the drop-off
// stage and its waiting passengers walk to the bus.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/passengers/BoardingRun.h"
#include "game/state/ConfigFaults.h"

namespace game {

class PickUpPoint : public engine::Component {
public:
    engine::ObjectRef vdxCanvas;
    engine::ObjectRef dropPoint;
    engine::ObjectRef ParkingPoints;
    engine::ObjectRef ParkingProgress;
    engine::ObjectRef mainCamera;
    engine::ObjectRef timer;
    engine::ObjectRef pickUpPointNavigation;
    engine::ObjectRef dropPointNavigation;
    std::vector<engine::ObjectRef> PickupPassengers;

    void BasicPickUpFunctionality();
    engine::Routine WaitForParking();

    // After a hand-over, once the passengers are aboard: the driving camera
    // and controls come back, so the player can drive on. Once per hand-over.
    void give_back_driving();
    bool handed_over() const { return run_.stage() != BoardingStage::to_pick_up; }

    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<PickUpPoint>& d);

private:
    bool all_passengers_aboard() const;
    void open_bus();

    // Handed over: boarding; driving given back: on to the drop-off.
    BoardingRun run_;
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
