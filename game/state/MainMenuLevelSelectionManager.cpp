#include "game/state/MainMenuLevelSelectionManager.h"

#include "engine/core/Log.h"

namespace game {

void MainMenuLevelSelectionManager::on_frame() { SceneToLoad(); }

void MainMenuLevelSelectionManager::SceneToLoad() {
    const bool parking = sceneToLoad == 1;
    if (engine::Object* panel = parking ? parkingLevelsPanel.get() : pickDropLevelsPanel.get()) {
        panel->set_active(true);
        return;
    }
    // Checked every frame, so the fault is logged once.
    if (reported_missing_) return;
    reported_missing_ = true;
    engine::Log::warning("STATE: MainMenuLevelSelectionManager on '" + object().path() +
                         "': " + (parking ? "parkingLevelsPanel" : "pickDropLevelsPanel") + " is not set");
}

void MainMenuLevelSelectionManager::describe(engine::Describer<MainMenuLevelSelectionManager>& d) {
    d.field("sceneToLoad", &MainMenuLevelSelectionManager::sceneToLoad);
    d.field("pickDropLevelsPanel", &MainMenuLevelSelectionManager::pickDropLevelsPanel);
    d.field("parkingLevelsPanel", &MainMenuLevelSelectionManager::parkingLevelsPanel);
    d.method("SceneToLoad", &MainMenuLevelSelectionManager::SceneToLoad);
}

}  // namespace game
