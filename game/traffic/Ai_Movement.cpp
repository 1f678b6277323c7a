/*
 * Caches its own object's animator at start, and on contact with the player destroys the whole
 * object, not just this component.
 */
#include "game/traffic/Ai_Movement.h"

#include "game/state/Tags.h"

namespace game {

void Ai_Movement::on_start() { animator = object().get<engine::Animator>(); }

void Ai_Movement::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag(tags::player)) destroy(&object());
}

void Ai_Movement::describe(engine::Describer<Ai_Movement>& d) { d.field("animator", &Ai_Movement::animator); }

}  // namespace game
