#pragma once
// The minimap: a top-down view around a followed object (the bus) that
// shows the scene's roads and markers, drawn into the rectangle of a UI
// object. Disabled, or on a hidden object, it shows nothing.
//
// Whether the map turns with the followed object or keeps north up is the
// player's choice, kept in the saved key "minimapRotates" (1 turns, 0 keeps
// north up); without that key the scene's `rotate_with_target` holds.
#include <string>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/minimap/MinimapFrame.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/minimap/MinimapRoads.h"

namespace engine {

class MinimapController : public Component {
public:
    static constexpr const char* kRotatesKey = "minimapRotates";

    ObjectRef target;      // centre of the map; none means the scene origin
    // When `target` is missing or hidden, the first active object with this
    // tag is followed instead (the one bus of several that is driven).
    std::string target_tag;
    float range = 150.0f;  // world units from the centre to the map's edge
    ObjectRef panel;       // the UI object whose rectangle the map fills; none draws nothing
    ObjectRef roads;       // the object carrying the roads; none takes the scene's one
    bool rotate_with_target = true;
    bool round = true;  // a disc, or else a square
    // Markers beyond the edge sit on the rim, pointing the way; otherwise they are hidden.
    bool markers_on_rim = true;
    float marker_size = 0.09f;  // a marker's width as a share of the map's width
    float arrow_size = 0.14f;   // the followed object's arrow, likewise
    Vec3 background_color{0.10f, 0.13f, 0.16f};
    float background_alpha = 0.82f;
    Vec3 road_color{0.62f, 0.66f, 0.70f};
    Vec3 arrow_color{1.0f, 0.55f, 0.05f};
    Vec3 rim_color{0.95f, 0.95f, 0.95f};

    // Takes the player's saved choice of turning, if there is one.
    void on_start() override;
    // Markers the map draws now, in scene order: shown markers on active
    // objects, and none while the controller itself is disabled or hidden.
    std::vector<MinimapMarker*> visible_markers() const;
    // What the map follows now, or none.
    const Object* followed() const;
    Vec3 centre() const;
    // The followed object's heading, 0 without one.
    float target_yaw() const;
    const MinimapRoads* road_network() const;
    // The map placed on the screen: centre and rim radius in pixels.
    MinimapFrame frame(Vec2 screen_centre, float screen_radius) const;
    // Where a marker is drawn, false when it is not drawn at all.
    bool marker_place(const MinimapFrame& frame, const MinimapMarker& marker, float margin, Vec2& out) const;

    // The player's choice, kept for the next drive too.
    void set_rotate_with_target(bool rotate);
    void ToggleRotation() { set_rotate_with_target(!rotate_with_target); }

    static void describe(Describer<MinimapController>& d);

private:
    mutable ObjectRef found_;  // the last object found by `target_tag`
};

}  // namespace engine
