#include "game/GameComponents.h"

#include "engine/content/Registry.h"
#include "game/state/AAA.h"
#include "game/state/LoadingBarScript.h"
#include "game/state/Loadingscreen.h"
#include "game/state/MainMenuLevelSelectionManager.h"

namespace game {

void register_components() {
    auto& r = engine::Registry::instance();
    r.add<AAA>("AAA");
    r.add<Loadingscreen>("Loadingscreen");
    r.add<LoadingBarScript>("LoadingBarScript");
    r.add<MainMenuLevelSelectionManager>("MainMenuLevelSelectionManager");
}

}  // namespace game
