#pragma once
// Scenery that spins about its own z axis (40 degrees a second of game
// time): fans, turbine blades, wheels on signs.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class rot : public engine::Component {
public:
    void on_frame() override;
    static void describe(engine::Describer<rot>& d);
};

}  // namespace game
