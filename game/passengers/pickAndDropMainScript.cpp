/*
 * Runs the passenger cycle from the bus: trigger contacts start a boarding or an alighting,
 * on_frame moves the walkers while it lasts, and counted contacts or timed routines end it. The
 * stage lives in run_; each change to it is followed by show_stage, which copies it to movePas and
 * moveDropPass and works the door. Levels take their stops from levelSettings through
 * current_record, while free mode takes the next drop-off from dropPoints and remembers visited
 * stops in visits_. on_start has to come first, because it finds the controller that in_free_mode
 * asks and, for a level, sets the index that current_record uses.
 */
#include "game/passengers/pickAndDropMainScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapMarker.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/passengers/BusDoor.h"
#include "game/passengers/DropPoint.h"
#include "game/passengers/PassengerWalk.h"
#include "game/passengers/PickUpPassenger.h"
#include "game/passengers/PickUpPoint.h"
#include "game/passengers/pickPassengerGenerator.h"
#include "game/pickdrop/FreeMode.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/ControlScheme.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneRefs.h"
#include "game/state/Tags.h"
#include "game/state/SavedNumbers.h"

namespace game {

using refs::set_shown;

namespace {

// Closer than this to a walking point, a boarding passenger counts as having reached it.
constexpr float kArrivalDistance = 0.1f;
// Compared with the zero-based levelno: index 14 still has one pick-up stop, index 15 is the first
// with two.
constexpr std::int32_t kLastOneStopLevelIndex = 14;
// personSitCounter runs on between the stops of a level, so a two-stop level lets the bus go at 2
// and again at 4.
constexpr std::int32_t kPassengersPerStop = 2;
// Upper bound on how many entries of dropOffPersons take part in the draw; later entries are left
// out.
constexpr std::size_t kAlightingTemplates = 5;
// Seconds between the bus being released and the alighted passengers being removed.
constexpr float kRemoveAfterRelease = 4.0f;
// A visit of a free-mode stop or station lasts until the bus is this far
// (metres, centre to centre) from it: further than its volume and the bus's length.
constexpr float kVisitEndsAt = 25.0f;

// Turns a search result into references that can be kept across frames, since a listed passenger
// may be destroyed while the list is still held. Every pointer must be non-null.
std::vector<engine::ObjectRef> refs_of(const std::vector<engine::Object*>& objects) {
    std::vector<engine::ObjectRef> out;
    out.reserve(objects.size());
    for (engine::Object* o : objects) out.push_back(o->ref());
    return out;
}

// Switches off only the minimap marker; the stop itself stays shown, as free mode uses its stops
// again. A stop without a marker is left as it is.
void hide_marker(engine::Object& stop) {
    if (auto* marker = stop.get_in_children<engine::MinimapMarker>(true)) marker->isActive = false;
}

}  // namespace

void pickAndDropMainScript::on_start() {
    pickPoint = 0;
    // Looked up before the mode test below, because in_free_mode reads this reference and answers
    // false without it.
    gamePlayPickDrop = find_component<GamePlayPickDrop>();
    if (!gamePlayPickDrop) faults_.scene(*this, "no GamePlayPickDrop in the scene");
    if (in_free_mode()) {
        // Free mode treats each stop as complete in itself, so its contacts must take the one-stop
        // path in on_trigger_enter.
        isMultiPickandDrop = false;
    } else {
        levelno = checked_level_index(runtime().store().get_int(keys::level_no));
        // The run is reset before show_stage, so the read-outs and the door start from the fresh
        // stage and not from values stored with the scene.
        run_.restart();
        show_stage();
        if (levels* record = current_record()) {
            // Only the way to the pick-up is marked at first; the pick-up handlers swap it for the
            // way to the drop-off.
            set_shown(record->pickUpNavigation, true);
            set_shown(record->dropOffNavigation, false);
            set_shown(record->finishPointNavigation, false);
        }
        personSitCounter = 0;
        dropPasRoutine = dropPassInst();
        isMultiPickandDrop = levelno > kLastOneStopLevelIndex;
        setLevel();
    }
    apply_control_scheme();
}

// Turns the saved level number into an index into levelSettings. A number without a record is
// reported and becomes index 0, the first level. With an empty list 0 is still returned, so
// callers go through current_record, which checks the range again.
std::int32_t pickAndDropMainScript::checked_level_index(std::int32_t saved_level_no) const {
    const std::int32_t index = saved::previous(saved_level_no);
    if (index >= 0 && index < static_cast<std::int32_t>(levelSettings.size())) return index;
    faults_.field(*this, &pickAndDropMainScript::levelSettings,
                  "has no record for the saved \"levelNo\" " + std::to_string(saved_level_no) + " among its " +
                      std::to_string(levelSettings.size()) + "; using level 1");
    return 0;
}

// Applies the saved control scheme in both modes; a scheme other than the steering wheel is also
// logged.
void pickAndDropMainScript::apply_control_scheme() {
    controlSelected = controls::saved(runtime().store());
    controls::use(runtime(), controls::mode_of(controlSelected, engine::ControlSettings::kSteeringWheel));
    if (controlSelected != controls::steering_wheel) engine::Log::info(controlSelected);
}

// Hides every level object, then shows the one for the saved number. It reads the store itself and
// checks against totalLevels, because that list can differ in length from levelSettings and an
// index valid for one need not fit the other.
void pickAndDropMainScript::setLevel() {
    for (const engine::ObjectRef& level : totalLevels) set_shown(level, false);
    std::int32_t index = saved::previous(runtime().store().get_int(keys::level_no));
    if (index < 0 || index >= static_cast<std::int32_t>(totalLevels.size())) {
        faults_.field(*this, &pickAndDropMainScript::totalLevels,
                      "has no object for level " + std::to_string(runtime().store().get_int(keys::level_no)));
        // With no objects at all there is nothing to fall back on; otherwise the first level is
        // shown, so the scene is not left with every level hidden.
        if (totalLevels.empty()) return;
        index = 0;
    }
    set_shown(totalLevels[static_cast<std::size_t>(index)], true);
}

// Null when levelno is out of range or the entry refers to nothing, so each caller tests the
// result before using it.
pickAndDropMainScript::levels* pickAndDropMainScript::current_record() const {
    if (levelno < 0 || levelno >= static_cast<std::int32_t>(levelSettings.size())) return nullptr;
    return levelSettings[static_cast<std::size_t>(levelno)].get();
}

// A missing controller counts as level play, not free mode.
bool pickAndDropMainScript::in_free_mode() const {
    const GamePlayPickDrop* controller = gamePlayPickDrop.get();
    return controller && controller->isFreeMode;
}

// The reference set on the component wins; the scene is searched only when that is empty.
FreeMode* pickAndDropMainScript::free_mode_course() const {
    if (FreeMode* course = freeMode.get()) return course;
    return find_component<FreeMode>();
}

// Moves one listed person a frame along passengerAiPoints. point is the caller's own index and is
// advanced here on arrival, so it carries the progress from frame to frame. Missing records,
// persons or points end the call without a change to the walker.
void pickAndDropMainScript::walk_boarding(std::int32_t person, std::int32_t& point, bool log_point) {
    // With freeMode set, the walk is left to each passenger's own PickUpPassenger, which
    // on_pickup_one_stop enables.
    if (freeMode) return;
    levels* record = current_record();
    if (!record || person < 0 || person >= static_cast<std::int32_t>(record->pickUpPersons.size())) return;
    engine::Object* walker = record->pickUpPersons[static_cast<std::size_t>(person)].get();
    if (!walker || passengerAiPoints.empty()) return;
    const auto last = static_cast<std::int32_t>(passengerAiPoints.size()) - 1;
    // The index is an exposed field and may hold any value; with three points, 7 becomes 2 and -1
    // becomes 0.
    point = std::clamp(point, 0, last);
    engine::Object* target = passengerAiPoints[static_cast<std::size_t>(point)].get();
    if (!target) return;
    // The arrival frame only moves the index on; walking resumes next frame towards the new point.
    // At the last point the index stays and the passenger waits there until contact with the bus
    // removes it.
    if (glm::distance(walker->position(), target->position()) < kArrivalDistance) {
        if (point < last) {
            point += 1;
            if (log_point) engine::Log::info(std::to_string(point));
        }
        return;
    }
    passengers::play_walking(*walker);
    // The default setting 5 gives 5 × 0.1 = 0.5 units per second, so a 0.02 second frame moves the
    // walker 0.01 units, well inside the arrival distance.
    passengers::step_towards(*walker, target->position(), passengerMovementSpeed, runtime().dt());
    passengers::face(*walker, target->position());
}

void pickAndDropMainScript::passenger1Movement() { walk_boarding(pass1i, pass1j, true); }
// passenger2Movement, passenger3Movement and passenger4Movement share pass2j: when one of them
// reaches a point, the others head for the next one too.
void pickAndDropMainScript::passenger2Movement() { walk_boarding(pass2i, pass2j, false); }
void pickAndDropMainScript::passenger3Movement() { walk_boarding(2, pass2j, false); }
void pickAndDropMainScript::passenger4Movement() { walk_boarding(3, pass2j, false); }

// Needs no arrival test: the step never goes past the station, and a walker standing on it keeps
// its heading. An empty reference, as left by a failed spawn, is skipped.
void pickAndDropMainScript::walk_alighting(const engine::ObjectRef& passenger) {
    engine::Object* walker = passenger.get();
    levels* record = current_record();
    engine::Object* station = record ? record->dropStationPoint.get() : nullptr;
    if (!walker || !station) return;
    passengers::play_walking(*walker);
    passengers::step_towards(*walker, station->position(), passengerMovementSpeed, runtime().dt());
    passengers::face(*walker, station->position());
}

// Answers whether this contact belongs to a visit already under way, and records the visit if not,
// so asking twice about a new stop gives false and then true. Passengers and other objects are
// never held back, and level play is not filtered at all.
bool pickAndDropMainScript::repeat_visit(engine::Object& other) {
    if (!in_free_mode()) return false;
    if (!other.compare_tag(tags::pickup_point) && !other.compare_tag(tags::drop_point) &&
        !other.compare_tag(tags::carwash))
        return false;
    if (std::find(visits_.begin(), visits_.end(), other.ref()) != visits_.end()) return true;
    visits_.push_back(other.ref());
    return false;
}

// Forgets each stop the bus has left, so that driving back to it counts as a new visit.
void pickAndDropMainScript::end_visits() {
    const engine::Vec3 at = object().position();
    visits_.erase(std::remove_if(visits_.begin(), visits_.end(),
                                 [&](const engine::ObjectRef& r) {
                                     const engine::Object* o = r.get();
                                     // A stop that no longer exists cannot be left by distance, so
                                     // its entry goes at once.
                                     if (!o) return true;
                                     // Only the ground distance counts, compared as squares
                                     // against 25 × 25 = 625. Offsets of 20 and 10 give 500 and
                                     // keep the visit; 20 and 16 give 656 and end it.
                                     const engine::Vec3 d = o->position() - at;
                                     return d.x * d.x + d.z * d.z > kVisitEndsAt * kVisitEndsAt;
                                 }),
                  visits_.end());
}

// Old visits are cleared first, then alighting and boarding are each moved on by a frame. In free
// mode the seat count is held at 0 outside a boarding, so every stop counts from nothing; in a
// level it must run on between stops.
void pickAndDropMainScript::on_frame() {
    if (!visits_.empty()) end_visits();
    if (run_.walking_off()) {
        walk_alighting(pass1);
        walk_alighting(pass2);
    }
    if (run_.walking_aboard())
        update_boarding();
    else if (in_free_mode())
        personSitCounter = 0;
}

// Walks the passengers and ends the boarding once enough have been counted by
// on_passenger_contact. Until then the bus stays frozen, so each path that ends a boarding also
// restores the driving view and releases the bus.
void pickAndDropMainScript::update_boarding() {
    passenger1Movement();
    passenger2Movement();
    if (in_free_mode()) {
        if (personSitCounter < kPassengersPerStop) return;
        driving_view();
        freeze_bus(false);
        FreeMode* course = free_mode_course();
        // Without a course the stage is -1, which fails the range test and is reported, while the
        // boarding still ends and the bus can drive on.
        const std::int32_t stage = course ? course->firstLevel : -1;
        if (stage >= 0 && stage < static_cast<std::int32_t>(dropPoints.size()))
            set_shown(dropPoints[static_cast<std::size_t>(stage)], true);
        else
            faults_.field(*this, &pickAndDropMainScript::dropPoints,
                          "has no drop-off stop for free-mode stage " + std::to_string(stage));
        end_boarding(true);
        return;
    }
    if (isMultiPickandDrop) {
        // The first of two stops ends with false, as another boarding follows; the drop-off is not
        // opened here but by the second stop.
        if (pickPoint == 1 && personSitCounter >= kPassengersPerStop) {
            driving_view();
            freeze_bus(false);
            end_boarding(false);
        } else if (pickPoint == 2) {
            passenger3Movement();
            passenger4Movement();
            // The first stop's 2 passengers are still in the count, so the second stop is done at
            // 4.
            if (personSitCounter >= 2 * kPassengersPerStop) finish_boarding();
        }
        return;
    }
    if (personSitCounter >= kPassengersPerStop) finish_boarding();
}

// Ends the last boarding of a level, for one-stop levels and for the second stop alike.
void pickAndDropMainScript::finish_boarding() {
    driving_view();
    if (levels* record = current_record()) set_shown(record->dropOffPoint, true);
    freeze_bus(false);
    end_boarding(true);
}

// last_stop tells the run whether another pick-up follows; false is passed only after the first
// stop of a two-stop level.
void pickAndDropMainScript::end_boarding(bool last_stop) {
    run_.end_boarding(last_stop);
    show_stage();
}

void pickAndDropMainScript::start_boarding() {
    run_.start_boarding();
    show_stage();
}

void pickAndDropMainScript::start_alighting() {
    run_.start_alighting();
    show_stage();
}

// Has to follow every change of run_. The two flags are copies for reading, and writing them
// elsewhere would not change the stage.
void pickAndDropMainScript::show_stage() {
    movePas = run_.walking_aboard();
    moveDropPass = run_.walking_off();
    // The door stands open exactly while passengers walk aboard or off.
    if (BusDoor* door = object().get<BusDoor>()) {
        if (movePas || moveDropPass)
            door->open();
        else
            door->close();
    }
}

void pickAndDropMainScript::on_trigger_enter(engine::Object& other) {
    // A stop with its own stop component runs its level's passengers itself.
    if (other.get<PickUpPoint>() || other.get<DropPoint>()) return;
    // Free mode leaves its stops and stations open after a visit, and a bus
    // has more than one volume: a second of them entering is the same visit
    // (it would pay a delivery twice, or offer fuel again).
    if (repeat_visit(other)) return;
    // Passengers count only during a boarding, so waiting ones brushed by a passing bus, or ones
    // just let out, are neither removed nor seated.
    if (other.compare_tag(tags::passenger) && run_.walking_aboard()) on_passenger_contact(other);
    if (other.compare_tag(tags::pickup_point)) {
        if (isMultiPickandDrop)
            on_pickup_two_stops();
        else
            on_pickup_one_stop(other);
    }
    if (other.compare_tag(tags::drop_point)) on_drop_off(other);
    if (other.compare_tag(tags::carwash)) on_car_wash();
}

void pickAndDropMainScript::on_passenger_contact(engine::Object& passenger) {
    // A passenger that touches a second volume of the bus before it is gone counts once.
    boarded_.erase(std::remove_if(boarded_.begin(), boarded_.end(), [](const engine::ObjectRef& r) { return !r; }),
                   boarded_.end());
    if (std::find(boarded_.begin(), boarded_.end(), passenger.ref()) != boarded_.end()) return;
    // Remembered before the removal, so that a further contact with the same passenger finds it in
    // the list.
    boarded_.push_back(passenger.ref());
    destroy(&passenger);
    personSitCounter += 1;
    pickUpPassengers.clear();
}

void pickAndDropMainScript::on_pickup_two_stops() {
    // A level has two stops: a further contact would start a boarding that nothing ends.
    if (pickPoint >= 2) return;
    pickPoint += 1;
    // Finds every waiting passenger in the scene, which may include those of the other stop; the
    // limit below picks from this list.
    const std::vector<engine::Object*> found = find_all_with_tag(tags::passenger);
    pickUpPassengers = refs_of(found);
    // Leaving before the bus is frozen matters: only counted passengers end a boarding, so with
    // nobody to board the bus would stay held.
    if (found.empty()) return;
    freeze_bus(true);
    boarding_view();
    levels* record = current_record();
    if (record) set_shown(record->pickUpPoint, false);
    // The drop-off and its marker appear only with the second stop, so the player is not led there
    // with half the passengers.
    if (pickPoint == 2 && record) {
        set_shown(record->pickUpNavigation, false);
        set_shown(record->dropOffNavigation, true);
        set_shown(record->dropOffPoint, true);
    }
    // At most 2 walk per stop: 4 found gives 2, and 1 found gives 1.
    const std::size_t walking = std::min<std::size_t>(found.size(), kPassengersPerStop);
    for (std::size_t i = 0; i < walking; ++i) {
        if (auto* walker = found[i]->get<PickUpPassenger>())
            walker->set_enabled(true);
        else
            faults_.scene(*this, "passenger '" + found[i]->path() + "' carries no PickUpPassenger");
    }
    start_boarding();
    engine::Log::info(std::to_string(found.size()));
}

// Serves one-stop levels and free mode. Unlike the two-stop handler it sets every passenger found
// walking. Level markers are touched only outside free mode, where levelno has been set from the
// save.
void pickAndDropMainScript::on_pickup_one_stop(engine::Object& stop) {
    const std::vector<engine::Object*> found = find_all_with_tag(tags::passenger);
    pickUpPassengers = refs_of(found);
    // Nothing has been held or hidden yet, so a stop without passengers leaves the bus free to
    // drive on.
    if (found.empty()) return;
    engine::Log::info("you collided");
    const bool free = in_free_mode();
    if (free) hide_marker(stop);
    freeze_bus(true);
    boarding_view();
    if (!free) {
        engine::Log::info(std::to_string(levelno));
        if (levels* record = current_record()) {
            set_shown(record->pickUpPoint, false);
            set_shown(record->pickUpNavigation, false);
            set_shown(record->dropOffNavigation, true);
            set_shown(record->dropOffPoint, true);
        }
    }
    start_boarding();
    engine::Log::info(std::to_string(found.size()));
    for (engine::Object* passenger : found) {
        if (auto* walker = passenger->get<PickUpPassenger>())
            walker->set_enabled(true);
        else
            faults_.scene(*this, "passenger '" + passenger->path() + "' carries no PickUpPassenger");
    }
}

// Holds the bus and leaves the rest to waitForPassengers, which runs on after this returns. In
// free mode the next pair of passengers is placed at once, so they are waiting before the current
// ones have got out.
void pickAndDropMainScript::on_drop_off(engine::Object& stop) {
    engine::Log::info("up are here now");
    freeze_bus(true);
    boarding_view();
    const bool free = in_free_mode();
    if (!free) {
        if (levels* record = current_record()) {
            // Hiding the stop in a level keeps the delivery from starting again; in free mode the
            // stop stays and repeat_visit does that.
            set_shown(record->dropOffPoint, false);
            set_shown(record->dropOffNavigation, false);
        }
    }
    start_routine(waitForPassengers());
    if (!free) return;
    hide_marker(stop);
    pickPassengerGenerator = find_component<game::pickPassengerGenerator>();
    if (auto* spawner = pickPassengerGenerator.get())
        spawner->GeneratePassenger();
    else
        faults_.scene(*this, "no pickPassengerGenerator in the scene");
}

// The panel belongs to the FreeMode course, which is searched for when the reference is not set.
void pickAndDropMainScript::on_car_wash() {
    freeze_bus(true);
    if (FreeMode* course = free_mode_course())
        set_shown(course->refillPanel, true);
    else
        faults_.scene(*this, "a car wash needs a FreeMode in the scene");
}

// Fail objects matter only in level play; without a controller the hit has no effect.
void pickAndDropMainScript::on_collision_enter(engine::Object& other) {
    if (!other.compare_tag(tags::fail_point) || in_free_mode()) return;
    if (GamePlayPickDrop* controller = gamePlayPickDrop.get()) controller->GameFailFunctionality();
}

// Times a delivery: about 2 seconds after arrival the passengers get out, and 2 seconds later the
// delivery is reported. dropPassInst waits 0.6 seconds in all, or 0.95 with four passengers, so
// the bus is released before the report. Lengthening its waits past 2 seconds would turn that
// order round.
engine::Routine pickAndDropMainScript::waitForPassengers() {
    if (GamePlayPickDrop* controller = gamePlayPickDrop.get()) controller->DisableVDXButtons();
    co_await engine::wait_seconds(2.0);
    start_routine(dropPassInst());
    co_await engine::wait_seconds(2.0);
    engine::Log::info("wait is over");
    // The controller is fetched again after the waits instead of keeping a pointer across them,
    // since it may have gone in the meantime.
    if (GamePlayPickDrop* controller = gamePlayPickDrop.get()) controller->EnableVDXButtons();
    WaitForParking();
}

// Lets the passengers out one after another, 0.2 seconds apart for the first pair, then ends the
// alighting and hands the bus back. on_frame walks pass1 and pass2 as soon as the stage changes.
engine::Routine pickAndDropMainScript::dropPassInst() {
    pass1 = spawn_alighting();
    start_alighting();
    co_await engine::wait_seconds(0.2);
    pass2 = spawn_alighting();
    co_await engine::wait_seconds(0.4);
    // Two-stop levels took four passengers aboard, so a second pair gets out before the bus is
    // released.
    if (isMultiPickandDrop) {
        pass3 = spawn_alighting();
        start_alighting();
        co_await engine::wait_seconds(0.15);
        pass4 = spawn_alighting();
        co_await engine::wait_seconds(0.2);
        destroy(pass4.get(), kRemoveAfterRelease);
        destroy(pass3.get(), kRemoveAfterRelease);
    }
    freeze_bus(false);
    // Ending the run and then showing the stage closes the door; the driving view comes back only
    // after that.
    run_.end_alighting();
    show_stage();
    driving_view();
    destroy(pass1.get(), kRemoveAfterRelease);
    destroy(pass2.get(), kRemoveAfterRelease);
    if (!freeMode) dropPasRoutine = engine::Routine();
}

// Places one randomly chosen passenger at the door and returns a reference to it. The reference is
// empty when the door, the templates or the chosen entry is missing, each of which is reported.
engine::ObjectRef pickAndDropMainScript::spawn_alighting() {
    // The second walking point serves as the door, giving both the position and the heading of the
    // new passenger.
    engine::Object* door = passengerAiPoints.size() > 1 ? passengerAiPoints[1].get() : nullptr;
    if (!door) {
        faults_.element_fault(*this, &pickAndDropMainScript::passengerAiPoints, 1,
                              "is needed as the door for alighting");
        return {};
    }
    // Entry 0 is never drawn, so at least two are needed for the range below to hold an index.
    if (dropOffPersons.size() < 2) {
        faults_.field(*this, &pickAndDropMainScript::dropOffPersons, "needs at least 2 templates for alighting");
        return {};
    }
    if (dropOffPersons.size() < kAlightingTemplates)
        faults_.field(*this, &pickAndDropMainScript::dropOffPersons,
                      "has fewer than 5 templates; drawing from those there are");
    // Five or more templates give indexes 1 to 4, three give 1 to 2, and two leave only 1.
    const int highest = static_cast<int>(std::min<std::size_t>(dropOffPersons.size(), kAlightingTemplates) - 1);
    std::uniform_int_distribution<int> pick(1, highest);
    // Each call advances the shared generator, so adding or removing a draw changes which
    // passengers appear afterwards in the run.
    const auto index = static_cast<std::size_t>(pick(draw_));
    const engine::TemplateRef& chosen = dropOffPersons[index];
    if (!chosen) {
        faults_.element_fault(*this, &pickAndDropMainScript::dropOffPersons, index, "is not set");
        return {};
    }
    engine::Object* copy = spawn(*chosen, door->position(), door->rotation());
    return copy ? copy->ref() : engine::ObjectRef();
}

// Reports the delivery in both modes; waitForPassengers calls it as its last step.
void pickAndDropMainScript::WaitForParking() {
    if (GamePlayPickDrop* controller = gamePlayPickDrop.get())
        controller->LevelCompleteFunctionality();
    else
        faults_.scene(*this, "no GamePlayPickDrop to report the drop-off to");
}

// Without a RigidBody the fault is reported and the stage carries on, so the passenger cycle does
// not depend on the hold.
void pickAndDropMainScript::freeze_bus(bool frozen) {
    if (auto* body = refs::body_of(&object()))
        body->freeze_all(frozen);
    else
        faults_.scene(*this, "the bus has no RigidBody");
}

// The new camera is shown before the other is hidden, here and in boarding_view, so there is no
// moment with both off.
void pickAndDropMainScript::driving_view() {
    set_shown(mainCamera, true);
    set_shown(sideCamera, false);
}

void pickAndDropMainScript::boarding_view() {
    set_shown(sideCamera, true);
    set_shown(mainCamera, false);
}

// The strings are the names under which a scene's stored values reach the fields, so they have to
// stay as they are even if a member is renamed.
void pickAndDropMainScript::levels::describe(engine::Describer<levels>& d) {
    d.field("pickUpPersons", &levels::pickUpPersons);
    d.field("pickUpPoint", &levels::pickUpPoint);
    d.field("dropOffPoint", &levels::dropOffPoint);
    d.field("dropStationPoint", &levels::dropStationPoint);
    d.field("pickUpNavigation", &levels::pickUpNavigation);
    d.field("dropOffNavigation", &levels::dropOffNavigation);
    d.field("finishPointNavigation", &levels::finishPointNavigation);
}

// Registers the fields and methods that content can reach by name. The run, the visits, the
// counted passengers and the random generator are left out because they are working state that
// belongs to a single play.
void pickAndDropMainScript::describe(engine::Describer<pickAndDropMainScript>& d) {
    using P = pickAndDropMainScript;
    d.field("totalLevels", &P::totalLevels);
    d.field("levelSettings", &P::levelSettings);
    d.field("passengerAiPoints", &P::passengerAiPoints);
    d.field("dropOffPersons", &P::dropOffPersons);
    d.field("busDropOffPoint", &P::busDropOffPoint);
    d.field("mainCamera", &P::mainCamera);
    d.field("sideCamera", &P::sideCamera);
    d.field("pass1", &P::pass1);
    d.field("pass2", &P::pass2);
    d.field("pass3", &P::pass3);
    d.field("pass4", &P::pass4);
    d.field("passengerMovementSpeed", &P::passengerMovementSpeed);
    d.field("pass1i", &P::pass1i);
    d.field("pass1j", &P::pass1j);
    d.field("pass2j", &P::pass2j);
    d.field("pass2i", &P::pass2i);
    d.field("levelno", &P::levelno);
    d.field("personSitCounter", &P::personSitCounter);
    d.field("movePas", &P::movePas);
    d.field("moveDropPass", &P::moveDropPass);
    d.field("controlSelected", &P::controlSelected);
    d.field("gamePlayPickDrop", &P::gamePlayPickDrop);
    d.field("freeMode", &P::freeMode);
    d.field("pickUpPassengers", &P::pickUpPassengers);
    d.field("dropPoints", &P::dropPoints);
    d.field("pickPassengerGenerator", &P::pickPassengerGenerator);
    d.field("isMultiPickandDrop", &P::isMultiPickandDrop);
    d.field("pickPoint", &P::pickPoint);
    d.method("setLevel", &P::setLevel);
    d.method("passenger1Movement", &P::passenger1Movement);
    d.method("passenger2Movement", &P::passenger2Movement);
    d.method("passenger3Movement", &P::passenger3Movement);
    d.method("passenger4Movement", &P::passenger4Movement);
    d.method("dropPassInst", &P::dropPassInst);
    d.method("waitForPassengers", &P::waitForPassengers);
    d.method("WaitForParking", &P::WaitForParking);
}

}  // namespace game
