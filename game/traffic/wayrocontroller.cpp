/*
 * Runs a small state machine over the car each frame: pin it if halted, measure its distance to
 * the bus, then release or halt it. A false move marks the car as halted with its stop position
 * stored, while the mover's enabled flag decides whether there is anything to release or halt.
 * on_start must have found a bus, or on_frame does nothing.
 */
#include "game/traffic/wayrocontroller.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/path/PathMover.h"
#include "game/state/Tags.h"
#include "game/traffic/BusContact.h"

namespace game {

namespace {

constexpr float kReleaseDistance = 20.0f;
constexpr float kRayLength = 100.0f;
// Above a low obstacle between the car and the bus.
constexpr float kRayHeight = 2.0f;

}  // namespace

void wayrocontroller::on_start() {
    engine::Object* bus = find_with_tag(tags::player);
    playerObj = bus ? bus->ref() : engine::ObjectRef();
    had_player_ = bus != nullptr;
    mover_ = object().get<engine::PathMover>();
}

void wayrocontroller::on_frame() {
    if (!had_player_) return;
    engine::Object* bus = playerObj.get();
    engine::PathMover* mover = mover_;
    if (!bus) return;
    if (!mover) {
        if (!reported_) engine::Log::warning("TRAFFIC: wayrocontroller '" + object().path() + "': no PathMover beside it");
        reported_ = true;
        return;
    }
    // Pinned before the distance is measured, so that dist and the ray both start from the stored
    // stop.
    if (!move) object().set_position(mover->stop_position);
    const engine::Vec3 at = object().position();
    dist = glm::distance(at, bus->position());
    if (dist > kReleaseDistance) {
        if (!mover->enabled()) drive_on(*mover);
        return;
    }
    // The ray is cast first, so hit is refreshed even while the mover is already off.
    if (!bus_straight_ahead(at) || !mover->enabled()) return;
    halt(*mover);
}

void wayrocontroller::drive_on(engine::PathMover& mover) {
    mover.set_enabled(true);
    mover.tween().play();
    move = true;
}

bool wayrocontroller::bus_straight_ahead(const engine::Vec3& at) {
    hit = engine::RayHit{};
    engine::PhysicsWorld* world = engine::PhysicsWorld::of(runtime());
    if (!world) return false;
    const engine::Vec3 origin = at + engine::Vec3(0.0f, kRayHeight, 0.0f);
    // The car's own colliders are not ahead of it.
    if (auto found = world->raycast(origin, object().forward(), kRayLength, &object())) hit = *found;
    return hit.object && root_is_bus(*hit.object);
}

void wayrocontroller::halt(engine::PathMover& mover) {
    mover.tween().pause();
    mover.set_enabled(false);
    // A car already marked as halted keeps its first stop; only a fresh halt records a position.
    if (!move) return;
    mover.stop_position = object().position();
    move = false;
}

void wayrocontroller::describe(engine::Describer<wayrocontroller>& d) {
    d.field("playerObj", &wayrocontroller::playerObj);
    d.field("move", &wayrocontroller::move);
    d.field("dist", &wayrocontroller::dist);
}

}  // namespace game
