#include "game/pickdrop/Speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/state/Tags.h"

namespace game {

// The bus is placed and shown when the level starts, so it is looked for until it is there.
engine::BusVehicle* Speedometer::bus() {
    engine::BusVehicle* vehicle = bus_.get();
    // A kept bus that has been hidden is dropped for a new search by tag, so the display can move
    // to another bus.
    if (vehicle && vehicle->object().active()) return vehicle;
    engine::Object* player = find_with_tag(tags::player);
    bus_ = engine::CompRef<engine::BusVehicle>(player ? player->get<engine::BusVehicle>() : nullptr);
    return bus_.get();
}

void Speedometer::on_frame() {
    const engine::BusVehicle* vehicle = bus();
    const float kmh = vehicle ? std::abs(vehicle->speed_kmh()) : 0.0f;
    const auto whole = static_cast<std::int32_t>(std::lround(std::isfinite(kmh) ? std::min(kmh, 999.0f) : 0.0f));
    if (engine::Image* d = dial.get()) {
        const float top = vehicle ? vehicle->top_speed_kmh : 0.0f;
        d->set_fill_amount(top > 0.0f ? static_cast<float>(whole) / top : 0.0f);
    }
    shown_kmh = whole;
    if (engine::Text* t = speed_text.get()) {
        if (!built_ || whole != built_kmh_) {
            line_ = std::to_string(whole);
            built_kmh_ = whole;
            built_ = true;
        }
        // Something else may have written the text since: compare, not remember.
        if (t->text != line_) t->text = line_;
    }
}

void Speedometer::describe(engine::Describer<Speedometer>& d) {
    d.field("speed_text", &Speedometer::speed_text);
    d.field("dial", &Speedometer::dial);
    d.field("shown_kmh", &Speedometer::shown_kmh);
}

}  // namespace game
