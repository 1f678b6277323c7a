/*
 * Places a camera around the tagged bus after each frame and turns it to face the bus. An opening
 * phase runs until Pause is set; after that the camera trails the bus with damping, unless
 * dragging is on, when one-finger swipes orbit it instead. ChangeCam switches between these two.
 * The angles x and y carry the orbit from swipe to swipe, and nothing moves until FindBus has set
 * the target.
 */
#include "game/cameras/CameraRotator.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/vehicle/OnScreenSteeringWheel.h"
#include "engine/view/Camera.h"
#include "game/cameras/CameraMath.h"
#include "game/state/Tags.h"

namespace game {

namespace cm = camera_math;

// Overwrites these fields whatever they held before, so the camera starts in follow mode with
// dragging off. The bus is looked up a moment later, and until then target may be empty.
void CameraRotator::on_start() {
    minDistance = 2.0f;
    maxDistance = 5.0f;
    canDrag = false;
    camCounter = 1;
    touchedArea = engine::UiRect{{90.0f, 0.0f}, {800.0f, 800.0f}};
    Length = static_cast<std::int32_t>(MyPositions.size());
    invoke("FindBus", 0.05f);
}

void CameraRotator::FindBus() {
    engine::Object* bus = find_with_tag(tags::player);
    target = bus ? bus->ref() : engine::ObjectRef();
    if (!bus)
        engine::Log::warning("CAMERA: CameraRotator on '" + object().path() + "': no object tagged \"" + tags::player +
                             "\"; the camera keeps its pose");
}

// camCounter and canDrag change together: 1 goes with following, 0 with dragging. Setting one
// elsewhere without the other would make the next call appear to do nothing.
void CameraRotator::ChangeCam() {
    if (camCounter == 1) {
        camCounter = 0;
        canDrag = true;
    } else {
        camCounter = 1;
        canDrag = false;
    }
}

void CameraRotator::LerpingStop() { Pause = true; }

// Each wrap is applied at most once, so far-out angles stay out of range
// until the clamp.
float CameraRotator::ClampAngle(float angle, float min, float max) {
    // An angle of 370 becomes 10 and is then checked against the limits; 730 becomes only 370 and
    // ends at max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    // Min first, then max: limits given the wrong way round still give one of them.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

void CameraRotator::StartLerping() { TimeStartLerping = runtime().time(); }

void CameraRotator::on_after_frame() {
    engine::Object* bus = target.get();
    // Orbiting is not held back by the opening phase, but it does need a Camera on this object.
    if (canDrag && bus && object().get<engine::Camera>()) orbit(*bus);
    if (!bus) return;
    if (!Pause)
        opening_phase();
    else if (!canDrag)
        follow(*bus);
    // Runs last and so decides the final rotation in every mode, aiming at the bus's own position.
    // follow reads this yaw back in the next frame as its starting angle.
    object().set_rotation(engine::look_rotation(bus->position() - object().position(), engine::kUp));
}

void CameraRotator::orbit(const engine::Object& bus) {
    swipe();
    // Clamped after the swipe and stored back, so pushing past a limit does not pile up angle that
    // must be undone later. x has no limit and may go round freely.
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    const engine::Quat rotation = engine::rotation_from_euler({y, x, 0.0f});
    const engine::Vec3 centre = bus.position() + engine::Vec3(0.0f, yOffset, 0.0f);
    const engine::Vec3 wanted = centre + rotation * engine::Vec3(0.0f, 0.0f, -distance);
    // cameraSpeed is the share of the remaining way covered per frame, without dt: 0.1 closes a
    // tenth of it, and 1 or more jumps straight there.
    object().set_position(cm::lerp(object().position(), wanted, cameraSpeed));
    object().set_rotation(rotation);
}

void CameraRotator::swipe() {
    const engine::Input& input = engine::Input::of(runtime());
    if (input.touch_count() != 1) return;
    const engine::Touch& finger = input.touch(0);
    if (finger.phase != engine::TouchPhase::moved) return;
    // A finger that is turning the steering wheel must not swing the camera as well.
    if (steering_input() != 0.0f) return;
    touch = finger;
    // Screen y grows downwards; a swipe upwards is a positive movement here.
    const float up = -finger.delta.y;
    x = x + finger.delta.x * xSpeed * 0.02f;
    y = y - up * ySpeed * 0.02f;
}

void CameraRotator::opening_phase() {
    // Closes a share of the gap to 1 each frame, so t slows as it rises and would not get there by
    // small steps; hence the test at 0.9. With a share of 0.1, starting from 0, it passes on the
    // 22nd frame.
    t = cm::lerp(t, 1.0f, lerpTime * runtime().dt());
    if (t > 0.9f) {
        t = 0.0f;
        // Steps through the indices and back to 0: with Length 3, 2 is followed by 0. An empty
        // list also gives 0.
        PosIndex = PosIndex + 1 < Length ? PosIndex + 1 : 0;
    }
    // Requested on every opening frame; LerpingStop just sets Pause, so running it again changes
    // nothing.
    invoke("LerpingStop", 4.0f);
}

void CameraRotator::follow(const engine::Object& bus) {
    const float dt = runtime().dt();
    const engine::Vec3 bus_position = bus.position();
    const float wanted_height = bus_position.y + height;
    // Yaw and height are damped separately, each by its own rate times dt. With rotationDamping 3
    // and dt 0.02 the camera makes up 6% of the angle: 3 degrees of a 50 degree lag.
    const float yaw = cm::lerp_angle(object().yaw(), bus.yaw(), rotationDamping * dt);
    const float new_height = cm::lerp(object().position().y, wanted_height, heightDamping * dt);
    engine::Vec3 position = bus_position - cm::flat_forward(yaw) * distance;
    // The offset behind the bus is flat, so position still has the bus's height here and must be
    // given the damped one.
    position.y = new_height;
    object().set_position(position);
}

// Without a wheel nothing can be steering, so swipes are let through.
float CameraRotator::steering_input() {
    engine::Object* steer = mySteer.get();
    const engine::OnScreenSteeringWheel* wheel = steer ? steer->get<engine::OnScreenSteeringWheel>() : nullptr;
    if (wheel) return wheel->steering_input();
    // Warns once per component, and only when a swipe first asks, not at start.
    if (!reported_steer_) {
        reported_steer_ = true;
        engine::Log::warning("CAMERA: CameraRotator on '" + object().path() +
                             "': mySteer is not set to a steering wheel; swipes always turn the orbit");
    }
    return 0.0f;
}

// FindBus and LerpingStop are also passed to invoke as strings, so renaming them means changing
// both places.
void CameraRotator::describe(engine::Describer<CameraRotator>& d) {
    d.field("TimeStartLerping", &CameraRotator::TimeStartLerping);
    d.field("LerpTime", &CameraRotator::LerpTime);
    d.field("EndPoint", &CameraRotator::EndPoint);
    d.field("StartPosition", &CameraRotator::StartPosition);
    d.field("target", &CameraRotator::target);
    d.field("distance", &CameraRotator::distance);
    d.field("height", &CameraRotator::height);
    d.field("heightDamping", &CameraRotator::heightDamping);
    d.field("rotationDamping", &CameraRotator::rotationDamping);
    d.field("lerpTime", &CameraRotator::lerpTime);
    d.field("MyPositions", &CameraRotator::MyPositions);
    d.field("PosIndex", &CameraRotator::PosIndex);
    d.field("Length", &CameraRotator::Length);
    d.field("t", &CameraRotator::t);
    d.field("Speed", &CameraRotator::Speed);
    d.field("x", &CameraRotator::x);
    d.field("cameraSpeed", &CameraRotator::cameraSpeed);
    d.field("camCounter", &CameraRotator::camCounter);
    d.field("canDrag", &CameraRotator::canDrag);
    d.field("isGarage", &CameraRotator::isGarage);
    d.field("xSpeed", &CameraRotator::xSpeed);
    d.field("ySpeed", &CameraRotator::ySpeed);
    d.field("yMinLimit", &CameraRotator::yMinLimit);
    d.field("yMaxLimit", &CameraRotator::yMaxLimit);
    d.field("xLimMin", &CameraRotator::xLimMin);
    d.field("xLimMax", &CameraRotator::xLimMax);
    d.field("minDistance", &CameraRotator::minDistance);
    d.field("maxDistance", &CameraRotator::maxDistance);
    d.field("pinchSpeed", &CameraRotator::pinchSpeed);
    d.field("yOffset", &CameraRotator::yOffset);
    d.field("y", &CameraRotator::y);
    d.field("mySteer", &CameraRotator::mySteer);
    d.field("Pause", &CameraRotator::Pause);
    d.method("FindBus", &CameraRotator::FindBus);
    d.method("ChangeCam", &CameraRotator::ChangeCam);
    d.method("LerpingStop", &CameraRotator::LerpingStop);
    d.method("StartLerping", &CameraRotator::StartLerping);
}

}  // namespace game
