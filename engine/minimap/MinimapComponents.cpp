/*
 * Puts the minimap's component classes into the registry, each under a name spelled exactly like
 * its class.
 */
#include "engine/minimap/MinimapComponents.h"

#include "engine/content/Registry.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/minimap/MinimapRoads.h"

namespace engine {

void register_minimap_components(Registry& r) {
    r.add<MinimapController>("MinimapController");
    r.add<MinimapMarker>("MinimapMarker");
    r.add<MinimapRoads>("MinimapRoads");
}

}  // namespace engine
