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

namespace {

bool same_lamps(const LightLamps& a, const LightLamps& b) {
    return a.red == b.red && a.green == b.green && a.yellow == b.yellow;
}

// Showing twice in a row ends as showing once only with no object named
// twice: a lamp that is also another lamp is switched on and off each time.
bool distinct(const LightLamps& l) {
    return (l.red.empty() || !(l.red == l.green || l.red == l.yellow)) &&
           (l.green.empty() || !(l.green == l.yellow));
}

}  // namespace

Lamp run_light_frame(float& countdown, float dt, bool crossing, const LightLamps& lamps, ShownLamps& shown) {
    countdown -= dt;
    const Lamp lit = lamp_for_countdown(countdown, crossing);
    if (lit != Lamp::none &&
        !(lit == shown.lamp && shown.changes == engine::Object::active_self_changes() && same_lamps(lamps, shown.lamps))) {
        show_lamp(lamps, lit);
        if (distinct(lamps))
            shown = {lit, engine::Object::active_self_changes(), lamps};
        else
            shown = {};
    }
    // Not 15 plus the overshoot: every cycle starts from the top.
    if (countdown <= 0.0f) countdown = kLightCycleSeconds;
    return lit;
}

}  // namespace game
