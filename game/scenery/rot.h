#pragma once
// Scenery that spins about its own z axis (40 degrees a second of game
// time): fans, turbine blades, wheels on signs.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class rot : public engine::Component {
public:
    static constexpr engine::Vec3 kAxis{0.0f, 0.0f, 1.0f};
    static constexpr float kDegreesPerSecond = 40.0f;

    void on_frame() override;
    // All of a run in one call, the turn worked out once.
    engine::BatchHook frame_batch() const override;
    static void describe(engine::Describer<rot>& d);
};

}  // namespace game
