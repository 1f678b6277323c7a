#pragma once
// The timed parking level's limit, counted down on screen as minutes and
// seconds; running out fails the level.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class CounterDisplayManagerParking : public engine::Component {
public:
    bool failad = false;
    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::CompRef<engine::Text> CrntTimeText;
    std::int32_t currentLevel = 0;

    // The limit of the saved level, in whole minutes.
    void LevelTimeSetter();

    void on_created() override;
    void on_frame() override;

    static void describe(engine::Describer<CounterDisplayManagerParking>& d);

private:
    ConfigFaults faults_{"PARKING"};
};

}  // namespace game
