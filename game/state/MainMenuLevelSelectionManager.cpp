/*
 * Each frame, shows one of two level panels, picked by the current value of sceneToLoad.
 */
#include "game/state/MainMenuLevelSelectionManager.h"

namespace game {

void MainMenuLevelSelectionManager::on_frame() { SceneToLoad(); }

void MainMenuLevelSelectionManager::SceneToLoad() {
    using M = MainMenuLevelSelectionManager;
    // A change of sceneToLoad takes effect on the next frame, but the panel shown before is not
    // hidden here.
    faults_.show(*this, sceneToLoad == 1 ? &M::parkingLevelsPanel : &M::pickDropLevelsPanel, true);
}

void MainMenuLevelSelectionManager::describe(engine::Describer<MainMenuLevelSelectionManager>& d) {
    d.field("sceneToLoad", &MainMenuLevelSelectionManager::sceneToLoad);
    d.field("pickDropLevelsPanel", &MainMenuLevelSelectionManager::pickDropLevelsPanel);
    d.field("parkingLevelsPanel", &MainMenuLevelSelectionManager::parkingLevelsPanel);
    d.method("SceneToLoad", &MainMenuLevelSelectionManager::SceneToLoad);
}

}  // namespace game
