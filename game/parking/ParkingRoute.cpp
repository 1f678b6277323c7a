/*
 * Registers a route's waypoints and per-leg gears as named fields.
 */
#include "game/parking/ParkingRoute.h"

namespace game {

void ParkingRoute::describe(engine::Describer<ParkingRoute>& d) {
    d.field("points", &ParkingRoute::points);
    d.field("reverse", &ParkingRoute::reverse);
}

}  // namespace game
