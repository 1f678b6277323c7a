#pragma once
// The camera button's views of the bus, all drawn by one camera object so
// that whatever hides or shows the driving camera hides or shows them all:
// the trailing view the level starts with, a chase view that swings in
// behind the bus as it picks up speed, a high view, and the driver's seat.
// Each view is one of the camera's components; only the current one runs.
#include <cstdint>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class CameraViews : public engine::Component {
public:
    std::int32_t current = 0;

    // The next view, after the last the first again.
    void Next();

    void on_start() override;

    static void describe(engine::Describer<CameraViews>& d);

    static constexpr std::int32_t kViewCount = 4;

private:
    void show(std::int32_t view);
};

// The component type that makes each view, in button order.
const char* camera_view_type(std::int32_t view);

}  // namespace game
