/*
 * Spawns two passengers per call, template 0 at p1 and template 1 at p2, or reports a fault and
 * spawns neither when a spot or template is not set.
 */
#include "game/passengers/pickPassengerGenerator.h"

#include "engine/core/Runtime.h"

namespace game {

void pickPassengerGenerator::GeneratePassenger() {
    engine::Object* spot1 = p1.get();
    engine::Object* spot2 = p2.get();
    // The size test comes before the two entries are read. Templates after the second are not
    // used.
    if (!spot1 || !spot2 || passengers.size() < 2 || !passengers[0] || !passengers[1]) {
        faults_.scene(*this, "needs both spawn spots and two passenger templates");
        return;
    }
    // Copies take the spot's position but not its rotation.
    engine::Object* first = spawn(*passengers[0], spot1->position(), engine::identity_rotation());
    engine::Object* second = spawn(*passengers[1], spot2->position(), engine::identity_rotation());
    // Crossed on purpose: each copy hangs under the other spot.
    if (first) first->set_parent(spot2, true);
    // Either spawn may have given null, so each copy is tested separately.
    if (second) second->set_parent(spot1, true);
}

void pickPassengerGenerator::describe(engine::Describer<pickPassengerGenerator>& d) {
    d.field("p1", &pickPassengerGenerator::p1);
    d.field("p2", &pickPassengerGenerator::p2);
    d.field("passengers", &pickPassengerGenerator::passengers);
    d.method("GeneratePassenger", &pickPassengerGenerator::GeneratePassenger);
}

}  // namespace game
