/*
 * Takes the current level from the scene's controller, or from the saved store when there is none,
 * then hides every passenger group and shows the one for that level. Placing the groups is a
 * separate call that leaves their visibility alone.
 */
#include "game/passengers/DropPassengerGenerator.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneRefs.h"
#include "game/state/SavedNumbers.h"

namespace game {

void DropPassengerGenerator::on_start() {
    if (auto* controller = find_component<GamePlayPickDrop>()) {
        levelSelected = controller->levelNo;
    } else {
        faults_.scene(*this, "no GamePlayPickDrop in the scene; using the saved level");
        levelSelected = runtime().store().get_int(keys::level_no);
    }
    LevelPassengerGenerator();
}

void DropPassengerGenerator::LevelPassengerGenerator() {
    for (const engine::ObjectRef& group : lvlDropPassengers) refs::set_shown(group, false);
    const std::int32_t index = saved::previous(levelSelected);
    // With an index outside the list, or an empty list, every group stays hidden and a fault is
    // reported. The test for below zero must precede the cast, which would turn -1 into a huge
    // index.
    if (index >= 0 && index < static_cast<std::int32_t>(lvlDropPassengers.size()))
        refs::set_shown(lvlDropPassengers[static_cast<std::size_t>(index)], true);
    else
        faults_.field(*this, &DropPassengerGenerator::lvlDropPassengers,
                      "has no group of passengers for level " + std::to_string(levelSelected));
}

void DropPassengerGenerator::move_groups_to(const engine::Vec3& position, const engine::Quat& rotation) {
    for (const engine::ObjectRef& ref : lvlDropPassengers) {
        // Empty references are skipped. Hidden groups move too, so this works before or after the
        // level's group is chosen.
        if (engine::Object* group = ref.get()) {
            group->set_position(position);
            group->set_rotation(rotation);
        }
    }
}

void DropPassengerGenerator::describe(engine::Describer<DropPassengerGenerator>& d) {
    d.field("lvlDropPassengers", &DropPassengerGenerator::lvlDropPassengers);
    d.field("levelSelected", &DropPassengerGenerator::levelSelected);
    d.method("LevelPassengerGenerator", &DropPassengerGenerator::LevelPassengerGenerator);
}

}  // namespace game
