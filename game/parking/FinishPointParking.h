#pragma once
// The finish point of a timed parking level: when the bus enters it, the
// bus is held, the countdown stops, and 3 seconds later the level completes
// and the saved level moves on to the next one (the last level stays, and
// its complete panel has no next-level button). Only the first entry of an
// undecided level counts.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/state/ConfigFaults.h"

namespace game {

class FinishPointParking : public engine::Component {
public:
    engine::ObjectRef Bus;
    engine::ObjectRef parkingProgress;
    engine::ObjectRef counterDisplayManager;
    engine::ObjectRef NextLevelBtnForGameComplete;

    static constexpr std::int32_t kLastLevel = 15;

    engine::Routine WaitForParking();

    void on_start() override;
    void on_trigger_enter(engine::Object& other) override;

    static void describe(engine::Describer<FinishPointParking>& d);

private:
    void advance_saved_level();

    bool waiting_ = false;
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
