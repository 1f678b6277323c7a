#pragma once
// Sits beside a traffic car's path mover and keeps the car from driving into
// the player's bus: the car halts when the first thing straight ahead of it
// (within 100 units) belongs to the bus while the bus is within 20 units,
// stays pinned where it halted for as long as the bus is within 20 units,
// wherever the bus then is, and drives on once the bus is farther away.
// The halting position is kept in the mover's stop_position.
#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/path/PathMover.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

class wayrocontroller : public engine::Component {
public:
    // The last forward ray's result; only its collider is used.
    engine::RayHit hit;
    engine::ObjectRef playerObj;
    bool move = true;
    float dist = 0.0f;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::Describer<wayrocontroller>& d);

private:
    void drive_on(engine::PathMover& mover);
    bool bus_straight_ahead(const engine::Vec3& at);
    void halt(engine::PathMover& mover);

    // Every frame needs it. On this component's own object, so it lasts as
    // long as this one (components go only with their object): no handle.
    engine::PathMover* mover_ = nullptr;
    bool had_player_ = false;
    bool reported_ = false;
};

}  // namespace game
