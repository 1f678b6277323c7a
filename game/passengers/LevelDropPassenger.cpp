/*
 * Spawns the first passenger at start and the second after a pause, so the two do not appear on
 * top of each other.
 */
#include "game/passengers/LevelDropPassenger.h"

#include "engine/core/Runtime.h"

namespace game {

namespace {
constexpr float kSecondPassengerDelay = 2.0f;
}  // namespace

void LevelDropPassenger::on_start() { start_routine(PassengerGenerator()); }

engine::Routine LevelDropPassenger::PassengerGenerator() {
    spawn_here(&LevelDropPassenger::passenger1);
    co_await engine::wait_seconds(kSecondPassengerDelay);
    spawn_here(&LevelDropPassenger::passenger2);
}

void LevelDropPassenger::spawn_here(engine::TemplateRef LevelDropPassenger::*field) {
    // The member pointer serves twice: to read the template and to name the field when it is
    // unset.
    const engine::TemplateRef& passenger = this->*field;
    if (!passenger) {
        faults_.missing(*this, field);
        return;
    }
    // The place is read at each spawn, so a group moved during the pause spawns its second
    // passenger at the new spot.
    spawn(*passenger, object().position(), object().rotation());
}

void LevelDropPassenger::describe(engine::Describer<LevelDropPassenger>& d) {
    d.field("passenger1", &LevelDropPassenger::passenger1);
    d.field("passenger2", &LevelDropPassenger::passenger2);
    d.method("PassengerGenerator", &LevelDropPassenger::PassengerGenerator);
}

}  // namespace game
