#pragma once
// A pedestrian that leaves the scene for good when the player's bus touches
// it (the entering collider's own object must be the one tagged "Player").
#include "engine/anim/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class Ai_Movement : public engine::Component {
public:
    // Taken from its own object when it starts; the walk itself is the path mover's.
    engine::CompRef<engine::Animator> animator;

    void on_start() override;
    void on_trigger_enter(engine::Object& other) override;
    static void describe(engine::Describer<Ai_Movement>& d);
};

}  // namespace game
