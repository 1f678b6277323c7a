#pragma once
// Whether an object is part of the player's bus: its top-most parent
// carries the "Player" tag (a collider may sit on any child of the bus).
#include "engine/core/Object.h"
#include "game/state/Tags.h"

namespace game {

inline const engine::Object& root_of(const engine::Object& o) {
    const engine::Object* top = &o;
    while (top->parent()) top = top->parent();
    return *top;
}

inline bool belongs_to_bus(const engine::Object& o) { return root_of(o).compare_tag(tags::player); }

}  // namespace game
