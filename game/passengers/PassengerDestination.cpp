/*
 * Logs and removes objects tagged as passengers when they enter; anything else that enters is
 * ignored.
 */
#include "game/passengers/PassengerDestination.h"

#include "engine/core/Log.h"
#include "game/state/Tags.h"

namespace game {

void PassengerDestination::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::passenger)) return;
    engine::Log::info("PICKDROP: passenger '" + other.name() + "' left at '" + object().path() + "'");
    destroy(&other);
}

}  // namespace game
