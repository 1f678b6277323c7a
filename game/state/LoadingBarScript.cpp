/*
 * Hides the slider at start, then on a later frame call shows it and starts a routine that loads
 * LoadingSceneName. The routine polls the load once a frame and passes its progress to
 * show_progress, which feeds both the slider and the text. loadScene marks the load as begun.
 */
#include "game/state/LoadingBarScript.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "game/state/LoadingProgress.h"

namespace game {

void LoadingBarScript::on_start() {
    if (engine::Object* bar = sliderBar.object())
        bar->set_active(false);
    else
        faults_.missing(*this, &LoadingBarScript::sliderBar);
}

void LoadingBarScript::on_frame() {
    if (loadScene) return;
    loadScene = true;
    if (engine::Object* bar = sliderBar.object()) bar->set_active(true);
    if (engine::Text* text = loadingText.get()) text->text = "Loading...";
    start_routine(LoadNewScene(LoadingSceneName));
}

// The name is taken by value, so the coroutine keeps its own copy across the waits.
engine::Routine LoadingBarScript::LoadNewScene(std::string sceneName) {
    const std::shared_ptr<engine::AsyncLoad> operation = runtime().load_scene_async(sceneName);
    // The loop ends without a last update once the load is done; the bar already reads full from
    // 0.9.
    while (!operation->done()) {
        show_progress(operation->progress());
        co_await engine::next_frame();
    }
}

void LoadingBarScript::show_progress(float progress) {
    if (engine::Slider* bar = sliderBar.get()) bar->set_value(loading_bar_value(progress));
    if (engine::Text* text = loadingText.get())
        text->text = percent_text(progress);
    else
        faults_.missing(*this, &LoadingBarScript::loadingText);
}

void LoadingBarScript::describe(engine::Describer<LoadingBarScript>& d) {
    d.field("loadScene", &LoadingBarScript::loadScene);
    d.field("LoadingSceneName", &LoadingBarScript::LoadingSceneName);
    d.field("loadingText", &LoadingBarScript::loadingText);
    d.field("sliderBar", &LoadingBarScript::sliderBar);
    d.field("sceneToLoad", &LoadingBarScript::sceneToLoad);
    d.method("LoadNewScene", &LoadingBarScript::LoadNewScene);
}

}  // namespace game
