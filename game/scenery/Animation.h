#pragma once
// Names the animation component of a scenery object; no behaviour and no
// per-frame work.
#include "engine/anim/Animator.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace game {

class Animation : public engine::Component {
public:
    engine::CompRef<engine::Animator> anim;

    static void describe(engine::Describer<Animation>& d) { d.field("anim", &Animation::anim); }
};

}  // namespace game
