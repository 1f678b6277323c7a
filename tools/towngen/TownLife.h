#pragma once
// What moves in the town: traffic cars and a traffic bus on waypoint loops
// along the lanes, switched on region by region as the bus arrives; the
// traffic light pairs of the inner crossings with their lamps and the stop
// lines the cars wait at; pedestrians walking round the pavements; spinning
// scenery; and the compass strip of the driving screen with the marker that
// follows the level's goal.
#include <functional>
#include <string>
#include <vector>

#include "SceneParts.h"

namespace parts {

// The lattice the town is laid out on: a road every `block_cells` cells.
struct TownGrid {
    int cells;
    int block_cells;
    double cell;
    double origin;
    double road_width;
    double line(int k) const { return origin + cell * block_cells * k; }  // the k-th road's centre
    int blocks() const { return cells / block_cells; }
};

struct Spot {
    double x = 0, z = 0;
};

// A passenger-like figure (WalkPose rig) standing at x, z facing yaw; `self`
// is its path in the scene.
using PersonMaker =
    std::function<J(const std::string& name, const std::string& self, double x, double z, double yaw, int look)>;

// The signal posts of the inner crossings, their light heads (one pair a
// crossing: the road along z and the road along x) and the lamps the heads
// switch. `skip` says where a post may not stand.
J traffic_lights(const TownGrid& g, const std::function<bool(double x, double z)>& skip);
// The stop lines of the inner crossings' approach lanes, each obeying the
// head of its road.
J stop_lines(const TownGrid& g);
// The traffic: cars round the blocks in the right-hand lanes, by region, each
// region switched on by a volume the player's bus drives into; the traffic
// bus with its stops. No car starts within 25 m of a point in `clear`.
J traffic(const TownGrid& g, const std::vector<Spot>& clear);
// People walking round every block's pavement.
J pedestrians(const TownGrid& g, const PersonMaker& person);
// Fans, wind turbines, flags and a turning sign.
J moving_scenery(const TownGrid& g);
// A fan for the roof of a building `height` tall.
J rooftop_fan(const std::string& name, double height);

// The compass strip on the driving screen's top row, and the marker of the
// level's goal it points at (a top-level object of the scene).
J compass_strip();
J goal_marker();
// The icon template the compass copies onto the strip, "CompassIcon".
J compass_icon();
// Where the strip goes on a screen held upright.
void place_compass_portrait(J& canvas);

// The parking grounds' share: a few cars driving round outside the fence
// (a rectangle of half sizes hx, hz round the yard's centre), and scenery.
J yard_traffic(double hx, double hz);
J yard_scenery(double hx, double hz);

}  // namespace parts
