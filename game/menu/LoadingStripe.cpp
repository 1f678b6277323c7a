/*
 * Moves the stripe by speed times unscaled frame time, wraps the offset at the track's end and
 * writes it to the object's layout.
 */
#include "game/menu/LoadingStripe.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Layout.h"

namespace game {

float next_stripe_offset(float offset, float distance, float track_width) {
    // The negated test also catches a NaN width, and a non-finite sum restarts the stripe at the
    // left end.
    if (!(track_width > 0.0f) || !std::isfinite(offset + distance)) return 0.0f;
    const float next = std::fmod(offset + distance, track_width);
    // The remainder keeps the sign of the sum: on a 600 track 650 becomes 50, while -50 stays
    // negative and becomes 550.
    return next < 0.0f ? next + track_width : next;
}

void LoadingStripe::on_start() { place(); }

// Real time: the menu may hand over with any time scale, and the stripe must run all the same.
void LoadingStripe::on_frame() {
    const float real_dt = static_cast<float>(runtime().clock().unscaled_dt);
    offset = next_stripe_offset(offset, speed * real_dt, track_width);
    place();
}

void LoadingStripe::place() {
    auto* layout = object().get<engine::RectLayout>();
    if (!layout) {
        faults_.scene(*this, "the object has no UIRectLayout");
        return;
    }
    // Offset 0 on a 600 track gives x = -300, and offset 300 gives 0.
    layout->anchored_position.x = offset - track_width * 0.5f;
}

void LoadingStripe::describe(engine::Describer<LoadingStripe>& d) {
    d.field("track_width", &LoadingStripe::track_width);
    d.field("speed", &LoadingStripe::speed);
    d.field("offset", &LoadingStripe::offset);
}

}  // namespace game
