/*
 * Runs one stop's hand-over as a coroutine. The player's trigger contact starts WaitForParking,
 * which waits out the parking time, moves markers and views on to the drop-off and sets the
 * passengers walking. It then stays suspended until no listed passenger is still active, and
 * give_back_driving restores the view. run_ holds the stage and decides whether driving may be
 * given back, so boarding has to be started on it first.
 */
#include "game/passengers/PickUpPoint.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/BusEntryPoint.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/state/SceneRefs.h"
#include "game/state/Tags.h"

namespace game {

using refs::set_shown;

namespace {
constexpr float kParkingSeconds = 5.0f;
}  // namespace

void PickUpPoint::on_trigger_enter(engine::Object& other) {
    if (other.compare_tag(tags::player)) {
        set_shown(ParkingProgress, true);
        set_shown(timer, false);
        start_routine(WaitForParking());
    }
    set_shown(timer, true);
    engine::Log::info("In On Trigger Enter");
}

engine::Routine PickUpPoint::WaitForParking() {
    set_shown(timer, false);
    set_shown(pickUpPointNavigation, false);
    set_shown(ParkingProgress, true);
    set_shown(dropPoint, true);
    co_await engine::wait_seconds(kParkingSeconds);

    // The camera and vdxCanvas hidden in this block come back in give_back_driving, while the
    // parking and navigation markers are destroyed, so this stop cannot show them again.
    set_shown(ParkingProgress, false);
    set_shown(mainCamera, false);
    set_shown(dropPointNavigation, true);
    destroy(ParkingPoints.get());
    destroy(pickUpPointNavigation.get());
    set_shown(vdxCanvas, false);
    run_.start_boarding();
    open_bus();
    BasicPickUpFunctionality();

    // Without this nothing would bring the driving view and controls back.
    co_await engine::wait_until([this] { return all_passengers_aboard(); });
    give_back_driving();
}

void PickUpPoint::BasicPickUpFunctionality() {
    // Unset entries are skipped silently. A passenger without a walker is reported by its path,
    // and the loop goes on to start the others.
    for (const engine::ObjectRef& ref : PickupPassengers) {
        engine::Object* passenger = ref.get();
        auto* walker = passenger ? passenger->get<PickUpPassenger>() : nullptr;
        if (walker)
            walker->set_enabled(true);
        else if (passenger)
            faults_.scene(*this, "passenger '" + passenger->path() + "' carries no PickUpPassenger");
    }
}

// A passenger counts as aboard once its reference is empty, its object is inactive or its
// destruction is pending. With three entries, one destroyed, one inactive and one walking, the
// result is false until the last one goes. An empty list is true at once.
bool PickUpPoint::all_passengers_aboard() const {
    for (const engine::ObjectRef& ref : PickupPassengers)
        if (engine::Object* p = ref.get(); p && p->active() && !p->pending_destroy()) return false;
    return true;
}

// The bus the walkers head for opens its door and starts counting them at its doorway.
void PickUpPoint::open_bus() {
    engine::Object* entry = find_with_tag(tags::bus_enter_point);
    if (!entry) {
        faults_.scene(*this, "no active \"BusEnterPoint\" for the passengers to board at");
        return;
    }
    if (BusDoor* door = BusDoor::of(entry)) door->open();
    if (auto* counter = entry->get<BusEntryPoint>()) counter->set_enabled(true);
}

void PickUpPoint::give_back_driving() {
    // A refused stage change returns before the door and views are touched, so a repeated call has
    // no effect on them.
    if (!run_.end_boarding(true)) return;
    if (BusDoor* door = BusDoor::of(find_with_tag(tags::bus_enter_point))) door->close();
    set_shown(mainCamera, true);
    set_shown(vdxCanvas, true);
}

void PickUpPoint::describe(engine::Describer<PickUpPoint>& d) {
    d.field("vdxCanvas", &PickUpPoint::vdxCanvas);
    d.field("dropPoint", &PickUpPoint::dropPoint);
    d.field("ParkingPoints", &PickUpPoint::ParkingPoints);
    d.field("ParkingProgress", &PickUpPoint::ParkingProgress);
    d.field("mainCamera", &PickUpPoint::mainCamera);
    d.field("timer", &PickUpPoint::timer);
    d.field("pickUpPointNavigation", &PickUpPoint::pickUpPointNavigation);
    d.field("dropPointNavigation", &PickUpPoint::dropPointNavigation);
    d.field("PickupPassengers", &PickUpPoint::PickupPassengers);
    d.method("BasicPickUpFunctionality", &PickUpPoint::BasicPickUpFunctionality);
    d.method("WaitForParking", &PickUpPoint::WaitForParking);
}

}  // namespace game
