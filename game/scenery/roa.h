#pragma once
// Scenery that turns slowly about its own vertical axis (10 degrees a second
// of game time): signs, a wind turbine's head.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class roa : public engine::Component {
public:
    void on_frame() override;
    static void describe(engine::Describer<roa>& d);
};

}  // namespace game
