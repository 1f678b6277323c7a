#pragma once
// The record of each pick-and-drop level on its button in the level list:
// every frame, a level with a saved record shows its stars and best time
// (the button's "Record" part, with "Star1" to "Star3" and "Best"); a level
// without one shows neither.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class PickDropLevelRecords : public engine::Component {
public:
    // Element N - 1 is the button of level N.
    std::vector<engine::ObjectRef> levelBtns;

    void on_start() override;
    void on_frame() override;

    static void describe(engine::Describer<PickDropLevelRecords>& d);

private:
    struct Parts {
        engine::ObjectRef record;
        std::vector<engine::CompRef<engine::Image>> stars;
        engine::CompRef<engine::Text> best;
    };
    void show(const Parts& parts, int level) const;

    std::vector<Parts> parts_;
    ConfigFaults faults_{"MENU"};
};

}  // namespace game
