/*
 * Sorts the bus's solid contacts by tag and hands them to the level manager, which lets the first
 * outcome stand. The manager is resolved only after a tag has matched, so ordinary contacts never
 * need it.
 */
#include "game/parking/CollisionDetector.h"

#include "game/parking/GameManager.h"
#include "game/state/Tags.h"

namespace game {

void CollisionDetector::on_collision_enter(engine::Object& other) {
    const bool fail = other.compare_tag(tags::fail_point);
    const bool target = other.compare_tag(tags::target_point);
    if (!fail && !target) return;
    GameManager* manager = faults_.component(*this, &CollisionDetector::gameManager);
    if (!manager) return;
    if (fail) manager->OnGameFail(other.position());
    if (target) manager->OnLevelComplete();
}

void CollisionDetector::describe(engine::Describer<CollisionDetector>& d) {
    d.field("gameManager", &CollisionDetector::gameManager);
}

}  // namespace game
