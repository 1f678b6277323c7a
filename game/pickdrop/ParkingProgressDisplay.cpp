#include "game/pickdrop/ParkingProgressDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace game {

void ParkingProgressDisplay::on_enable() {
    elapsed = 0.0f;
    refresh();
}

void ParkingProgressDisplay::on_frame() {
    elapsed += runtime().dt();
    refresh();
    // A thousandth of a second of slack: the wait it stands for ends on the same frame, and
    // the time scale drops to 0 there, so a sum just short of the length would never grow.
    if (hide_when_full && elapsed + 1e-3f >= seconds) object().set_active(false);
}

void ParkingProgressDisplay::refresh() {
    const float length = seconds > 0.0f ? seconds : 0.0f;
    const float done = length > 0.0f ? std::clamp(elapsed / length, 0.0f, 1.0f) : 1.0f;
    if (engine::Image* b = bar.get()) b->set_fill_amount(done);
    // Whole seconds left, rounded up: a 5 s wait shows 5 when it starts and 1 in its last second.
    if (engine::Text* t = count_text.get()) {
        const auto left = static_cast<long>(std::ceil(std::max(length - elapsed, 0.0f)));
        t->text = std::to_string(left);
    }
}

void ParkingProgressDisplay::describe(engine::Describer<ParkingProgressDisplay>& d) {
    using P = ParkingProgressDisplay;
    d.field("seconds", &P::seconds);
    d.field("bar", &P::bar);
    d.field("count_text", &P::count_text);
    d.field("hide_when_full", &P::hide_when_full);
    d.field("elapsed", &P::elapsed);
}

}  // namespace game
