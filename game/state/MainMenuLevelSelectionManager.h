#pragma once
// Keeps the menu's chosen level list open: the parking list when
// sceneToLoad is 1, the pick-and-drop list otherwise. It only ever shows.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/state/ConfigFaults.h"

namespace game {

class MainMenuLevelSelectionManager : public engine::Component {
public:
    std::int32_t sceneToLoad = 0;
    engine::ObjectRef pickDropLevelsPanel;
    engine::ObjectRef parkingLevelsPanel;

    void on_frame() override;
    void SceneToLoad();

    static void describe(engine::Describer<MainMenuLevelSelectionManager>& d);

private:
    // Checked every frame, so each fault is logged once.
    ConfigFaults faults_{"STATE"};
};

}  // namespace game
