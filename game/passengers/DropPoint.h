#pragma once
// A drop-off stop with its own trigger volume: when the bus enters, the bus
// is held, a parking display shows for 5 seconds and the finish point is
// switched on; then the pick-and-drop camera shows the passengers leaving.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/ConfigFaults.h"

namespace game {

class DropPoint : public engine::Component {
public:
    engine::ObjectRef Canvas;
    engine::ObjectRef Bus;
    engine::ObjectRef finishPoint;
    engine::ObjectRef ParkingPoints;
    engine::ObjectRef MainCamera;
    engine::ObjectRef parkingProgress;
    engine::ObjectRef dropPointNavigation;
    engine::ObjectRef finishPointNavigation;
    engine::ObjectRef pickDropCamera;
    engine::ObjectRef timerCounter;
    bool DoorOpen = false;
    bool PassengersDropped = false;
    float fillingSpeed = 0.0f;

    engine::Routine WaitForParking();

    // Once the passengers are on their way: the bus moves again and the
    // driving camera and screen come back, so the player can drive to the
    // finish point. Once per arrival.
    void give_back_driving();
    bool holding_bus() const { return holding_; }

    void on_start() override;
    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<DropPoint>& d);

private:
    void release_passengers();
    void enable_pick_drop_camera(bool enabled);

    bool holding_ = false;
    bool camera_switched_ = false;
    ConfigFaults faults_{"PICKDROP"};
};

}  // namespace game
