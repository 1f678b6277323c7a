#pragma once
// Swings a walker's legs and arms, and bobs its body, while its Animator
// plays the walking state; otherwise the limbs settle back to the pose the
// scene gave them. Limbs turn about their own origin (hip, shoulder) round
// the walker's x axis, so a limb object sits at its joint with its mesh
// hanging below. The swing follows the state time: a full stride (left
// and right step) takes `stride_seconds`.
//
// Every frame a walker only notes what its swing is made of (whether it
// moved, the blend, the state time and the stride, the swing fields); the
// swing itself, `leg_degrees` included, is worked out from those notes when
// read, with the same arithmetic, so every read gives what working it out
// every frame gave. The limbs are written only when something reads or
// writes one of them (or anything under them), with the numbers of the
// last frame: exactly what writing them every frame would leave there. A
// limb reference that changes, or an object put under a limb, ends that
// for the walker: it is posed every frame from then on.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ReadOutField.h"
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/DeferredPose.h"

namespace engine {

class WalkPose;

// The left leg's swing, read as a field; worked out from the last frame's
// notes when read.
class SwingReadOut {
public:
    float value() const;

private:
    friend class WalkPose;
    const WalkPose* owner_ = nullptr;
};

template <>
struct FieldTraits<SwingReadOut> {
    static void describe(FieldInfo& f) { FieldTraits<float>::describe(f); }
    static Value get(const SwingReadOut& v) { return FieldTraits<float>::get(v.value()); }
    static bool set(SwingReadOut&, const Value&, std::string& error) {
        error = "is kept by the engine and cannot be set";
        return false;
    }
};

class WalkPose : public Component, private DeferredPose {
    // What every frame reads and writes comes first, together: a frame
    // over all the town's walkers touches as few cache lines as it can.
    Vec3 last_position_{0.0f};
    bool seen_ = false;
    float weight_ = 0.0f;
    // The last frame's notes: the state time and stride the phase comes
    // from (the last frame in the walking state; none before the first),
    // and the swing fields as they were then.
    bool has_stride_ = false;
    float stride_time_ = 0.0f;
    float stride_period_ = 0.0f;
    float noted_weight_ = 0.0f;
    float noted_leg_swing_ = 0.0f;
    float noted_arm_swing_ = 0.0f;
    float noted_bob_ = 0.0f;
    // The notes changed since the swing was last worked out.
    mutable bool swing_stale_ = false;
    // The object's own animator, kept: components are never taken off an object.
    Animator* own_animator_ = nullptr;
    // Whether the animator played the walking state, and the names' stamps
    // it was found with: unchanged stamps need no string compare.
    const Animator* state_seen_for_ = nullptr;
    std::uint64_t state_stamp_ = 0;
    std::uint64_t walking_stamp_ = 0;
    bool in_state_ = false;

public:
    // The animator to follow; when empty, the one on this object.
    CompRef<Animator> animator;
    StampedName walking_state = "walking";
    float stride_seconds = 0.9f;
    float leg_swing_degrees = 28.0f;  // each way from standing
    float arm_swing_degrees = 22.0f;
    float bob_height = 0.04f;
    // Seconds to swing in from standing, or to settle back.
    float blend_seconds = 0.15f;
    // Stands still while the walker does not move, whatever the state.
    bool pause_when_still = true;
    // The left leg's swing now, in degrees, forwards positive.
    SwingReadOut leg_degrees;
    ObjectRef body;  // bobs up and down
    ObjectRef left_leg;
    ObjectRef right_leg;
    ObjectRef left_arm;
    ObjectRef right_arm;

private:
    // The limb references the late writes were set up for, compared by
    // value each frame (next to the references): a removed limb is simply
    // not written.
    ObjectRef noted_[5];

public:
    WalkPose() { leg_degrees.owner_ = this; }
    void on_start() override;
    void on_after_frame() override;
    void on_destroy() override;
    // All walkers of a run in one call, the frame time read once.
    BatchHook after_frame_batch() const override { return &run_batch; }
    static void describe(Describer<WalkPose>& d);
    // Whether the limbs are being written late (tests).
    bool defers_limbs() const { return deferring(); }

private:
    friend class SwingReadOut;
    static void run_batch(Component* const* first, std::size_t count);
    // One frame: the notes the swing is made of.
    void step(float dt);
    // The swing from the notes, once after each frame that changed them.
    void settle_swing() const;
    struct Rest {
        Object* object = nullptr;
        ObjectRef ref;  // the same object, to see whether it is still there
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
    Animator* target();
    bool limbs_unchanged() const;
    // A limb noted for a late write, or nullptr once it is gone.
    static Rest& still_there(Rest& slot);
    // The limbs' pose from the last frame's swing.
    void write_pending() override;

    Rest body_, left_leg_, right_leg_, left_arm_, right_arm_;
    // The swing worked out from the notes.
    mutable float phase_ = 0.0f;
    mutable float leg_ = 0.0f;
    mutable float arm_ = 0.0f;
    mutable float bob_ = 0.0f;
    mutable float bob_weight_ = 0.0f;
    mutable float bob_phase_ = 0.0f;
};

}  // namespace engine
