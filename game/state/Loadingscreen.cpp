/*
 * On start, schedules by name, with a half-second delay, the method that loads the main menu by
 * its build index.
 */
#include "game/state/Loadingscreen.h"

#include "engine/core/Runtime.h"
#include "game/state/SceneTable.h"

namespace game {

void Loadingscreen::on_start() { invoke("laodnewScene", 0.5f); }

void Loadingscreen::laodnewScene() { runtime().load_scene(scenes::main_menu); }

void Loadingscreen::describe(engine::Describer<Loadingscreen>& d) {
    d.method("laodnewScene", &Loadingscreen::laodnewScene);
}

}  // namespace game
