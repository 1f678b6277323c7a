/*
 * Each after-frame step finds the bus, builds a pivot from its position and the turned offset, and
 * eases the camera's heading and height behind that pivot. The start launches a routine that waits
 * for the end of the frame, because target is filled by the follow step, and then applies the
 * height for the saved bus. Both use CarRigidBody, whose speed sets how fast the heading turns.
 */
#include "game/cameras/SmoothFollowCustoms.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "game/cameras/BusCameraHeights.h"
#include "game/cameras/CameraMath.h"
#include "game/state/SavedKeys.h"
#include "game/state/Tags.h"

namespace game {

namespace cm = camera_math;

void SmoothFollowCustoms::on_start() { start_routine(set_up_for_bus()); }

engine::Routine SmoothFollowCustoms::set_up_for_bus() {
    co_await engine::end_of_frame();
    engine::Object* bus = target.get();
    // The routine does not retry: if no bus is there yet, the configured height stays until
    // BusIndexNumberChecker is called.
    if (!bus) co_return;
    CarRigidBody = bus->get<engine::RigidBody>();
    BusIndexNumberChecker();
}

void SmoothFollowCustoms::ActiveBus() {
    engine::Object* bus = find_with_tag(tags::player);
    target = bus ? bus->ref() : engine::ObjectRef();
}

void SmoothFollowCustoms::BusIndexNumberChecker() {
    const std::int32_t bus_no = runtime().store().get_int(keys::bus_no);
    if (const auto wanted = bus_camera_height(bus_no)) {
        // Only the height depends on the bus number here; the distance is left as it is.
        height = *wanted;
        return;
    }
    engine::Log::warning("CAMERA: SmoothFollowCustoms on '" + object().path() + "': saved \"" + keys::bus_no + "\" " +
                         std::to_string(bus_no) + " names no bus; the height stays as configured");
}

void SmoothFollowCustoms::ChangeCameraPositions() {
    // A value other than 0 does nothing. After the move, the next follow step sets x and z afresh
    // and eases the height up from 0.
    if (Positionssss == 0) object().set_position(engine::Vec3(0.0f));
}

void SmoothFollowCustoms::on_after_frame() {
    ActiveBus();
    engine::Object* bus = target.get();
    if (!bus) return;
    // The follow step can run before the start routine has fetched the body, so it looks for one
    // itself while none is held.
    if (!CarRigidBody) CarRigidBody = bus->get<engine::RigidBody>();

    const float dt = runtime().dt();
    const float wanted_yaw = bus->yaw();
    // The offset turns with the bus, so a pivot set to one side stays on that side through a bend.
    const engine::Vec3 pivot = bus->position() + cm::turn_by_yaw(offset, wanted_yaw);
    pos = pivot;
    const float wanted_height = pivot.y + height;
    const float current_yaw = object().yaw();
    const float current_height = object().position().y;

    // A speed of 0 gives 0 and a speed of 10 gives 10 * 3 / 40 = 0.75, so a damping of 2.25. The
    // field is overwritten on each step, so a value configured for it does not last.
    rotationDamping = cm::lerp(0.0f, 3.0f, bus_speed(*bus) * 3.0f / 40.0f);
    const float yaw = cm::lerp_angle(current_yaw, wanted_yaw, rotationDamping * dt);
    const float new_height = cm::lerp(current_height, wanted_height, heightDamping * dt);

    engine::Vec3 position = pivot - cm::flat_forward(yaw) * distance;
    position.y = new_height;
    // The old yaw and height were read above, before this write; the easing has to start from last
    // frame's pose.
    object().set_position(position);
    object().set_rotation(engine::look_rotation(pos - position, engine::kUp));
}

// A bus without a body counts as standing: the camera keeps its heading.
float SmoothFollowCustoms::bus_speed(const engine::Object& bus) {
    // The length of the whole velocity, so reversing and vertical motion count as speed too.
    if (const engine::RigidBody* body = CarRigidBody.get()) return glm::length(body->velocity());
    if (!reported_body_) {
        reported_body_ = true;
        engine::Log::warning("CAMERA: SmoothFollowCustoms on '" + object().path() + "': the bus '" + bus.path() +
                             "' has no rigid body; it counts as standing");
    }
    return 0.0f;
}

void SmoothFollowCustoms::describe(engine::Describer<SmoothFollowCustoms>& d) {
    d.field("Positionssss", &SmoothFollowCustoms::Positionssss);
    d.field("Positions", &SmoothFollowCustoms::Positions);
    d.field("target", &SmoothFollowCustoms::target);
    d.field("distance", &SmoothFollowCustoms::distance);
    d.field("height", &SmoothFollowCustoms::height);
    d.field("heightDamping", &SmoothFollowCustoms::heightDamping);
    d.field("rotationDamping", &SmoothFollowCustoms::rotationDamping);
    d.field("offset", &SmoothFollowCustoms::offset);
    d.field("CarRigidBody", &SmoothFollowCustoms::CarRigidBody);
    d.field("cameraChange", &SmoothFollowCustoms::cameraChange);
    d.field("pos", &SmoothFollowCustoms::pos);
    d.method("ActiveBus", &SmoothFollowCustoms::ActiveBus);
    d.method("BusIndexNumberChecker", &SmoothFollowCustoms::BusIndexNumberChecker);
    d.method("ChangeCameraPositions", &SmoothFollowCustoms::ChangeCameraPositions);
}

}  // namespace game
