/*
 * Drives one head through the shared light cycle as the non-crossing side, so a fresh countdown
 * opens on green.
 */
#include "game/traffic/TrafficLightsControl.h"

#include "engine/core/Runtime.h"

namespace game {

TrafficLightsControl* TrafficLightsControl::instance = nullptr;

TrafficLightsControl::~TrafficLightsControl() {
    // A head that started later may own the pointer by now and must keep it.
    if (instance == this) instance = nullptr;
}

void TrafficLightsControl::on_start() {
    instance = this;
    redLight = false;
    faults_.object(*this, &TrafficLightsControl::red);
    faults_.object(*this, &TrafficLightsControl::green);
    faults_.object(*this, &TrafficLightsControl::yellow);
}

void TrafficLightsControl::on_frame() {
    const Lamp lit = run_light_frame(timer, runtime().dt(), false, lamps(), shown_);
    // At an exact bound such as 10 no lamp is chosen, so redLight keeps its value.
    if (lit != Lamp::none) redLight = lit == Lamp::red;
}

void TrafficLightsControl::describe(engine::Describer<TrafficLightsControl>& d) {
    d.field("red", &TrafficLightsControl::red);
    d.field("green", &TrafficLightsControl::green);
    d.field("yellow", &TrafficLightsControl::yellow);
    d.field("timer", &TrafficLightsControl::timer);
    d.field("redLight", &TrafficLightsControl::redLight);
}

}  // namespace game
