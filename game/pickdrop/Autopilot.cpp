/*
 * Turns the current goal into a polyline over the road graph and, frame by frame, into steering,
 * throttle and brake held on the controls. on_frame runs the sequence: it notes stage changes,
 * answers the refuelling offer, picks a goal, plans again when the goal changed or the way was
 * cleared, and lets steer produce the input. way_ and next_ carry the route from replan to steer,
 * while stuck_for_, reverse_for_ and pass_right_for_ stretch a manoeuvre over several frames.
 * Order matters: stages are judged by goal_object_ before a held bus clears it.
 */
#include "game/pickdrop/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <queue>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/passengers/PickUpPoint.h"
#include "game/pickdrop/FinishPointPickDropScript.h"
#include "game/pickdrop/FreeMode.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/LevelRecord.h"
#include "game/pickdrop/TrafficAhead.h"
#include "game/state/Tags.h"

namespace game {

namespace {

// The --autopilot option's settings, kept with the runtime they apply to.
struct AutopilotDefaults {
    // on_start reads this once, so a change reaches only autopilots that start afterwards;
    // print_stages is read at every stage line and takes effect at once.
    bool engaged = false;
    bool print_stages = false;
};
AutopilotDefaults& defaults_of(engine::Runtime& runtime) { return runtime.services().get<AutopilotDefaults>(); }

// Axle distance used by the steering formula in steer: a larger value turns the wheels further for
// the same sideways offset.
constexpr float kWheelBase = 7.0f;
constexpr float kCornerAngle = 0.5f;  // radians: a bend worth slowing for
// How many metres along the way steer looks for such bends.
constexpr float kCornerWarning = 30.0f;
// Within this straight-line distance of the goal the speed is capped at arrive_kmh.
constexpr float kArriveDistance = 35.0f;
constexpr float kAtGoal = 20.0f;
constexpr float kParkDistance =
    6.0f;  // inside a stop volume, from its centre  // a stop's volume reaches this far from its centre
// Throttle without movement for longer than this starts a reverse of kReverseSeconds.
constexpr float kStuckSeconds = 2.5f;
constexpr float kReverseSeconds = 2.0f;
// Long enough to leave a car that waits for the bus more than 20 m behind.
constexpr float kBackOffSeconds = 4.5f;
// Backing off twice from the same held car did not free the way: both wait
// for each other. Then the bus keeps this far right of the road's middle
// for a while and passes the standing car.
constexpr float kPassRightMetres = 3.0f;
constexpr float kPassRightSeconds = 8.0f;
// Below this the traffic ahead leaves no room to roll: the bus stands and waits.
constexpr float kWaitKmh = 3.0f;
// Free mode: a boarding and a drop-off hold the bus about this long together.
constexpr float kStopsSeconds = 12.0f;
// Fuel kept back for waits in traffic the reckoning does not see.
constexpr float kFuelReserve = 5.0f;
// Coins divided by this, rounded down, give the deliveries made: 1500 coins count as 3, 1400 as 2.
constexpr std::int32_t kDeliveryCoins = 500;

// Drops the height, so that distances and directions are measured on the ground plane and a slope
// or a raised marker does not distort them.
engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0.0f;
    return v;
}

engine::DriverInput full_brake() {
    engine::DriverInput input;
    input.brake = 1.0f;
    return input;
}

}  // namespace

void Autopilot::set_engaged_by_default(engine::Runtime& runtime, bool engaged) {
    defaults_of(runtime).engaged = engaged;
}
bool Autopilot::engaged_by_default(engine::Runtime& runtime) { return defaults_of(runtime).engaged; }
void Autopilot::set_print_stages(engine::Runtime& runtime, bool print) { defaults_of(runtime).print_stages = print; }
bool Autopilot::printing_stages(engine::Runtime& runtime) { return defaults_of(runtime).print_stages; }

void Autopilot::switch_on() { driving = true; }

// The held input must be released here, because on_frame returns at once when not driving and
// would leave the last one in place.
void Autopilot::switch_off() {
    driving = false;
    if (auto* controls = vehicle_controls()) controls->release_hold();
}

// Only ever turns driving on: a scene that already has it set keeps it when the default is off.
void Autopilot::on_start() {
    if (defaults_of(runtime()).engaged) driving = true;
}

// Checks the links once and builds next_points_, the neighbours of each point, with every link
// usable both ways. The verdict is cached, so points or links changed after the first call are not
// noticed. After a bad link next_points_ is only partly filled and must not be used; a graph
// without points counts as bad too.
bool Autopilot::graph_ok() {
    if (graph_checked_) return graph_good_;
    graph_checked_ = true;
    graph_good_ = false;
    if (link_from.size() != link_to.size()) {
        engine::Log::error("AUTOPILOT: link_from and link_to differ in length");
        return false;
    }
    const auto n = static_cast<std::int32_t>(points.size());
    next_points_.assign(points.size(), {});
    for (std::size_t i = 0; i < link_from.size(); ++i) {
        const std::int32_t a = link_from[i], b = link_to[i];
        if (a < 0 || b < 0 || a >= n || b >= n) {
            engine::Log::error("AUTOPILOT: link " + std::to_string(i) + " names a point outside the " +
                               std::to_string(n) + " points");
            return false;
        }
        next_points_[static_cast<std::size_t>(a)].push_back(b);
        next_points_[static_cast<std::size_t>(b)].push_back(a);
    }
    graph_good_ = n > 0;
    return graph_good_;
}

// Dijkstra's search with straight-line link lengths as costs. If from equals to, the result is
// that single point.
std::vector<std::int32_t> Autopilot::plan(std::int32_t from, std::int32_t to, std::int32_t not_first) {
    if (!graph_ok()) return {};
    const auto n = static_cast<std::int32_t>(next_points_.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> dist(next_points_.size(), inf);
    std::vector<std::int32_t> prev(next_points_.size(), -1);
    using Entry = std::pair<float, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    dist[static_cast<std::size_t>(from)] = 0.0f;
    open.push({0.0f, from});
    while (!open.empty()) {
        const auto [d, p] = open.top();
        open.pop();
        // A point is pushed again whenever a shorter way to it turns up, and the old entry stays
        // queued. One queued at 50 m after the point was improved to 40 m is outdated and skipped
        // here.
        if (d > dist[static_cast<std::size_t>(p)]) continue;
        if (p == to) break;
        for (std::int32_t q : next_points_[static_cast<std::size_t>(p)]) {
            // Bars only the direct first step. The barred point may still be reached later by way
            // of others, for instance round a block.
            if (p == from && q == not_first) continue;
            const float nd =
                d + glm::distance(points[static_cast<std::size_t>(p)], points[static_cast<std::size_t>(q)]);
            if (nd < dist[static_cast<std::size_t>(q)]) {
                dist[static_cast<std::size_t>(q)] = nd;
                prev[static_cast<std::size_t>(q)] = p;
                open.push({nd, q});
            }
        }
    }
    if (dist[static_cast<std::size_t>(to)] == inf) return {};
    std::vector<std::int32_t> out;
    // Follows the predecessors back from the goal; the start has none (-1), which ends the walk.
    // The list comes out goal first and is then reversed.
    for (std::int32_t p = to; p != -1; p = prev[static_cast<std::size_t>(p)]) out.push_back(p);
    std::reverse(out.begin(), out.end());
    return out;
}

// Looks the controller up again whenever the handle is empty, and treats one on an inactive object
// as absent, which makes on_frame leave the controls alone.
GamePlayPickDrop* Autopilot::level_controller() {
    if (!level_) level_ = find_component<GamePlayPickDrop>();
    GamePlayPickDrop* level = level_.get();
    return level && level->object().active() ? level : nullptr;
}

engine::VehicleControls* Autopilot::vehicle_controls() {
    if (!controls_) controls_ = find_component<engine::VehicleControls>(true);
    return controls_.get();
}

engine::Object* Autopilot::bus(const GamePlayPickDrop& level) {
    if (level.busNo < 0 || level.busNo >= static_cast<std::int32_t>(level.buses.size())) return nullptr;
    engine::Object* b = level.buses[static_cast<std::size_t>(level.busNo)].get();
    return b && b->active() ? b : nullptr;
}

// Pick-up stops come before drop-off stops, and the finish point counts only when neither is left.
// kind is set on every path, to none when there is no goal.
engine::Object* Autopilot::find_goal(Goal& kind) const {
    // A stop the bus has been held at stays lit in a two-stop level; it is done.
    for (engine::Object* pick : find_all_with_tag(tags::pickup_point)) {
        // A stop with its own pick-up component goes away by itself once the passengers are aboard.
        if (!pick->get<PickUpPoint>() && std::find(served_.begin(), served_.end(), pick->ref()) != served_.end())
            continue;
        kind = Goal::pick_up;
        return pick;
    }
    for (engine::Object* drop : find_all_with_tag(tags::drop_point)) {
        if (std::find(served_.begin(), served_.end(), drop->ref()) != served_.end()) continue;
        kind = Goal::drop_off;
        return drop;
    }
    if (auto* finish = find_component<FinishPointPickDropScript>()) {
        kind = Goal::finish;
        return &finish->object();
    }
    kind = Goal::none;
    return nullptr;
}

// Builds way_ from the bus, over the graph, to the goal. It starts with the bus position and ends
// with the goal even if no route is found, so it has at least two points, and steer relies on
// that.
void Autopilot::replan(const engine::Object& b, const engine::Vec3& goal) {
    way_.clear();
    next_ = 0;
    const engine::Vec3 at = flat(b.position());
    // The tiny offset keeps normalize from dividing by zero when the bus's forward direction has
    // no horizontal part.
    const engine::Vec3 forward = glm::normalize(flat(b.forward()) + engine::Vec3(0.0f, 0.0f, 1e-6f));
    std::int32_t ahead = -1, behind = -1, target = -1;
    float best_ahead = std::numeric_limits<float>::max(), best_behind = best_ahead, best_goal = best_ahead;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec3 d = flat(points[i]) - at;
        const float along = glm::dot(d, forward);
        // Sideways distance counts double on top of the plain distance, so points on the bus's own
        // line win. A point 20 m straight ahead costs 20; one 10 m ahead and 10 m to the side
        // costs about 14 + 20 = 34 and loses, though it is nearer.
        const float cost = glm::length(d) + 2.0f * std::abs(glm::dot(d, engine::Vec3(forward.z, 0.0f, -forward.x)));
        if (along > 3.0f && cost < best_ahead) {
            best_ahead = cost;
            ahead = static_cast<std::int32_t>(i);
        }
        if (along <= 3.0f && cost < best_behind) {
            best_behind = cost;
            behind = static_cast<std::int32_t>(i);
        }
        const float to_goal = glm::distance(flat(points[i]), flat(goal));
        if (to_goal < best_goal) {
            best_goal = to_goal;
            target = static_cast<std::int32_t>(i);
        }
    }
    way_.push_back(at);
    // The first try may not set out towards the best point behind, which would ask the bus to turn
    // on the spot. Where that is the only way out, such as a dead end, the second try allows it.
    // With no point ahead both come back empty and the way is a straight line to the goal.
    std::vector<std::int32_t> route = plan(ahead, target, behind);
    if (route.empty()) route = plan(ahead, target);
    for (std::int32_t p : route) way_.push_back(flat(points[static_cast<std::size_t>(p)]));
    way_.push_back(flat(goal));
}

void Autopilot::stage(const std::string& line) {
    engine::Log::info("AUTOPILOT: " + line);
    if (defaults_of(runtime()).print_stages) std::cout << "AUTOPILOT: " << line << std::endl;
}

// Reports changes, not states: it compares this frame's frozen with was_frozen_, so it must run
// once a frame. started_ and ended_ let the start and the end be reported a single time.
void Autopilot::watch_stages(GamePlayPickDrop& level, bool frozen) {
    if (!started_) {
        started_ = true;
        stage("level " + std::to_string(level.levelNo) + " started");
    }
    if (level.gameOver && !ended_) {
        ended_ = true;
        const engine::Object* done = level.levelCompletePanel.get();
        if (level.isFreeMode)
            stage("free mode over after " + std::to_string(level.freeModeCoins / kDeliveryCoins) + " deliveries");
        else if (done && done->active())
            stage("level " + std::to_string(level.levelNo) + " complete in " + clock_text(level.totalTime));
        else
            stage("level " + std::to_string(level.levelNo) + " failed after " + clock_text(level.totalTime));
    }
    // Held away from the goal is a pause, not an arrival.
    const engine::Object* b = bus(level);
    const bool at_goal =
        b && goal_object_ && glm::distance(flat(b->position()), flat(goal_object_->position())) < kAtGoal;
    if (frozen && !was_frozen_ && !at_goal) held_at_ = Goal::none;
    if (frozen && !was_frozen_ && at_goal) {
        // Remembered apart from goal_object_, which on_frame clears while the bus is held; the
        // release below still needs to know what kind of stop it was.
        held_at_ = goal_kind_;
        // Free mode comes round to its stops again: the course says what is next.
        if (goal_object_ && !level.isFreeMode) served_.push_back(goal_object_);
        if (goal_kind_ == Goal::pick_up) stage("reached the pick-up stop");
        if (goal_kind_ == Goal::drop_off) stage("reached the drop-off stop");
        if (goal_kind_ == Goal::finish) stage("reached the finish point");
        if (goal_kind_ == Goal::station) stage("reached the fuel station");
        // free_mode_goal waits until this drop-off goes inactive before it offers another goal.
        if (goal_kind_ == Goal::drop_off && level.isFreeMode) delivered_drop_ = goal_object_;
    }
    if (!frozen && was_frozen_ && held_at_ == Goal::pick_up) stage("passengers boarded");
    was_frozen_ = frozen;
}

// Timing starts at the first frame with a free-mode course; a negative free_started_ means not
// yet. The loop writes one line per delivery, even if the coins rise by several deliveries between
// two frames.
void Autopilot::watch_free_mode(const GamePlayPickDrop& level, const FreeMode& course) {
    if (free_started_ < 0.0f) free_started_ = runtime().time();
    const std::int32_t done = level.freeModeCoins / kDeliveryCoins;
    while (deliveries_ < done)
        stage("delivery " + std::to_string(++deliveries_) + " done at " + clock_text(runtime().time() - free_started_) +
              ", fuel " + std::to_string(static_cast<int>(std::lround(course.petroltank))));
}

// Estimates a driving distance: from each end to its nearest graph point, plus the links between.
// With 4 m and 3 m to the graph and 120 m of links it gives 127 m. Without a route it falls back
// to the straight line, which may be too short.
float Autopilot::road_metres(const engine::Vec3& from, const engine::Vec3& to) {
    std::int32_t a = -1, b = -1;
    float best_a = std::numeric_limits<float>::max(), best_b = best_a;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const float da = glm::distance(flat(points[i]), flat(from)), db = glm::distance(flat(points[i]), flat(to));
        if (da < best_a) best_a = da, a = static_cast<std::int32_t>(i);
        if (db < best_b) best_b = db, b = static_cast<std::int32_t>(i);
    }
    const std::vector<std::int32_t> route = plan(a, b);
    if (route.empty()) return glm::distance(flat(from), flat(to));
    float metres = best_a + best_b;
    for (std::size_t k = 1; k < route.size(); ++k)
        metres +=
            glm::distance(points[static_cast<std::size_t>(route[k - 1])], points[static_cast<std::size_t>(route[k])]);
    return metres;
}

// Nearest by road, not by air. It plans a route for each station, so the cost grows with their
// number; null when there is none.
engine::Object* Autopilot::nearest_station(const engine::Vec3& from) {
    engine::Object* best = nullptr;
    float best_metres = std::numeric_limits<float>::max();
    for (engine::Object* station : find_all_with_tag(tags::carwash)) {
        const float metres = road_metres(from, station->position());
        if (metres < best_metres) best_metres = metres, best = station;
    }
    return best;
}

// Reckons the leg to the stop plus the one from there to a station, so that the bus does not
// strand after serving it. For 350 m at 3.5 m/s that is 100 s, plus 12 s for stops; at a decrement
// of 0.5 it needs 56 + 5, so more than 61 in the tank.
bool Autopilot::fuel_lasts(const FreeMode& course, const engine::Object& b, const engine::Object& stop) {
    engine::Object* station = nearest_station(stop.position());
    float metres = road_metres(b.position(), stop.position());
    if (station) metres += road_metres(stop.position(), station->position());
    // The floor of 0.5 m/s keeps a zero or negative setting from breaking the division.
    const float seconds = metres / std::max(fuel_reckoning_mps, 0.5f) + kStopsSeconds;
    return course.petroltank > seconds * course.petrolDecrement + kFuelReserve;
}

// Picks the goal from the active stage, whose first child is the pick-up and second the drop-off;
// an active drop-off means the passengers are aboard. Null makes on_frame brake and ask again next
// frame.
engine::Object* Autopilot::free_mode_goal(const FreeMode& course, const engine::Object& b, Goal& kind) {
    kind = Goal::none;
    // After a drop-off the course moves on by itself: wait for the next stage.
    if (delivered_drop_ && delivered_drop_->active()) return nullptr;
    delivered_drop_ = engine::ObjectRef();
    const std::int32_t index = course.firstLevel;
    if (index < 0 || index >= static_cast<std::int32_t>(course.levels.size())) return nullptr;
    engine::Object* stage_object = course.levels[static_cast<std::size_t>(index)].get();
    if (!stage_object || !stage_object->active()) return nullptr;
    engine::Object* pick = stage_object->child(0);
    engine::Object* drop = stage_object->child(1);
    const bool dropping = drop && drop->active();
    engine::Object* stop = dropping ? drop : pick;
    if (!stop) return nullptr;
    // Fuel is checked once per stop, when it first becomes the target. Checking every frame could
    // change the answer halfway along the leg.
    if (!refuel_wanted_ && stop != checked_stop_.get()) {
        checked_stop_ = stop->ref();
        if (!fuel_lasts(course, b, *stop)) {
            refuel_wanted_ = true;
            stage("fuel low, driving to the nearest station");
        }
    }
    // The wish to refuel outlives the frame and is dropped when the offer is accepted or no
    // station exists. In the latter case the bus heads for its stop regardless.
    if (refuel_wanted_) {
        if (engine::Object* station = nearest_station(b.position())) {
            kind = Goal::station;
            return station;
        }
        refuel_wanted_ = false;
    }
    kind = dropping ? Goal::drop_off : Goal::pick_up;
    return stop;
}

// Returns true as long as the panel shows, even if no button matched, so that on_frame keeps the
// bus braked under it.
bool Autopilot::answer_refill_offer(FreeMode& course) {
    engine::Object* panel = course.refillPanel.get();
    if (!panel || !panel->active()) return false;
    // An offer met by chance is taken too when fuel is below top_up_below: with the default of 40,
    // a tank at 39 is filled and one at 41 is not, unless refuelling was wanted.
    const bool refuel = refuel_wanted_ || course.petroltank < top_up_below;
    // Buttons are found by the method they are bound to, so these strings must match the bindings
    // letter for letter, spelling included.
    const char* method = refuel ? "OnRefillFuleTank" : "OnCancleRefill";
    std::vector<engine::Button*> buttons;
    panel->get_all_in_children<engine::Button>(buttons);
    for (engine::Button* button : buttons) {
        const auto& bindings = button->on_click.bindings();
        if (std::none_of(bindings.begin(), bindings.end(), [&](const auto& b) { return b.method == method; })) continue;
        // A tap as a player makes it: press and release.
        button->on_pointer_down(engine::PointerEvent{});
        button->on_pointer_up(engine::PointerEvent{});
        if (refuel) refuel_wanted_ = false;
        // Forgetting the checked stop makes free_mode_goal reckon the fuel again with what is now
        // in the tank.
        checked_stop_ = engine::ObjectRef();
        stage(refuel ? "refuelled" : "passed the fuel station by");
        return true;
    }
    return true;
}

// Each early return below either holds the brake or, when something needed is absent, leaves the
// controls as they are.
void Autopilot::on_frame() {
    if (!driving) return;
    engine::VehicleControls* controls = vehicle_controls();
    // The level's end is reported: the bus only has to stay held.
    if (ended_ && controls) {
        if (!controls->holding()) controls->hold(full_brake());
        return;
    }
    GamePlayPickDrop* level = level_controller();
    engine::Object* b = level ? bus(*level) : nullptr;
    if (!level || !b || !controls || !graph_ok()) return;
    const auto* body = b->get<engine::RigidBody>();
    const auto* vehicle = b->get<engine::BusVehicle>();
    const float speed = vehicle ? vehicle->speed_kmh() : 0.0f;
    // A stop with a PickUpPoint does not freeze the bus, so standing nearly still inside it is
    // taken as being held; otherwise its arrival would go unreported.
    const bool parked = goal_object_ && goal_object_->get<PickUpPoint>() &&
                        glm::distance(flat(b->position()), flat(goal_object_->position())) < kParkDistance &&
                        std::abs(speed) < 1.0f;
    const bool frozen = parked || (body && (body->fully_frozen() || body->kinematic));
    // Must come before goal_object_ is cleared below, or an arrival could not be told from a
    // pause.
    watch_stages(*level, frozen);
    FreeMode* course = nullptr;
    if (level->isFreeMode && level->freeModeLevels) course = level->freeModeLevels->get<FreeMode>();
    if (course) {
        watch_free_mode(*level, *course);
        if (!level->gameOver && answer_refill_offer(*course)) {
            controls->hold(full_brake());
            return;
        }
    }
    // Clearing the way and the goal forces a new plan once the bus is released, from wherever it
    // then stands. A parked bus is left out, as it still needs its goal to notice the boarding.
    if (level->gameOver || (frozen && !parked) || !vehicle) {
        controls->hold(full_brake());
        way_.clear();
        goal_object_ = engine::ObjectRef();
        return;
    }
    Goal kind = Goal::none;
    engine::Object* goal = course ? free_mode_goal(*course, *b, kind) : find_goal(kind);
    if (!goal) {
        controls->hold(full_brake());
        return;
    }
    // A stop with its own pick-up component does not hold the bus: stop in it and wait.
    if (goal->get<PickUpPoint>() && glm::distance(flat(b->position()), flat(goal->position())) < kParkDistance) {
        controls->hold(full_brake());
        return;
    }
    // Planning happens only on a new goal or an empty way; the goal's position is read just then,
    // so one that moves later is not followed.
    if (goal != goal_object_.get() || way_.empty()) {
        goal_object_ = goal->ref();
        goal_kind_ = kind;
        replan(*b, goal->position());
    }
    steer(*controls, *b, *vehicle);
}

// Pure pursuit: aims at a point a fixed distance along the way and turns the wheels onto the arc
// that leads there. It then chooses a speed, lets traffic lower it, and turns the difference from
// the actual speed into throttle or brake. Needs a way_ made by replan.
void Autopilot::steer(engine::VehicleControls& controls, const engine::Object& b, const engine::BusVehicle& vehicle) {
    const float speed_kmh = vehicle.speed_kmh();
    const engine::Vec3 at = flat(b.position());
    // Follow the polyline: drop segments the bus has passed.
    while (next_ + 2 < way_.size()) {
        const engine::Vec3 a = way_[next_], c = way_[next_ + 1];
        const engine::Vec3 seg = c - a;
        const float len2 = glm::dot(seg, seg);
        const float t = len2 > 0.0f ? glm::dot(at - a, seg) / len2 : 1.0f;
        if (t < 1.0f) break;
        ++next_;
    }
    // The point `lookahead` metres further along the way.
    const engine::Vec3 a = way_[next_], c = way_[std::min(next_ + 1, way_.size() - 1)];
    const engine::Vec3 seg = c - a;
    const float len = glm::length(seg);
    float t = len > 0.0f ? std::clamp(glm::dot(at - a, seg) / (len * len), 0.0f, 1.0f) : 1.0f;
    engine::Vec3 cursor = a + seg * t;
    float left = lookahead;
    std::size_t i = next_;
    engine::Vec3 aim = cursor;
    // Walks on from the bus's projection onto the way. With 9 m to look ahead and 4 m left on this
    // segment, the aim lies 5 m into the next. Beyond the last point the aim stays on the goal.
    while (true) {
        const engine::Vec3 end = way_[std::min(i + 1, way_.size() - 1)];
        const float remaining = glm::distance(cursor, end);
        if (remaining >= left || i + 1 >= way_.size() - 1) {
            aim = remaining > 0.0f ? cursor + (end - cursor) * std::min(1.0f, left / remaining) : end;
            break;
        }
        left -= remaining;
        cursor = end;
        ++i;
    }

    const engine::Vec3 forward = glm::normalize(flat(b.forward()) + engine::Vec3(0.0f, 0.0f, 1e-6f));
    const engine::Vec3 right(forward.z, 0.0f, -forward.x);
    if (pass_right_for_ > 0.0f) {
        pass_right_for_ -= runtime().dt();
        aim += right * kPassRightMetres;
    }
    const engine::Vec3 d = aim - at;
    // Kept at 1 or more so that an aim almost under the bus does not blow up the division.
    const float dist2 = std::max(glm::dot(d, d), 1.0f);
    const float lateral = glm::dot(d, right);
    // With the aim 9 m away and 2 m to the right this is atan(7 * 2 * 2 / 81), about 0.33 rad or
    // 19 degrees; the next lines scale it to the vehicle's full lock.
    const float wheel = std::atan(kWheelBase * 2.0f * lateral / dist2);
    const float max_steer = glm::radians(vehicle.max_steer_degrees);
    float steer_input = std::clamp(wheel / max_steer, -1.0f, 1.0f);
    // For a point behind, the formula could give a small angle and the bus would drive away from
    // it. Full lock towards its side brings the bus round, to the right if it is straight behind.
    if (glm::dot(d, forward) < 0.0f) steer_input = lateral >= 0.0f ? 1.0f : -1.0f;

    // Slow down for bends ahead and for the goal.
    float wanted = cruise_kmh;
    float ahead = glm::distance(at, way_[std::min(next_ + 1, way_.size() - 1)]);
    // Adds up the way from the bus and stops at the first bend sharper than kCornerAngle. Very
    // short segments are skipped since they have no usable direction, and the clamp keeps rounding
    // from pushing acos out of its range.
    for (std::size_t k = next_ + 1; k + 1 < way_.size() && ahead < kCornerWarning; ++k) {
        const engine::Vec3 in = way_[k] - way_[k - 1], out = way_[k + 1] - way_[k];
        if (glm::length(in) > 0.01f && glm::length(out) > 0.01f &&
            std::acos(std::clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f)) > kCornerAngle) {
            wanted = turn_kmh;
            break;
        }
        ahead += glm::length(out);
    }
    if (glm::distance(at, way_.back()) < kArriveDistance) wanted = std::min(wanted, arrive_kmh);
    // Hard steering also means slow, which covers turns that the bend search has already left
    // behind.
    if (std::abs(steer_input) > 0.6f) wanted = std::min(wanted, turn_kmh);
    // Skipped while reversing: the held car is still ahead, and the check would restart the
    // back-off on every frame. The call may itself set reverse_for_, which then acts below in this
    // same frame.
    if (reverse_for_ <= 0.0f && wait_for_traffic(controls, b, wanted)) return;

    engine::DriverInput input;
    input.steer = steer_input;
    const float dt = runtime().dt();
    if (reverse_for_ > 0.0f) {
        reverse_for_ -= dt;
        input.throttle = -0.7f;
        // Going backwards, the opposite lock swings the nose towards the side the bus wants to go.
        input.steer = -steer_input;
        controls.hold(input);
        return;
    }
    // Between 1 km/h under and 3 km/h over the wanted speed a light throttle holds it, which
    // avoids flipping between gas and brake. Wanting 42, a speed of 39 gives throttle 0.5 and one
    // of 50 gives brake 0.8.
    if (speed_kmh < wanted - 1.0f)
        input.throttle = std::clamp((wanted - speed_kmh) / 6.0f, 0.3f, 1.0f);
    else if (speed_kmh > wanted + 3.0f)
        input.brake = std::clamp((speed_kmh - wanted) / 10.0f, 0.2f, 1.0f);
    else
        input.throttle = 0.2f;
    // Only an unbroken spell counts: one frame at 1 km/h or more, or without throttle, starts it
    // from zero.
    stuck_for_ = (input.throttle > 0.0f && speed_kmh < 1.0f) ? stuck_for_ + dt : 0.0f;
    if (stuck_for_ > kStuckSeconds) {
        stuck_for_ = 0.0f;
        reverse_for_ = kReverseSeconds;
        engine::Log::info("AUTOPILOT: stuck, backing off");
    }
    controls.hold(input);
}

// When it returns true it has already held the brake, and the caller must not send another input.
// On false the caller goes on with wanted, possibly raised to turn_kmh for passing, or with a
// reverse just begun.
bool Autopilot::wait_for_traffic(engine::VehicleControls& controls, const engine::Object& b, float& wanted) {
    const TrafficAhead traffic = traffic_ahead(*this, b, traffic_);
    wanted = std::min(wanted, traffic.limit_kmh);
    const bool stop = wanted < kWaitKmh;
    if (stop && traffic.held && pass_right_for_ > 0.0f) {
        // A held car stands still: go round it.
        wanted = turn_kmh;
        return false;
    }
    if (stop && traffic.held) {
        // Counts in a row for the same name; another car starts again at 1. The first and second
        // meetings back off, the third passes on the right.
        back_offs_ = traffic.what == backed_off_from_ ? back_offs_ + 1 : 1;
        backed_off_from_ = traffic.what;
        if (back_offs_ > 2) {
            back_offs_ = 0;
            pass_right_for_ = kPassRightSeconds;
            engine::Log::info("AUTOPILOT: passing '" + traffic.what + "' on the right");
            wanted = turn_kmh;
            return false;
        }
        // It will not move while the bus is near: back off until it may.
        engine::Log::info("AUTOPILOT: backing off from '" + traffic.what + "', which waits for the bus to leave");
        // Cleared so that a later wait for the same car is logged again.
        waiting_for_.clear();
        stuck_for_ = 0.0f;
        reverse_for_ = kBackOffSeconds;
        return false;
    }
    const std::string& what = stop ? traffic.what : std::string();
    // Logged only when the name changes, not on every frame of the wait.
    if (what != waiting_for_ && !what.empty()) engine::Log::info("AUTOPILOT: waiting for '" + what + "'");
    waiting_for_ = what;
    if (!stop) return false;
    // Standing behind a car is waiting, not being stuck.
    stuck_for_ = 0.0f;
    controls.hold(full_brake());
    return true;
}

// Registers the graph, the settings and the two switches under their names; running state such as
// way_ or served_ is left out.
void Autopilot::describe(engine::Describer<Autopilot>& d) {
    d.field("points", &Autopilot::points);
    d.field("link_from", &Autopilot::link_from);
    d.field("link_to", &Autopilot::link_to);
    d.field("driving", &Autopilot::driving);
    d.field("cruise_kmh", &Autopilot::cruise_kmh);
    d.field("turn_kmh", &Autopilot::turn_kmh);
    d.field("arrive_kmh", &Autopilot::arrive_kmh);
    d.field("lookahead", &Autopilot::lookahead);
    d.field("fuel_reckoning_mps", &Autopilot::fuel_reckoning_mps);
    d.field("top_up_below", &Autopilot::top_up_below);
    d.method("switch_on", &Autopilot::switch_on);
    d.method("switch_off", &Autopilot::switch_off);
}

}  // namespace game
