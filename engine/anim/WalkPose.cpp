#include "engine/anim/WalkPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

Animator* WalkPose::target() {
    if (animator.object()) return animator.get();
    if (!own_animator_) own_animator_ = object().get<Animator>();
    return own_animator_;
}

WalkPose::Rest& WalkPose::rest_of(Rest& slot, const ObjectRef& limb) {
    Object* o = limb.get();
    if (o != slot.object) {
        slot.object = o;
        slot.ref = o ? o->ref() : ObjectRef();
        slot.posed = false;
        if (o) {
            slot.position = o->local_position();
            slot.rotation = o->local_rotation();
        }
    }
    return slot;
}

void WalkPose::on_start() {
    last_position_ = object().position();
    seen_ = true;
    rest_of(body_, body);
    rest_of(left_leg_, left_leg);
    rest_of(right_leg_, right_leg);
    rest_of(left_arm_, left_arm);
    rest_of(right_arm_, right_arm);
    noted_[0] = body;
    noted_[1] = left_leg;
    noted_[2] = right_leg;
    noted_[3] = left_arm;
    noted_[4] = right_arm;
    defer_for({body_.object, left_leg_.object, right_leg_.object, left_arm_.object, right_arm_.object});
}

void WalkPose::on_destroy() { stop_deferring(); }

WalkPose::Rest& WalkPose::still_there(Rest& slot) {
    slot.object = slot.ref.get();
    return slot;
}

// The limbs are those the pose was set up for: deferred writes go to the
// objects they were noted for.
bool WalkPose::limbs_unchanged() const {
    return body == noted_[0] && left_leg == noted_[1] && right_leg == noted_[2] && left_arm == noted_[3] &&
           right_arm == noted_[4];
}

float SwingReadOut::value() const {
    owner_->settle_swing();
    return owner_->leg_;
}

namespace {

// The largest squared distance whose square root is not over 1e-4: the
// square root is correctly rounded and never falls as its argument grows,
// so `distance > 1e-4f` is exactly `squared distance > kStillSquared`.
float still_squared() {
    const float limit = 1e-4f;
    float x = limit * limit;
    while (std::sqrt(x) > limit) x = std::nextafter(x, 0.0f);
    while (std::sqrt(std::nextafter(x, 1.0f)) <= limit) x = std::nextafter(x, 1.0f);
    return x;
}
const float kStillSquared = still_squared();

}  // namespace

void WalkPose::on_after_frame() { step(runtime().dt()); }

void WalkPose::run_batch(Component* const* first, std::size_t count) {
    // One scene, one frame: the same frame time for all.
    const float dt = first[0]->runtime().dt();
    for (std::size_t i = 0; i < count; ++i)
        if (first[i]->runs_after_frame()) static_cast<WalkPose*>(first[i])->step(dt);
}

void WalkPose::step(float dt) {
    const Vec3 here = object().position();
    const Vec3 apart = last_position_ - here;
    const bool moved = seen_ && glm::dot(apart, apart) > kStillSquared;
    last_position_ = here;
    seen_ = true;

    const Animator* a = target();
    if (a != state_seen_for_ || (a && (a->state.stamp() != state_stamp_ || walking_state.stamp() != walking_stamp_))) {
        state_seen_for_ = a;
        state_stamp_ = a ? a->state.stamp() : 0;
        walking_stamp_ = walking_state.stamp();
        in_state_ = a && a->state == walking_state;
    }
    const bool in_state = in_state_;
    const bool walking = in_state && (moved || !pause_when_still);
    const float blend = finite_or(blend_seconds, 0.15f);
    const float goal = walking ? 1.0f : 0.0f;
    if (blend <= 0.0f)
        weight_ = goal;
    else if (std::isfinite(dt))
        weight_ += std::clamp(goal - weight_, -dt / blend, dt / blend);

    // Out of the walking state the stride stays where it was while the limbs settle.
    const float period = finite_or(stride_seconds, 0.9f);
    if (in_state && period > 0.0f) {
        has_stride_ = true;
        stride_time_ = a->time_in_state();
        stride_period_ = period;
    }
    noted_weight_ = weight_;
    noted_leg_swing_ = leg_swing_degrees;
    noted_arm_swing_ = arm_swing_degrees;
    noted_bob_ = bob_height;
    swing_stale_ = true;

    if (deferring() && !limbs_unchanged()) stop_deferring();
    if (deferring()) {
        note_pending();
        return;
    }
    write_pending();
}

void WalkPose::settle_swing() const {
    if (!swing_stale_) return;
    swing_stale_ = false;
    if (has_stride_)
        phase_ = std::fmod(2.0f * static_cast<float>(M_PI) * stride_time_ / stride_period_,
                           2.0f * static_cast<float>(M_PI));
    const float phase = phase_;
    const float swing = std::sin(phase) * noted_weight_;
    leg_ = finite_or(noted_leg_swing_, 0.0f) * swing;
    arm_ = finite_or(noted_arm_swing_, 0.0f) * swing;
    bob_ = finite_or(noted_bob_, 0.0f);
    bob_weight_ = noted_weight_;
    bob_phase_ = phase;
}

void WalkPose::write_pending() {
    settle_swing();
    const float leg = leg_;
    const float arm = arm_;
    // Forward swing lifts the foot towards +z: a negative turn about x.
    // The same swing onto a limb that still holds it would change nothing.
    auto holds = [](const Rest& r, float degrees) {
        return !r.object || (r.posed && degrees == r.degrees && r.object->local_rotation() == r.posed_rotation);
    };
    auto pose = [&holds](Rest& r, float degrees, const Quat& turn) {
        if (holds(r, degrees)) return;
        r.object->set_local_rotation(r.rotation * turn);
        r.posed = true;
        r.degrees = degrees;
        r.posed_rotation = r.object->local_rotation();
    };
    // A turn and its opposite share their sine and cosine: the opposite is
    // the same numbers with the axis part negated, exactly as turning by
    // the negated angle gives. A walker standing still needs neither.
    auto opposite = [](const Quat& q) { return Quat(q.w, -q.x, -q.y, -q.z); };
    // Late, the limbs are those of the frame the swing was noted in.
    const bool late = deferring();
    Rest& ll = late ? still_there(left_leg_) : rest_of(left_leg_, left_leg);
    Rest& rl = late ? still_there(right_leg_) : rest_of(right_leg_, right_leg);
    Rest& la = late ? still_there(left_arm_) : rest_of(left_arm_, left_arm);
    Rest& ra = late ? still_there(right_arm_) : rest_of(right_arm_, right_arm);
    if (!holds(ll, leg) || !holds(rl, -leg)) {
        const Quat leg_turn = glm::angleAxis(glm::radians(-leg), kRight);
        pose(ll, leg, leg_turn);
        pose(rl, -leg, opposite(leg_turn));
    }
    // Arms swing against the leg on their side.
    if (!holds(la, -arm) || !holds(ra, arm)) {
        const Quat arm_turn = glm::angleAxis(glm::radians(-arm), kRight);
        pose(la, -arm, opposite(arm_turn));
        pose(ra, arm, arm_turn);
    }
    // Highest as the legs pass each other, twice a stride.
    Rest& b = late ? still_there(body_) : rest_of(body_, body);
    if (b.object) {
        const float lift = bob_ * bob_weight_ * (0.5f + 0.5f * std::cos(2.0f * bob_phase_));
        const Vec3 at = b.position + Vec3(0.0f, lift, 0.0f);
        if (at != b.object->local_position()) b.object->set_local_position(at);
    }
}

void WalkPose::describe(Describer<WalkPose>& d) {
    d.field("animator", &WalkPose::animator);
    d.field("walking_state", &WalkPose::walking_state);
    d.field("body", &WalkPose::body);
    d.field("left_leg", &WalkPose::left_leg);
    d.field("right_leg", &WalkPose::right_leg);
    d.field("left_arm", &WalkPose::left_arm);
    d.field("right_arm", &WalkPose::right_arm);
    d.field("stride_seconds", &WalkPose::stride_seconds);
    d.field("leg_swing_degrees", &WalkPose::leg_swing_degrees);
    d.field("arm_swing_degrees", &WalkPose::arm_swing_degrees);
    d.field("bob_height", &WalkPose::bob_height);
    d.field("blend_seconds", &WalkPose::blend_seconds);
    d.field("pause_when_still", &WalkPose::pause_when_still);
    d.field("leg_degrees", &WalkPose::leg_degrees);
}

}  // namespace engine
