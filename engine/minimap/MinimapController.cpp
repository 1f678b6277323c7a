/*
 * Decides what a minimap shows at the moment it is asked: the object followed, the way that points
 * up and the markers drawn. The choice of followed object drives the rest, since centre and
 * heading both come from it and are packed with range and shape into a MinimapFrame. Markers are
 * then placed through that frame, which does the geometry. Whether the map turns is loaded from
 * the store at start and written back on each change.
 */
#include "engine/minimap/MinimapController.h"

#include "engine/core/Runtime.h"
#include "engine/store/Store.h"

namespace engine {

void MinimapController::on_start() {
    // The default -1 stands for "nothing saved"; it and any other value but 0 or 1 leave the
    // scene's setting alone.
    const std::int32_t saved = runtime().store().get_int(kRotatesKey, -1);
    if (saved == 0 || saved == 1) rotate_with_target = saved == 1;
}

std::vector<MinimapMarker*> MinimapController::visible_markers() const {
    std::vector<MinimapMarker*> out;
    if (!active_and_enabled()) return out;
    for (MinimapMarker* marker : runtime().find_components<MinimapMarker>())
        if (marker->shown()) out.push_back(marker);
    return out;
}

const Object* MinimapController::followed() const {
    // A hidden target is still followed when no tag is given; with a tag it gives way to the
    // search below.
    if (const Object* own = target.get(); own && (own->active() || target_tag.empty())) return own;
    if (target_tag.empty()) return nullptr;
    // Looked up again only once the one found before has gone or hides.
    const Object* last = found_.get();
    // While the search finds nothing, it runs again on every call.
    if (!last || !last->active()) found_ = ObjectRef(runtime().find_with_tag(target_tag));
    return found_.get();
}

Vec3 MinimapController::centre() const {
    const Object* f = followed();
    return f ? f->position() : Vec3(0.0f);
}

float MinimapController::target_yaw() const {
    const Object* f = followed();
    return f ? f->yaw() : 0.0f;
}

const MinimapRoads* MinimapController::road_network() const {
    // A holder that is set decides alone: the scene-wide search is not tried even if it carries no
    // roads.
    if (const Object* holder = roads.get()) return holder->get<MinimapRoads>();
    return runtime().find_component<MinimapRoads>();
}

MinimapFrame MinimapController::frame(Vec2 screen_centre, float screen_radius) const {
    MinimapFrame f;
    f.centre = screen_centre;
    f.radius = screen_radius;
    const Vec3 c = centre();
    f.origin = Vec2(c.x, c.z);
    // Heading 0 keeps +z up, whatever way the followed object faces.
    f.heading = rotate_with_target ? target_yaw() : 0.0f;
    f.range = range;
    f.round = round;
    return f;
}

bool MinimapController::marker_place(const MinimapFrame& f, const MinimapMarker& marker, float margin,
                                     Vec2& out) const {
    // `out` is written even when the answer turns out false, so callers must go by the return
    // value.
    out = f.to_screen(marker.object().position());
    if (f.inside(out, margin)) return true;
    if (!markers_on_rim) return false;
    out = f.onto_rim(out, margin);
    return true;
}

void MinimapController::set_rotate_with_target(bool rotate) {
    rotate_with_target = rotate;
    runtime().store().set_int(kRotatesKey, rotate ? 1 : 0);
}

void MinimapController::describe(Describer<MinimapController>& d) {
    d.field("target", &MinimapController::target);
    d.field("target_tag", &MinimapController::target_tag);
    d.field("range", &MinimapController::range);
    d.field("panel", &MinimapController::panel);
    d.field("roads", &MinimapController::roads);
    d.field("rotate_with_target", &MinimapController::rotate_with_target);
    d.field("round", &MinimapController::round);
    d.field("markers_on_rim", &MinimapController::markers_on_rim);
    d.field("marker_size", &MinimapController::marker_size);
    d.field("arrow_size", &MinimapController::arrow_size);
    d.field("background_color", &MinimapController::background_color);
    d.field("background_alpha", &MinimapController::background_alpha);
    d.field("road_color", &MinimapController::road_color);
    d.field("arrow_color", &MinimapController::arrow_color);
    d.field("rim_color", &MinimapController::rim_color);
    d.method("ToggleRotation", &MinimapController::ToggleRotation);
}

}  // namespace engine
