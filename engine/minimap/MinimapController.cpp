/*
 * Answers which markers the minimap shows and around which point, worked out from the scene at
 * each call with nothing cached.
 */
#include "engine/minimap/MinimapController.h"

#include "engine/core/Runtime.h"

namespace engine {

std::vector<MinimapMarker*> MinimapController::visible_markers() const {
    std::vector<MinimapMarker*> out;
    if (!active_and_enabled()) return out;
    for (MinimapMarker* marker : runtime().find_components<MinimapMarker>())
        if (marker->shown()) out.push_back(marker);
    return out;
}

Vec3 MinimapController::centre() const {
    // A reference that yields no object falls back to the origin as well.
    const Object* followed = target.get();
    return followed ? followed->position() : Vec3(0.0f);
}

void MinimapController::describe(Describer<MinimapController>& d) {
    d.field("target", &MinimapController::target);
    d.field("range", &MinimapController::range);
}

}  // namespace engine
