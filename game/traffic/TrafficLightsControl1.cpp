/*
 * Drives the crossing road's head through the same cycle with red and green swapped, so a fresh
 * countdown opens on red.
 */
#include "game/traffic/TrafficLightsControl1.h"

#include "engine/core/Runtime.h"

namespace game {

TrafficLightsControl1* TrafficLightsControl1::instance = nullptr;

TrafficLightsControl1::~TrafficLightsControl1() {
    if (instance == this) instance = nullptr;
}

void TrafficLightsControl1::on_start() {
    // This pointer is separate from the other head class's, so a crossing's two heads do not
    // overwrite each other.
    instance = this;
    redLight = false;
    faults_.object(*this, &TrafficLightsControl1::red);
    faults_.object(*this, &TrafficLightsControl1::green);
    faults_.object(*this, &TrafficLightsControl1::yellow);
}

void TrafficLightsControl1::on_frame() {
    const Lamp lit = run_light_frame(timer1, runtime().dt(), true, lamps(), shown_);
    // Yellow counts as not red: with timer1 at 12 the flag is true, at 8 it is false.
    if (lit != Lamp::none) redLight = lit == Lamp::red;
}

void TrafficLightsControl1::describe(engine::Describer<TrafficLightsControl1>& d) {
    d.field("red", &TrafficLightsControl1::red);
    d.field("green", &TrafficLightsControl1::green);
    d.field("yellow", &TrafficLightsControl1::yellow);
    d.field("timer1", &TrafficLightsControl1::timer1);
    d.field("redLight", &TrafficLightsControl1::redLight);
}

}  // namespace game
