/*
 * Exposes the marker's shown flag, icon and colour as named fields for reflection.
 */
#include "engine/minimap/MinimapMarker.h"

namespace engine {

void MinimapMarker::describe(Describer<MinimapMarker>& d) {
    d.field("isActive", &MinimapMarker::isActive);
    d.field("icon", &MinimapMarker::icon);
    d.field("color", &MinimapMarker::color);
}

}  // namespace engine
