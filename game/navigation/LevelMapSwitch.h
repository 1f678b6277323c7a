#pragma once
// The smaller minimap of the pick-and-drop levels: its object is hidden in
// free mode (saved "mode" 1), where the level controller shows the large one.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class LevelMapSwitch : public engine::Component {
public:
    void on_created() override;
    static void describe(engine::Describer<LevelMapSwitch>&) {}
};

}  // namespace game
