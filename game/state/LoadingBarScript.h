#pragma once
// Loads a scene by name in the background and shows its progress on a bar
// and a percentage text. It starts on its first frame, so it sits on an
// object that stays hidden until the load is wanted.
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"
#include "game/state/ConfigFaults.h"

namespace game {

class LoadingBarScript : public engine::Component {
public:
    bool loadScene = false;
    std::string LoadingSceneName;
    engine::CompRef<engine::Text> loadingText;
    engine::CompRef<engine::Slider> sliderBar;
    std::int32_t sceneToLoad = 0;

    void on_start() override;
    void on_frame() override;
    engine::Routine LoadNewScene(std::string sceneName);

    static void describe(engine::Describer<LoadingBarScript>& d);

private:
    void show_progress(float progress);

    // A scene without its bar or text still loads; each is logged once.
    ConfigFaults faults_{"STATE"};
};

}  // namespace game
