#pragma once
// The driving screen's speedometer: the bus's speed in whole km/h, and a
// dial filled in proportion to the bus's top speed.
#include <cstdint>
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/BusVehicle.h"

namespace game {

class Speedometer : public engine::Component {
public:
    engine::CompRef<engine::Text> speed_text;
    engine::CompRef<engine::Image> dial;
    // What the display shows now, in km/h (forward or backward alike).
    std::int32_t shown_kmh = 0;

    void on_frame() override;

    static void describe(engine::Describer<Speedometer>& d);

private:
    engine::BusVehicle* bus();

    engine::CompRef<engine::BusVehicle> bus_;
    // The line last built and the whole km/h it was built from: a frame at
    // the same speed builds nothing.
    bool built_ = false;
    std::int32_t built_kmh_ = 0;
    std::string line_;
};

}  // namespace game
