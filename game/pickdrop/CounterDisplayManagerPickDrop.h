#pragma once
// The level's time limit, counted down on screen as minutes and seconds;
// running out fails the level. Free mode has no limit.
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class CounterDisplayManagerPickDrop : public engine::Component {
public:
    bool failad = false;
    float minutes = 0.0f;
    float seconds = 0.0f;
    engine::CompRef<engine::Text> CrntTimeText;
    std::int32_t currentLevel = 0;
    bool isFreeMode = false;

    void LevelTimeSetter();

    void on_created() override;
    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<CounterDisplayManagerPickDrop>& d);

private:
    ConfigFaults faults_{"PICKDROP"};
    // The countdown line last built and the two whole numbers it shows: it
    // is built again only when one of them changes.
    bool built_ = false;
    long shown_minutes_ = 0;
    long shown_seconds_ = 0;
    std::string line_;
};

}  // namespace game
