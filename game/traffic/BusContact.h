#pragma once
// Telling the player's bus in a contact or a ray hit. A collider may sit on
// any child of the bus, and the bus itself may sit under a container.
#include "engine/core/Object.h"
#include "game/state/Tags.h"

namespace game {

inline const engine::Object& root_of(const engine::Object& o) {
    const engine::Object* top = &o;
    while (top->parent()) top = top->parent();
    return *top;
}

// The rule traffic cars halt by: the bus's root carries the "Player" tag. The
// root is the top-most parent, except that the town keeps its buses under a
// plain container ("Buses/Bus0"): above the top-most "Player" object the
// climb stops, so a hit on any part of a bus counts, wherever the bus hangs.
inline bool root_is_bus(const engine::Object& o) {
    if (root_of(o).compare_tag(tags::player)) return true;
    for (const engine::Object* up = &o; up; up = up->parent())
        if (up->compare_tag(tags::player)) return true;
    return false;
}

// The object or one of its parents carries the "Player" tag.
inline bool part_of_bus(const engine::Object& o) {
    for (const engine::Object* up = &o; up; up = up->parent())
        if (up->compare_tag(tags::player)) return true;
    return false;
}

}  // namespace game
