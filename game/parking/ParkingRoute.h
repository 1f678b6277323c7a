#pragma once
// The way a parking level is driven: the waypoints after the start, each
// with the gear its leg is driven in. The level generator writes one per
// level object; the parking autopilot follows the one of the active level.
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class ParkingRoute : public engine::Component {
public:
    // Where the bus's centre passes, in world space, in driving order.
    std::vector<engine::Vec3> points;
    // One per point: true when the leg that ends there is driven backwards.
    std::vector<bool> reverse;

    // Whether the leg ending at point i is driven backwards; a missing entry is forwards.
    bool reverse_at(std::size_t i) const { return i < reverse.size() && reverse[i]; }

    static void describe(engine::Describer<ParkingRoute>& d);
};

}  // namespace game
