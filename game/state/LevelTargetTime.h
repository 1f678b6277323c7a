#pragma once
// A level's target time from the level table, carried by the level's object:
// a run at or under it earns three stars.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class LevelTargetTime : public engine::Component {
public:
    float seconds = 0.0f;

    static void describe(engine::Describer<LevelTargetTime>& d) { d.field("seconds", &LevelTargetTime::seconds); }
};

}  // namespace game
