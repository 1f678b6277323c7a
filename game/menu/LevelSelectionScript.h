#pragma once
// The plain level list: when the scene starts, only the buttons up to the
// saved "UnlockedLevel" index are usable.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class LevelSelectionScript : public engine::Component {
public:
    std::vector<engine::CompRef<engine::Button>> levelBtns;
    std::int32_t levelUnlocked = 0;

    void on_start() override;

    static void describe(engine::Describer<LevelSelectionScript>& d);

private:
    void set_usable(std::size_t i, bool usable);

    ConfigFaults faults_{"MENU"};
};

}  // namespace game
