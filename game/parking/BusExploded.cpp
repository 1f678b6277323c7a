/*
 * Shows the explosion object, then plays the sound if one is set; a missing sound is passed over,
 * while the effect object goes through faults_.
 */
#include "game/parking/BusExploded.h"

namespace game {

void BusExploded::BusExplosionFunction() {
    faults_.show(*this, &BusExploded::BusExplosion, true);
    if (engine::AudioSource* sound = explosionSound.get()) sound->play();
}

void BusExploded::describe(engine::Describer<BusExploded>& d) {
    d.field("BusExplosion", &BusExploded::BusExplosion);
    d.field("explosionSound", &BusExploded::explosionSound);
    d.method("BusExplosionFunction", &BusExploded::BusExplosionFunction);
}

}  // namespace game
