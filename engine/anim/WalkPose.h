#pragma once
// Swings a walker's legs and arms, and bobs its body, while its Animator
// plays the walking state; otherwise the limbs settle back to the pose the
// scene gave them. Limbs turn about their own origin (hip, shoulder) round
// the walker's x axis, so a limb object sits at its joint with its mesh
// hanging below. The swing follows the state time: a full stride (left
// and right step) takes `stride_seconds`.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"

namespace engine {

class WalkPose : public Component {
public:
    // The animator to follow; when empty, the one on this object.
    CompRef<Animator> animator;
    std::string walking_state = "walking";
    ObjectRef body;  // bobs up and down
    ObjectRef left_leg;
    ObjectRef right_leg;
    ObjectRef left_arm;
    ObjectRef right_arm;
    float stride_seconds = 0.9f;
    float leg_swing_degrees = 28.0f;  // each way from standing
    float arm_swing_degrees = 22.0f;
    float bob_height = 0.04f;
    // Seconds to swing in from standing, or to settle back.
    float blend_seconds = 0.15f;
    // Stands still while the walker does not move, whatever the state.
    bool pause_when_still = true;
    // The left leg's swing now, in degrees, forwards positive.
    ReadOut<float> leg_degrees;

    void on_start() override;
    void on_after_frame() override;
    static void describe(Describer<WalkPose>& d);

private:
    struct Rest {
        Object* object = nullptr;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The last swing written and what it made: a walker standing still
        // writes the same pose every frame, and need not work it out again.
        bool posed = false;
        float degrees = 0.0f;
        Quat posed_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // The limb's pose as the scene set it, taken when first seen.
    Rest& rest_of(Rest& slot, const ObjectRef& limb);
    Animator* target() const;

    Rest body_, left_leg_, right_leg_, left_arm_, right_arm_;
    Vec3 last_position_{0.0f};
    bool seen_ = false;
    float weight_ = 0.0f;
    float phase_ = 0.0f;
};

}  // namespace engine
