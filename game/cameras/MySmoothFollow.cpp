/*
 * ActiveBus, scheduled at start, fills the references to the bus and its rear view point, and
 * ChangeCamera chooses between them along with a distance and height. The after-frame step reads
 * whatever these last set and does nothing while target is empty. Heading and height ease towards
 * their goals, while a new distance applies in full on the next step.
 */
#include "game/cameras/MySmoothFollow.h"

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

namespace {
constexpr const char* kRearViewPoint = "BackCamObj";
}

void MySmoothFollow::on_start() {
    // The counter names the case the next press will run, not the view on show: presses run 1, 2,
    // 0 and then 1 again.
    camCounter = 1;
    runtime().set_time_scale(1.0f);
    backCam = false;
    // The method is given by name, so renaming ActiveBus means changing this string too.
    invoke("ActiveBus", 0.01f);
}

void MySmoothFollow::ActiveBus() {
    engine::Object* bus = find_with_tag(tags::player);
    if (!bus) {
        engine::Log::warning("CAMERA: MySmoothFollow on '" + object().path() + "': no object tagged \"" + tags::player +
                             "\"; the camera keeps its pose");
        // All three are cleared together, so neither the follow step nor a later ChangeCamera can
        // return to an earlier bus.
        target = player = backCamObj = engine::ObjectRef();
        return;
    }
    target = player = bus->ref();
    engine::Object* rear = bus->find_child(kRearViewPoint);
    backCamObj = rear ? rear->ref() : engine::ObjectRef();
    if (!rear)
        engine::Log::warning("CAMERA: MySmoothFollow: the bus '" + bus->path() + "' has no child \"" + kRearViewPoint +
                             "\"; the rear view follows the bus itself");
}

void MySmoothFollow::ChangeCamera() {
    // The distance is 12 in each case, so the views differ only in height and in the object
    // followed. A counter outside 0 to 2 changes nothing.
    switch (camCounter) {
        case 1:
            distance = 12.0f;
            height = 5.0f;
            target = player;
            camCounter = 2;
            engine::Log::info("hello 1");
            break;
        case 2:
            distance = 12.0f;
            height = 9.0f;
            target = rear_view_or_bus();
            camCounter = 0;
            engine::Log::info("hello 2");
            break;
        case 0:
            distance = 12.0f;
            height = 9.0f;
            target = player;
            camCounter = 1;
            engine::Log::info("hello 0");
            break;
        default: break;
    }
}

// A bus without its rear view point keeps the camera on the bus.
engine::ObjectRef MySmoothFollow::rear_view_or_bus() { return backCamObj ? backCamObj : player; }

void MySmoothFollow::BusIndexNumberChecker() {
    const std::int32_t bus_no = runtime().store().get_int(keys::bus_no);
    // A known bus number overrides the distance and height that ChangeCamera last set, until its
    // next press. An unknown number changes neither.
    if (const auto wanted = bus_camera_height(bus_no)) {
        distance = 13.0f;
        height = *wanted;
        return;
    }
    engine::Log::warning("CAMERA: MySmoothFollow on '" + object().path() + "': saved \"" + keys::bus_no + "\" " +
                         std::to_string(bus_no) + " names no bus; distance and height stay as configured");
}

void MySmoothFollow::on_after_frame() {
    engine::Object* followed = target.get();
    if (!followed) return;
    const float dt = runtime().dt();
    const engine::Vec3 followed_position = followed->position();
    const float wanted_height = followed_position.y + height;
    // Covers a share of the remaining turn: a damping of 3 with a dt of 0.02 gives 0.06, or 6
    // percent this frame.
    const float yaw = cm::lerp_angle(object().yaw(), followed->yaw(), rotationDamping * dt);
    const float new_height = cm::lerp(object().position().y, wanted_height, heightDamping * dt);
    engine::Vec3 position = followed_position - cm::flat_forward(yaw) * distance;
    // Replaces the height from the line above, so the followed object's vertical moves reach the
    // camera only through the easing.
    position.y = new_height;
    object().set_position(position);
    // Uses the height just eased, so the camera's tilt changes gradually while the height settles.
    object().set_rotation(engine::look_rotation(followed_position - position, engine::kUp));
}

void MySmoothFollow::describe(engine::Describer<MySmoothFollow>& d) {
    d.field("target", &MySmoothFollow::target);
    d.field("player", &MySmoothFollow::player);
    d.field("distance", &MySmoothFollow::distance);
    d.field("height", &MySmoothFollow::height);
    d.field("heightDamping", &MySmoothFollow::heightDamping);
    d.field("rotationDamping", &MySmoothFollow::rotationDamping);
    d.field("changeCamera", &MySmoothFollow::changeCamera);
    d.field("backCam", &MySmoothFollow::backCam);
    d.field("backCamObj", &MySmoothFollow::backCamObj);
    d.field("camCounter", &MySmoothFollow::camCounter);
    d.method("ActiveBus", &MySmoothFollow::ActiveBus);
    d.method("ChangeCamera", &MySmoothFollow::ChangeCamera);
    d.method("BusIndexNumberChecker", &MySmoothFollow::BusIndexNumberChecker);
}

}  // namespace game
