/*
 * Maps a view number to one enabled component by comparing type names with a table, and both the
 * start and the button go through show(). The number is range-checked, stored, and then applied to
 * the components of this same object.
 */
#include "game/cameras/CameraViews.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

namespace {
constexpr const char* kViewTypes[CameraViews::kViewCount] = {"CameraRotator", "SmoothFollowCustoms", "MySmoothFollow",
                                                             "DriverSeatView"};
}

const char* camera_view_type(std::int32_t view) {
    return view >= 0 && view < CameraViews::kViewCount ? kViewTypes[view] : "";
}

void CameraViews::on_start() { show(current); }

// With four views, 3 gives (3 + 1) % 4 = 0.
void CameraViews::Next() { show((current + 1) % kViewCount); }

void CameraViews::show(std::int32_t view) {
    if (view < 0 || view >= kViewCount) {
        engine::Log::warning("CAMERA: CameraViews on '" + object().path() + "': view " + std::to_string(view) +
                             " does not exist; showing the first");
        view = 0;
    }
    // Stored before the search, so a view whose component is missing still counts as current and
    // the next press moves past it.
    current = view;
    // Off first, so two views never move the camera in the same frame.
    engine::Component* wanted = nullptr;
    for (const auto& c : object().components()) {
        const std::string type = c->type_name();
        for (std::int32_t k = 0; k < kViewCount; ++k) {
            // Components whose type is not in the table keep their enabled state.
            if (type != kViewTypes[k]) continue;
            if (k == view)
                wanted = c.get();
            else
                c->set_enabled(false);
        }
    }
    // The other views are already off here, so a missing one leaves none of the four running.
    if (!wanted) {
        engine::Log::warning("CAMERA: CameraViews on '" + object().path() + "': no " + kViewTypes[view] + " for view " +
                             std::to_string(view));
        return;
    }
    wanted->set_enabled(true);
    engine::Log::info("CAMERA: view " + std::to_string(view) + " (" + kViewTypes[view] + ")");
}

void CameraViews::describe(engine::Describer<CameraViews>& d) {
    d.field("current", &CameraViews::current);
    d.method("Next", &CameraViews::Next);
}

}  // namespace game
