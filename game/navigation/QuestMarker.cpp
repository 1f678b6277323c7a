/*
 * Drops the height from the object's position: an object at (3, 7, 5) gives (3, 5).
 */
#include "game/navigation/QuestMarker.h"

namespace game {

engine::Vec2 QuestMarker::position() const {
    const engine::Vec3 p = object().position();
    return {p.x, p.z};
}

void QuestMarker::describe(engine::Describer<QuestMarker>& d) {
    d.field("icon", &QuestMarker::icon);
    d.field("image", &QuestMarker::image);
}

}  // namespace game
