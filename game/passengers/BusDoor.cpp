/*
 * Slides the leaf by moving one fraction, opening, towards the end that is_open names. Opening and
 * closing only set the direction and make sure a routine is running; the routine rereads the
 * direction every frame and ends on arrival.
 */
#include "game/passengers/BusDoor.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace game {

BusDoor* BusDoor::of(engine::Object* o) {
    for (; o; o = o->parent())
        if (auto* door = o->get<BusDoor>()) return door;
    return nullptr;
}

void BusDoor::on_created() {
    if (engine::Object* l = leaf.get()) shut_ = l->local_position();
    place_leaf();
}

void BusDoor::move_to(bool open) {
    is_open = open;
    resume();
}

void BusDoor::resume() {
    // Disabling stops the routine midway, so enabling calls this again to finish the travel from
    // where it stands.
    if (swinging_ || !enabled() || !object().active() || opening == (is_open ? 1.0f : 0.0f)) return;
    swinging_ = true;
    swing_ = start_routine(swing());
}

void BusDoor::on_disable() {
    if (swinging_) stop_routine(swing_);
    swinging_ = false;
}

// One routine per movement: a second call while it runs only turns it round.
engine::Routine BusDoor::swing() {
    while (opening != (is_open ? 1.0f : 0.0f)) {
        // At 0.5 seconds, a 0.05 s frame gives a step of 0.1.
        const float step = seconds > 0.0f ? runtime().dt() / seconds : 1.0f;
        // The clamp lands exactly on 0 or 1, which the loop's exact comparison needs to end.
        opening = std::clamp(opening + (is_open ? step : -step), 0.0f, 1.0f);
        place_leaf();
        co_await engine::next_frame();
    }
    swinging_ = false;
}

void BusDoor::place_leaf() {
    if (engine::Object* l = leaf.get()) l->set_local_position(shut_ + slide * opening);
}

void BusDoor::describe(engine::Describer<BusDoor>& d) {
    d.field("leaf", &BusDoor::leaf);
    d.field("step", &BusDoor::step);
    d.field("slide", &BusDoor::slide);
    d.field("seconds", &BusDoor::seconds);
    d.field("opening", &BusDoor::opening);
    d.field("is_open", &BusDoor::is_open);
    d.method("open", &BusDoor::open);
    d.method("close", &BusDoor::close);
}

}  // namespace game
