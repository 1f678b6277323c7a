/*
 * Runs a drop-off as one timed routine, started when the bus enters the trigger. It holds the bus,
 * waits out the parking display, switches to the passengers' camera, opens the door and enables
 * the passenger generator, then hands driving back after a short show. Two flags remember whether
 * the bus is held and whether the camera was switched, so that the hand-back undoes just what was
 * done.
 */
#include "game/passengers/DropPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/view/Camera.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/DropPassengerGenerator.h"
#include "game/state/SceneRefs.h"
#include "game/state/Tags.h"

namespace game {

using refs::set_shown;

namespace {
constexpr float kParkingSeconds = 5.0f;
// Long enough to see both passengers of the group step out (2 s apart).
constexpr float kAlightingShowSeconds = 3.0f;
}  // namespace

void DropPoint::on_start() {
    // The bus and the camera are looked up by tag here, replacing whatever the scene bound to
    // these fields.
    Bus = engine::ObjectRef(find_with_tag(tags::player));
    pickDropCamera = engine::ObjectRef(find_with_tag(tags::pick_drop_camera));
    set_shown(dropPointNavigation, true);
}

void DropPoint::on_trigger_enter(engine::Object& other) {
    if (!other.compare_tag(tags::player)) return;
    start_routine(WaitForParking());
    set_shown(timerCounter, true);
    engine::Log::info("In On Trigger Enter");
}

engine::Routine DropPoint::WaitForParking() {
    if (auto* body = refs::body_of(Bus)) {
        // A kinematic body is not moved by forces or collisions, so the bus stays put while its
        // passengers leave.
        body->kinematic = true;
        holding_ = true;
    } else {
        // A missing body is only reported: the sequence goes on without holding the bus.
        faults_.scene(*this, "the bus tagged \"Player\" with a RigidBody was not found");
    }
    set_shown(timerCounter, false);
    set_shown(dropPointNavigation, false);
    set_shown(parkingProgress, true);
    set_shown(finishPoint, true);
    co_await engine::wait_seconds(kParkingSeconds);

    set_shown(parkingProgress, false);
    set_shown(finishPointNavigation, true);
    set_shown(Canvas, false);
    set_shown(MainCamera, false);
    enable_pick_drop_camera(true);
    set_shown(ParkingPoints, false);
    // Called after the camera switch, so the passengers' camera is already on when they appear.
    release_passengers();

    // The finish point waits: without this the bus would stay held for good.
    co_await engine::wait_seconds(kAlightingShowSeconds);
    // Comes 8 seconds after the hold began: 5 of parking, then 3 of alighting.
    give_back_driving();
}

// The passengers step off by the door of the bus, wherever it stands in the stop.
void DropPoint::release_passengers() {
    auto* generator = find_component<DropPassengerGenerator>();
    if (!generator) {
        faults_.scene(*this, "no DropPassengerGenerator in the scene");
        return;
    }
    if (BusDoor* door = BusDoor::of(Bus.get())) {
        door->open();
        // The groups must be moved before the generator is enabled, because each passenger is
        // spawned where its group stands at that moment. Without a door or a step object the
        // groups keep their place in the scene.
        if (engine::Object* step = door->step.get()) generator->move_groups_to(step->position(), step->rotation());
    }
    // Enabling lets the generator's start run, which picks the level's group.
    generator->set_enabled(true);
}

void DropPoint::enable_pick_drop_camera(bool enabled) {
    engine::Object* holder = pickDropCamera.get();
    auto* camera = holder ? holder->get<engine::Camera>() : nullptr;
    if (!camera) {
        // Reported only when switching on; switching off a camera that is not there needs no
        // message.
        if (enabled) faults_.scene(*this, "no camera tagged \"PickDropCamera\"");
        return;
    }
    camera->set_enabled(enabled);
    camera_switched_ = enabled;
}

void DropPoint::give_back_driving() {
    // The body is released only if this stop took hold of it, so a call without a hold leaves its
    // physics setting alone.
    if (auto* body = holding_ ? refs::body_of(Bus) : nullptr) body->kinematic = false;
    holding_ = false;
    if (BusDoor* door = BusDoor::of(Bus.get())) door->close();
    if (camera_switched_) {
        enable_pick_drop_camera(false);
        set_shown(MainCamera, true);
        set_shown(Canvas, true);
    }
}

void DropPoint::describe(engine::Describer<DropPoint>& d) {
    d.field("Canvas", &DropPoint::Canvas);
    d.field("Bus", &DropPoint::Bus);
    d.field("finishPoint", &DropPoint::finishPoint);
    d.field("ParkingPoints", &DropPoint::ParkingPoints);
    d.field("MainCamera", &DropPoint::MainCamera);
    d.field("parkingProgress", &DropPoint::parkingProgress);
    d.field("dropPointNavigation", &DropPoint::dropPointNavigation);
    d.field("finishPointNavigation", &DropPoint::finishPointNavigation);
    d.field("pickDropCamera", &DropPoint::pickDropCamera);
    d.field("timerCounter", &DropPoint::timerCounter);
    d.field("DoorOpen", &DropPoint::DoorOpen);
    d.field("PassengersDropped", &DropPoint::PassengersDropped);
    d.field("fillingSpeed", &DropPoint::fillingSpeed);
    d.method("WaitForParking", &DropPoint::WaitForParking);
}

}  // namespace game
