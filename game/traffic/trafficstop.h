#pragma once
// A volume where a car tagged "trrafc" switches off the traffic bus's path
// mover. Only the mover's flag: its tween is not paused here.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class trafficstop : public engine::Component {
public:
    void on_trigger_enter(engine::Object& other) override;
    static void describe(engine::Describer<trafficstop>& d);
};

}  // namespace game
