#include "game/traffic/LightCycle.h"

namespace game {

Lamp lamp_for_countdown(float c, bool crossing) {
    if (c > 10.0f && c < 15.0f) return crossing ? Lamp::red : Lamp::green;
    if (c > 6.5f && c < 10.0f) return Lamp::yellow;
    if (c > 0.0f && c < 6.5f) return crossing ? Lamp::green : Lamp::red;
    return Lamp::none;
}

namespace {

void set_lamp(const engine::ObjectRef& lamp, bool on) {
    if (engine::Object* o = lamp.get()) o->set_active(on);
}

}  // namespace

bool show_lamp(const LightLamps& lamps, Lamp lit) {
    if (lit == Lamp::none) return false;
    set_lamp(lamps.green, lit == Lamp::green);
    set_lamp(lamps.yellow, lit == Lamp::yellow);
    set_lamp(lamps.red, lit == Lamp::red);
    return true;
}

Lamp run_light_frame(float& countdown, float dt, bool crossing, const LightLamps& lamps) {
    countdown -= dt;
    const Lamp lit = lamp_for_countdown(countdown, crossing);
    show_lamp(lamps, lit);
    // Not 15 plus the overshoot: every cycle starts from the top.
    if (countdown <= 0.0f) countdown = kLightCycleSeconds;
    return lit;
}

}  // namespace game
