#pragma once
// Scenery that turns slowly about its own vertical axis (10 degrees a second
// of game time): signs, a wind turbine's head.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class roa : public engine::Component {
public:
    static constexpr engine::Vec3 kAxis{0.0f, 1.0f, 0.0f};
    static constexpr float kDegreesPerSecond = 10.0f;

    void on_frame() override;
    // All of a run in one call, the turn worked out once.
    engine::BatchHook frame_batch() const override;
    static void describe(engine::Describer<roa>& d);
};

}  // namespace game
