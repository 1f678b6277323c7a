#include "game/parking/ParkingAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/vehicle/BusVehicle.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/parking/ParkingRoute.h"
#include "game/pickdrop/Autopilot.h"
#include "game/state/LevelRecord.h"
#include "game/state/Tags.h"

namespace game {

namespace {

constexpr float kWheelBase = 7.0f;
// Closer than this to a run's last point, or past it, the bus stops there.
constexpr float kStopDistance = 0.6f;
constexpr float kStoppedKmh = 0.4f;
constexpr float kSlowSteer = 0.6f;
constexpr float kStuckSeconds = 4.0f;
constexpr float kNearLookahead = 3.5f;

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0.0f;
    return v;
}

engine::DriverInput full_brake() {
    engine::DriverInput input;
    input.brake = 1.0f;
    return input;
}

// Where `at` projects onto the segment a→b, as a share of it (unclamped).
float share_along(engine::Vec3 at, engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 seg = b - a;
    const float len2 = glm::dot(seg, seg);
    return len2 > 1e-6f ? glm::dot(at - a, seg) / len2 : 1.0f;
}

}  // namespace

void ParkingAutopilot::switch_on() { driving = true; }

void ParkingAutopilot::switch_off() {
    driving = false;
    if (auto* controls = vehicle_controls()) controls->release_hold();
}

void ParkingAutopilot::on_start() {
    if (Autopilot::engaged_by_default(runtime())) driving = true;
}

engine::VehicleControls* ParkingAutopilot::vehicle_controls() {
    if (!controls_) controls_ = find_component<engine::VehicleControls>(true);
    return controls_.get();
}

engine::Object* ParkingAutopilot::bus() {
    engine::Object* b = bus_.get();
    if (b && b->active()) return b;
    bus_ = engine::ObjectRef();
    // The level controller switches one of the garage's buses on.
    for (engine::Object* o : find_all_with_tag(tags::player))
        if (o->active() && o->get<engine::BusVehicle>()) {
            bus_ = o->ref();
            return o;
        }
    return nullptr;
}

ParkingRoute* ParkingAutopilot::route() {
    ParkingRoute* r = route_.get();
    if (r && r->object().active()) return r;
    route_ = engine::CompRef<ParkingRoute>(find_component<ParkingRoute>());
    return route_.get();
}

std::size_t ParkingAutopilot::run_end(const ParkingRoute& r) const {
    std::size_t end = next_;
    while (end < r.points.size() && r.reverse_at(end) == r.reverse_at(next_)) ++end;
    return end;
}

void ParkingAutopilot::stage(const std::string& line) {
    engine::Log::info("AUTOPILOT: " + line);
    if (Autopilot::printing_stages(runtime())) std::cout << "AUTOPILOT: " << line << std::endl;
}

void ParkingAutopilot::on_frame() {
    if (!driving) return;
    engine::VehicleControls* controls = vehicle_controls();
    engine::Object* b = bus();
    ParkingRoute* r = route();
    if (!controls || !b || !r) return;
    const float dt = runtime().dt();
    if (dt <= 0.0f) return;  // paused, or a panel stopped the game: the hold stays as it is
    const auto* vehicle = b->get<engine::BusVehicle>();
    const auto* body = b->get<engine::RigidBody>();
    if (!started_) {
        started_ = true;
        run_start_ = flat(b->position());
        run_first_ = 0;
        stage("parking route of " + std::to_string(r->points.size()) + " points started");
    }
    elapsed_ += dt;
    // Held by a finish point, or the controls taken away at the level's end.
    const bool taken = (body && body->kinematic) || !controls->object().active();
    if (phase_ == Phase::done || taken || !vehicle) {
        if (taken && !held_) {
            held_ = true;
            stage("the level took the bus after " + clock_text(elapsed_));
        }
        controls->hold(full_brake());
        return;
    }
    const float speed = vehicle->speed_kmh();
    if (phase_ == Phase::stopping) {
        controls->hold(full_brake());
        if (std::abs(speed) > kStoppedKmh) return;
        const std::size_t end = run_end(*r);
        if (end > 0) stage("point " + std::to_string(end) + " reached");
        if (end >= r->points.size()) {
            phase_ = Phase::done;
            done_ = true;
            stage("parked after " + clock_text(elapsed_));
            return;
        }
        next_ = end;
        run_first_ = end;
        run_start_ = flat(b->position());
        phase_ = Phase::driving;
        stage(r->reverse_at(next_) ? "reversing" : "driving forwards");
        return;
    }
    if (next_ >= r->points.size()) {
        phase_ = Phase::stopping;
        controls->hold(full_brake());
        return;
    }
    controls->hold(steer(*r, *b, *vehicle));
}

engine::DriverInput ParkingAutopilot::steer(const ParkingRoute& r, const engine::Object& b,
                                            const engine::BusVehicle& vehicle) {
    const std::size_t end = run_end(r);
    const bool backwards = r.reverse_at(next_);
    const engine::Vec3 at = flat(b.position());
    auto point = [&](std::size_t i) { return flat(r.points[i]); };
    // A run's first leg starts where the bus stood when the run began; every later one at the point before it.
    auto from = [&](std::size_t i) { return i == run_first_ ? run_start_ : point(i - 1); };
    // Legs the bus has passed within this run are dropped.
    while (next_ + 1 < end && share_along(at, from(next_), point(next_)) >= 1.0f) ++next_;
    const engine::Vec3 a = from(next_), c = point(next_);
    const float t = std::clamp(share_along(at, a, c), 0.0f, 1.0f);
    engine::Vec3 cursor = a + (c - a) * t;

    // What is left to the run's last point, along the route.
    float remaining = glm::distance(cursor, c);
    for (std::size_t i = next_ + 1; i < end; ++i) remaining += glm::distance(point(i - 1), point(i));
    const bool last_leg = next_ + 1 >= end;
    if (remaining < kStopDistance || (last_leg && share_along(at, a, c) >= 1.0f)) {
        phase_ = Phase::stopping;
        return full_brake();
    }

    // The aim point: lookahead metres on, past the run's end along its last
    // leg; nearer the end it shortens, so the bus lines up with the bay.
    float left =
        std::clamp(remaining, kNearLookahead, std::max(backwards ? reverse_lookahead : lookahead, kNearLookahead));
    std::size_t i = next_;
    engine::Vec3 aim = cursor;
    while (true) {
        const engine::Vec3 leg_end = point(i);
        const float to_end = glm::distance(cursor, leg_end);
        if (to_end >= left) {
            aim = cursor + (leg_end - cursor) * (left / to_end);
            break;
        }
        if (i + 1 >= end) {
            const engine::Vec3 dir = leg_end - from(i);
            const float len = glm::length(dir);
            aim = leg_end + (len > 1e-3f ? dir / len : engine::Vec3(0.0f)) * (left - to_end);
            break;
        }
        left -= to_end;
        cursor = leg_end;
        ++i;
    }

    const engine::Vec3 forward = glm::normalize(flat(b.forward()) + engine::Vec3(0.0f, 0.0f, 1e-6f));
    const engine::Vec3 right(forward.z, 0.0f, -forward.x);
    const engine::Vec3 d = aim - at;
    const float dist2 = std::max(glm::dot(d, d), 1.0f);
    const float lateral = glm::dot(d, right);
    // The same turn of the wheel takes the leading end of the bus the same
    // way forwards and backwards, so one rule serves both gears.
    const float max_steer = glm::radians(std::max(vehicle.max_steer_degrees, 1.0f));
    float steer_input = std::clamp(std::atan(kWheelBase * 2.0f * lateral / dist2) / max_steer, -1.0f, 1.0f);
    const float ahead = glm::dot(d, forward) * (backwards ? -1.0f : 1.0f);
    if (ahead < 0.0f) steer_input = lateral >= 0.0f ? 1.0f : -1.0f;

    // Slow for the run's end and for a full lock.
    float wanted = std::min(backwards ? reverse_kmh : cruise_kmh, 3.0f + 3.0f * remaining);
    if (std::abs(steer_input) > kSlowSteer) wanted = std::min(wanted, 0.6f * (backwards ? reverse_kmh : cruise_kmh));
    const float moving = backwards ? -vehicle.speed_kmh() : vehicle.speed_kmh();
    engine::DriverInput input;
    input.steer = steer_input;
    const float sign = backwards ? -1.0f : 1.0f;
    if (moving < wanted - 0.5f)
        input.throttle = sign * std::clamp((wanted - moving) / 4.0f, 0.25f, 1.0f);
    else if (moving > wanted + 1.5f)
        input.brake = std::clamp((moving - wanted) / 6.0f, 0.15f, 1.0f);

    stuck_for_ = (input.throttle != 0.0f && std::abs(moving) < 0.3f) ? stuck_for_ + runtime().dt() : 0.0f;
    if (stuck_for_ > kStuckSeconds) {
        stuck_for_ = 0.0f;
        stage("stuck before point " + std::to_string(next_ + 1));
    }
    return input;
}

void ParkingAutopilot::describe(engine::Describer<ParkingAutopilot>& d) {
    d.field("driving", &ParkingAutopilot::driving);
    d.field("cruise_kmh", &ParkingAutopilot::cruise_kmh);
    d.field("reverse_kmh", &ParkingAutopilot::reverse_kmh);
    d.field("lookahead", &ParkingAutopilot::lookahead);
    d.field("reverse_lookahead", &ParkingAutopilot::reverse_lookahead);
    d.method("switch_on", &ParkingAutopilot::switch_on);
    d.method("switch_off", &ParkingAutopilot::switch_off);
}

}  // namespace game
