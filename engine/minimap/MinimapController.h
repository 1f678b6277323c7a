#pragma once
// The minimap: a top-down view around a followed object (the bus) that
// shows the scene's markers. Disabled, or on a hidden object, it shows none.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/minimap/MinimapMarker.h"

namespace engine {

class MinimapController : public Component {
public:
    ObjectRef target;      // centre of the map; none means the scene origin
    float range = 150.0f;  // world units from the centre to the map's edge

    // Markers the map draws now, in scene order: shown markers on active
    // objects, and none while the controller itself is disabled or hidden.
    std::vector<MinimapMarker*> visible_markers() const;
    Vec3 centre() const;

    static void describe(Describer<MinimapController>& d);
};

}  // namespace engine
