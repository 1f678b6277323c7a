#include "game/passengers/PassengerDestination.h"

#include "game/state/Tags.h"

namespace game {

void PassengerDestination::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag(tags::passenger)) destroy(&other);
}

}  // namespace game
