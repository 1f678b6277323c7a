#include "game/pickdrop/TrafficAhead.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/path/PathMover.h"
#include "game/traffic/Ai_Movement.h"
#include "game/traffic/TrafficLightStop.h"
#include "game/traffic/wayrocontroller.h"

namespace game {

namespace {

constexpr float kBusFront = 6.5f;    // from the bus's origin to its front bumper
constexpr float kLookAhead = 40.0f;  // nothing farther changes the speed
constexpr float kMargin = 3.0f;      // left between the bumper and what it stops for
constexpr float kBraking = 2.5f;     // m/s², a gentle stop
constexpr float kLaneHalf = 2.8f;    // half the width that counts as in the bus's way
// An oncoming car counts only when it is truly in the bus's path: the bus's
// half width, the car's and a little room. A car held in the other lane
// (it halts while the bus is near) is passed, not waited for.
constexpr float kOncomingHalf = 2.6f;

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0.0f;
    return v;
}
engine::Vec3 unit(engine::Vec3 v) { return glm::normalize(flat(v) + engine::Vec3(0.0f, 0.0f, 1e-6f)); }

// The speed from which the bus stops within `gap` metres.
float stop_in_kmh(float gap) { return gap <= 0.0f ? 0.0f : std::sqrt(2.0f * kBraking * gap) * 3.6f; }

struct View {
    engine::Vec3 at, ahead, right;
};

View view_of(const engine::Object& bus) {
    const engine::Vec3 ahead = unit(bus.forward());
    return {flat(bus.position()), ahead, engine::Vec3(ahead.z, 0.0f, -ahead.x)};
}

// Farther than this from the bus on the ground, nothing is within the look
// ahead and a lane's width of the bus's line (with room to spare for rounding).
constexpr float kFarSquared = 2.0f * (kLookAhead * kLookAhead + 8.0f * 8.0f);

bool far_from(const View& v, const engine::Vec3& where) {
    const engine::Vec3 d = flat(where) - v.at;
    return glm::dot(d, d) > kFarSquared;
}

// The limit for something of half length `half` standing at `where`, if it
// is within `beside` of the bus's line ahead.
float limit_for(const View& v, const engine::Vec3& where, float half, float beside) {
    const engine::Vec3 d = flat(where) - v.at;
    const float along = glm::dot(d, v.ahead);
    if (along <= 0.0f || along > kLookAhead || std::abs(glm::dot(d, v.right)) > beside) return kNoLimit;
    return stop_in_kmh(along - kBusFront - half - kMargin);
}

float limit_for(const View& v, const engine::Vec3& where, float half) {
    return limit_for(v, where, half, kLaneHalf + half);
}

bool stands_for_the_bus(const wayrocontroller& car) {
    if (!car.move) return true;
    const auto* mover = car.object().get<engine::PathMover>();
    return mover && !mover->enabled() && !mover->tween().is_playing();
}

bool oncoming(const View& v, const engine::Object& car) { return glm::dot(unit(car.forward()), v.ahead) < -0.7f; }

// The nearest limit so far and what sets it; its path is written once, at the end.
struct Nearest {
    TrafficAhead out{kNoLimit, {}};
    const engine::Object* what = nullptr;
};

void take(Nearest& n, float limit, const engine::Object& what, bool held = false) {
    if (limit >= n.out.limit_kmh) return;
    n.out.limit_kmh = limit;
    n.what = &what;
    n.out.held = held;
}

void stop_lines(const std::vector<TrafficLightStop*>& lines, const View& v, Nearest& out) {
    for (TrafficLightStop* line : lines) {
        const engine::Object& o = line->object();
        if (far_from(v, o.position())) continue;
        const engine::Vec3 lane = unit(o.forward());
        if (glm::dot(lane, v.ahead) < 0.7f) continue;
        const engine::Vec3 d = flat(o.position()) - v.at;
        const float along = glm::dot(d, lane);
        const float side = std::abs(glm::dot(d, engine::Vec3(lane.z, 0.0f, -lane.x)));
        // A bus whose bumper is already over the line drives on through the crossing.
        if (side > 4.0f || along < kBusFront || along > kLookAhead || line->green()) continue;
        take(out, stop_in_kmh(along - kBusFront - 1.0f), o);
    }
}

}  // namespace

void TrafficLists::refresh(const engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.scene();
    const void* index = scene ? &scene->index() : nullptr;
    const std::uint64_t stamp = scene ? scene->index().changes() : 0;
    if (index && index == index_ && stamp == stamp_) return;
    cars = runtime.find_components<wayrocontroller>();
    walkers = runtime.find_components<Ai_Movement>();
    lines = runtime.find_components<TrafficLightStop>();
    index_ = index;
    stamp_ = stamp;
}

TrafficAhead traffic_ahead(const engine::Component& asker, const engine::Object& bus) {
    TrafficLists lists;
    return traffic_ahead(asker, bus, lists);
}

TrafficAhead traffic_ahead(const engine::Component& asker, const engine::Object& bus, TrafficLists& lists) {
    lists.refresh(asker.runtime());
    const View v = view_of(bus);
    Nearest out;
    for (wayrocontroller* car : lists.cars) {
        // A car held for the bus, or stopped where the bus hit it, stays put
        // while the bus is near: the bus drives on past it unless it stands
        // squarely in the bus's path.
        const engine::Object& o = car->object();
        if (far_from(v, o.position())) continue;
        if (stands_for_the_bus(*car)) {
            take(out, limit_for(v, o.position(), 2.5f, kOncomingHalf), o, true);
            continue;
        }
        take(out, oncoming(v, o) ? limit_for(v, o.position(), 2.5f, kOncomingHalf) : limit_for(v, o.position(), 2.5f),
             o);
    }
    for (Ai_Movement* walker : lists.walkers) {
        const engine::Object& o = walker->object();
        if (!far_from(v, o.position())) take(out, limit_for(v, o.position(), 0.5f), o);
    }
    stop_lines(lists.lines, v, out);
    if (out.what) out.out.what = out.what->path();
    return out.out;
}

}  // namespace game
