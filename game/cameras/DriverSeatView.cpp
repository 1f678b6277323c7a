/*
 * Copies the pose of a named child of the tagged bus to the camera after each frame. Enabling also
 * saves and replaces the camera's near clip and shows the panel, and disabling undoes both, so the
 * two calls have to alternate.
 */
#include "game/cameras/DriverSeatView.h"

#include "engine/core/Log.h"
#include "engine/view/Camera.h"
#include "game/state/Tags.h"

namespace game {

engine::Object* DriverSeatView::bus_child(const std::string& name) {
    engine::Object* bus = find_with_tag(tags::player);
    engine::Object* child = bus ? bus->find_child(name) : nullptr;
    // The seat and dashboard lookups share this flag, so only the first failure of either is
    // logged.
    if (!child && !reported_) {
        reported_ = true;
        engine::Log::warning("CAMERA: DriverSeatView on '" + object().path() + "': " +
                             (bus ? "the bus '" + bus->path() + "' has no child \"" + name + "\""
                                  : std::string("no object tagged \"") + tags::player + "\"") +
                             "; the camera keeps its pose");
    }
    return child;
}

void DriverSeatView::show_dashboard(bool shown) {
    // Hides the panel that was actually shown, not one looked up again, since the tagged bus may
    // have changed in between.
    if (engine::Object* old = shown_dashboard_.get()) old->set_active(false);
    shown_dashboard_ = engine::ObjectRef();
    if (!shown) return;
    if (engine::Object* panel = bus_child(dashboard)) {
        panel->set_active(true);
        shown_dashboard_ = panel->ref();
    }
}

void DriverSeatView::on_enable() {
    if (auto* camera = object().get<engine::Camera>()) {
        saved_near_clip_ = camera->near_clip;
        camera->near_clip = near_clip;
    }
    show_dashboard(true);
    // Takes the seat's pose at once instead of waiting for the next after-frame call.
    on_after_frame();
}

void DriverSeatView::on_disable() {
    auto* camera = object().get<engine::Camera>();
    // A value of -1 means nothing is saved, and then the camera's near clip is left alone.
    if (camera && saved_near_clip_ > 0.0f) camera->near_clip = saved_near_clip_;
    saved_near_clip_ = -1.0f;
    show_dashboard(false);
}

void DriverSeatView::on_after_frame() {
    engine::Object* point = bus_child(seat);
    if (!point) return;
    object().set_position(point->position());
    object().set_rotation(point->rotation());
}

void DriverSeatView::describe(engine::Describer<DriverSeatView>& d) {
    d.field("seat", &DriverSeatView::seat);
    d.field("dashboard", &DriverSeatView::dashboard);
    d.field("near_clip", &DriverSeatView::near_clip);
}

}  // namespace game
