/*
 * Loads the main menu through a delayed call that names its method by string.
 */
#include "game/state/AAA.h"

#include "engine/core/Runtime.h"
#include "game/state/SceneTable.h"

namespace game {

void AAA::on_start() { invoke("Up", 3.0f); }

void AAA::Up() { runtime().load_scene(scenes::main_menu); }

void AAA::describe(engine::Describer<AAA>& d) { d.method("Up", &AAA::Up); }

}  // namespace game
