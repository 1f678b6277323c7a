#pragma once
// A point of interest drawn on the minimap, at its object's position. It is
// drawn while `isActive` is set, the marker is enabled and its object is
// active in the scene.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class MinimapMarker : public Component {
public:
    // The shown flag, under the name the game's code uses for it.
    bool isActive = true;
    std::string icon;  // picture drawn for the marker; empty for a dot
    Vec3 color{1.0f, 0.85f, 0.1f};

    bool shown() const { return isActive && active_and_enabled(); }
    static void describe(Describer<MinimapMarker>& d);
};

}  // namespace engine
