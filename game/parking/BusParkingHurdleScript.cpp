/*
 * Turns the bus's entry into a failed level: it looks up the level controller, fails the level
 * through it, then sets off the explosion and disables the countdown. Without a controller nothing
 * else happens.
 */
#include "game/parking/BusParkingHurdleScript.h"

#include "engine/core/Runtime.h"
#include "game/parking/BusExploded.h"
#include "game/parking/CounterDisplayManagerParking.h"
#include "game/parking/GamePlayParking.h"
#include "game/state/Tags.h"

namespace game {

void BusParkingHurdleScript::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::player)) return;
    auto* controller = find_component<GamePlayParking>();
    if (!controller) {
        faults_.scene(*this, "no GamePlayParking in the scene");
        return;
    }
    if (controller->decided()) return;
    controller->GameFailFunctionality();
    if (auto* explosion = find_component<BusExploded>())
        explosion->BusExplosionFunction();
    else
        faults_.scene(*this, "no BusExploded in the scene");
    // Reached even when the explosion is missing, which is only reported. A scene without a
    // countdown is accepted without a report.
    if (auto* countdown = find_component<CounterDisplayManagerParking>()) countdown->set_enabled(false);
}

void BusParkingHurdleScript::describe(engine::Describer<BusParkingHurdleScript>&) {}

}  // namespace game
