/*
 * Builds the JSON objects that put movement into a generated scene: vehicles and walkers on closed
 * loops of waypoints, signal heads with their stop volumes, turning scenery, and the compass with
 * its goal marker. The town builders read road positions from the TownGrid, turn them into corner
 * loops or offsets from a crossing, and pass those to the mesh and component helpers; the yard
 * builders work from two half-extents instead. Objects refer to one another by scene path strings,
 * so a name, its nesting and the paths that spell it must change together.
 */
#include "TownLife.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace parts {

namespace {

constexpr double kLane = 3.0;          // a lane's middle from the road's centre line
constexpr double kCarSpeed = 10.0;     // m/s, a little under the autopilot's cruise
constexpr double kCornerRadius = 6.0;  // where a car starts and ends its turn
// Measured out from the crossing's centre along the approach, which puts the line short of the
// posts: 10.6 against 7.5.
constexpr double kLineFromCentre = 10.6;
constexpr double kPostCorner = 7.5;  // signal posts on the pavement corners
constexpr double kGroundY = 0.12;    // the pavement's top
// Seconds on a signal's countdown. The thresholds 10 and 6.5 in first_lamp are points within it,
// so the three numbers belong together.
constexpr double kCycle = 15.0;

// A point or a direction on the ground plane; height is supplied separately when it is written
// out.
struct V {
    double x = 0, z = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.z + b.z}; }
V operator-(V a, V b) { return {a.x - b.x, a.z - b.z}; }
V operator*(V a, double k) { return {a.x * k, a.z * k}; }
// A zero vector has no direction, so it comes back as +z instead of dividing by zero.
V unit(V a) {
    const double l = std::hypot(a.x, a.z);
    return l > 0 ? V{a.x / l, a.z / l} : V{0, 1};
}
// The arguments are x then z, so yaw 0 looks along +z and yaw 90 along +x, the same convention the
// lamp offsets and the posts use. The length of d does not matter.
double yaw_of(V d) { return std::atan2(d.x, d.z) * 180.0 / M_PI; }
J point(V p, double y = 0.0) { return vec(p.x, y, p.z); }

// The four corners of a loop in driving order.
using Loop = std::vector<V>;

// Round a block in its right-hand lanes, the block on the right, turning
// right at every crossing: each lane of the town beside a block is driven by
// that block's loop only, and no car crosses another lane to turn.
Loop block_loop(const TownGrid& g, int bi, int bj) {
    // The loop lies one lane inside the block's four road lines. With lines at 0 and 100 it runs
    // between 3 and 97: towards -x along z = 3, +z along x = 3, +x along z = 97, then -z along x =
    // 97. Edge numbers elsewhere count in this order from 0.
    const double x0 = g.line(bi) + kLane, x1 = g.line(bi + 1) - kLane;
    const double z0 = g.line(bj) + kLane, z1 = g.line(bj + 1) - kLane;
    return {{x1, z0}, {x0, z0}, {x0, z1}, {x1, z1}};
}

// The loop's waypoints starting `along` of the way down edge `edge`, with
// each corner cut by a short arc; the mover closes it.
J loop_points(const Loop& loop, int edge, double along, double radius) {
    // A loop of four corners gives 13 points: the start, then three for each corner. The edge
    // number must not be negative, because it is cast to an unsigned type before the modulo.
    const std::size_t n = loop.size();
    J pts = J::array();
    const V a = loop[static_cast<std::size_t>(edge) % n], b = loop[static_cast<std::size_t>(edge + 1) % n];
    pts.push_back(point(a + (b - a) * along));
    // The last pass, k = n, rounds the corner at the head of the starting edge and leaves off
    // `radius` metres past it. The start has to lie further along than that, or closing the loop
    // would send the mover backwards.
    for (std::size_t k = 1; k <= n; ++k) {
        const V prev = loop[(static_cast<std::size_t>(edge) + k - 1) % n];
        const V c = loop[(static_cast<std::size_t>(edge) + k) % n];
        const V next = loop[(static_cast<std::size_t>(edge) + k + 1) % n];
        const V in = unit(c - prev), out = unit(next - c);
        pts.push_back(point(c - in * radius));
        // The factor 0.3 puts the middle point close to a true quarter circle, whose own value is
        // 1 - 1/√2, about 0.293. With radius 6, heading +z and turning to +x at a corner at the
        // origin, the points are (0, -6), (1.8, -1.8) and (6, 0).
        pts.push_back(point(c - in * (radius * 0.3) + out * (radius * 0.3)));
        pts.push_back(point(c + out * radius));
    }
    return pts;
}

// Metres. The wheels stand at plus and minus wheel_x and wheel_z from the car's middle, so these
// are half the track and half the wheelbase, while wheel_d is a full diameter.
struct CarModel {
    const char* mesh;
    double length, width, wheel_x, wheel_z, wheel_d;
};
const CarModel kCars[4] = {{"traffic_hatch", 3.8, 1.7, 0.78, 1.25, 0.6},
                           {"traffic_sedan", 4.5, 1.8, 0.8, 1.45, 0.62},
                           {"traffic_estate", 4.6, 1.8, 0.8, 1.5, 0.64},
                           {"traffic_pickup", 5.0, 1.9, 0.85, 1.65, 0.7}};
const double kPaint[8][3] = {{0.78, 0.1, 0.12}, {0.15, 0.3, 0.68}, {0.92, 0.92, 0.94}, {0.18, 0.2, 0.23},
                             {0.2, 0.56, 0.34}, {0.95, 0.62, 0.14}, {0.55, 0.56, 0.6},  {0.45, 0.2, 0.5}};

// What every vehicle of the traffic carries: the mover on its loop, a
// kinematic body the bus can hit, the halt for the bus ahead, the crash.
void add_driving(J& o, const std::string& path, J points, double speed, double length, double width, double height,
                 const std::vector<std::string>& wheels) {
    // Takes over the waypoints, so a caller that needs the first one must read it before calling.
    add_comp(o, comp("PathMover", {{"points", std::move(points)}, {"speed", speed}, {"loop", "loop"}}));
    add_comp(o, comp("RigidBody", {{"kinematic", true}, {"use_gravity", false}}));
    // The vehicle faces +z, so its length goes into the box's z. The box floats 0.25 above the
    // road: a height of 1.5 spans 0.25 to 1.75.
    add_comp(o, box_collider(width, height, length, height / 2 + 0.25));
    add_comp(o, comp("wayrocontroller"));
    // The list must hold four names in the order front left, front right, rear right, rear left.
    // The rear pair runs right before left, and the position tables of both callers follow the
    // same order.
    add_comp(o, comp("TrafictyreRotate", {{"Wfl2", path + "/" + wheels[0]},
                                          {"Wfr2", path + "/" + wheels[1]},
                                          {"Wrr2", path + "/" + wheels[2]},
                                          {"Wrl2", path + "/" + wheels[3]}}));
    add_comp(o, comp("TrafficCarCrash"));
    add_comp(o, comp("BusTouchSound", {{"clip", "crash"}, {"volume", 0.9}}));
}

J traffic_car(const std::string& name, const std::string& path, int look, J points) {
    const CarModel& m = kCars[look % 4];
    // Bodies repeat every 4 looks. Without the look / 4 term a body would meet just two paints;
    // with it, four looks later the index moves on by 13, which is 5 modulo 8, so one body goes
    // through all eight: looks 0, 4, 8 and 12 give paints 0, 5, 2 and 7.
    const auto& c = kPaint[(look * 3 + look / 4) % 8];
    J car = obj(name);
    car["tag"] = "trrafc";
    // Copied out before the array is moved into the mover below, so the car stands on its first
    // waypoint when the scene opens.
    const J first = points[0];
    car["position"] = first;
    const std::vector<std::string> wheels = {"WheelFL", "WheelFR", "WheelRR", "WheelRL"};
    add_comp(car, comp("MeshView", {{"mesh", m.mesh}, {"color", rgb(c[0], c[1], c[2])}}));
    add_driving(car, path, std::move(points), kCarSpeed, m.length, m.width, 1.5, wheels);
    const double wx[4] = {-m.wheel_x, m.wheel_x, m.wheel_x, -m.wheel_x};
    const double wz[4] = {m.wheel_z, m.wheel_z, -m.wheel_z, -m.wheel_z};
    for (int k = 0; k < 4; ++k) {
        // The centre sits half a diameter up, which rests the tyre on y = 0.
        J w = model(wheels[static_cast<std::size_t>(k)], "car_wheel", wx[k], m.wheel_d / 2, wz[k]);
        w["scale"] = vec(m.wheel_d, m.wheel_d, m.wheel_d);
        add_child(car, w);
    }
    return car;
}

// The town's own bus line: a city bus in the traffic, halted at its stops by
// the cars that arrive there (trafficstop).
J traffic_bus(const std::string& path, J points) {
    J bus = obj("TrafficBus");
    bus["tag"] = "trafficbus";
    // Read before the points are moved into add_driving.
    bus["position"] = points[0];
    add_comp(bus, comp("MeshView", {{"mesh", "bus_city"}}));
    const std::vector<std::string> wheels = {"WheelFL", "WheelFR", "WheelRR", "WheelRL"};
    add_driving(bus, path, std::move(points), kCarSpeed, 12, 2.5, 2.8, wheels);
    add_comp(bus, comp("move1"));
    const double wx[4] = {-1.05, 1.05, 1.05, -1.05}, wz[4] = {3.3, 3.3, -3.3, -3.3};
    for (int k = 0; k < 4; ++k) {
        J w = model(wheels[static_cast<std::size_t>(k)], "bus_wheel", wx[k], 0.5, wz[k]);
        add_comp(w, comp("tyreRotate"));
        add_child(bus, w);
    }
    return bus;
}

// An empty list is near nothing, and a spot exactly r away counts as clear.
bool near_any(V p, const std::vector<Spot>& clear, double r) {
    for (const Spot& s : clear)
        if (std::hypot(s.x - p.x, s.z - p.z) < r) return true;
    return false;
}

// Uses the same edge numbering and fraction as loop_points, so it gives that path's first
// waypoint. It assumes four corners.
V loop_point(const Loop& loop, int edge, double along) {
    const V a = loop[static_cast<std::size_t>(edge) % 4], b = loop[static_cast<std::size_t>(edge + 1) % 4];
    return a + (b - a) * along;
}

// A volume that stops the traffic bus when a car arrives at its stop.
J bus_stop_volume(const std::string& name, V at, double yaw) {
    J v = obj(name);
    pos(v, at.x, 0, at.z);
    v["rotation"] = vec(0, yaw, 0);
    add_comp(v, box_collider(4, 3, 8, 1.5, true));
    add_comp(v, comp("trafficstop"));
    return v;
}

J region_activator(const TownGrid& g, int ra, int rb, const std::string& group) {
    const double x0 = g.line(2 * ra), x1 = g.line(2 * ra + 2);
    const double z0 = g.line(2 * rb), z1 = g.line(2 * rb + 2);
    J v = obj("Activator_" + std::to_string(ra) + "_" + std::to_string(rb));
    pos(v, (x0 + x1) / 2, 0, (z0 + z1) / 2);
    // Only the player's bus switches a region on: the region's own cars and
    // walkers, always inside the volume, are not paired with it.
    J volume = box_collider(x1 - x0 + g.road_width, 10, z1 - z0 + g.road_width, 4, true);
    volume["fields"]["dynamic_only"] = true;
    add_comp(v, std::move(volume));
    add_comp(v, comp("TrafficActivator", {{"traffic", group}}));
    return v;
}

// The lamp a head shows with this much of its countdown left, as the heads
// themselves work it out: the scene starts each head on the lamp it will
// show in its first frame.
const char* first_lamp(double countdown, bool crossing_road) {
    // Counting down from 15, the road along z is green for 5 seconds, both roads are yellow for
    // 3.5, and the crossing road is green for the last 6.5. Exactly 10 is already yellow, and
    // exactly 6.5 is already the crossing road's green.
    if (countdown > 10.0) return crossing_road ? "Red" : "Green";
    if (countdown > 6.5) return "Yellow";
    return crossing_road ? "Green" : "Red";
}

struct Post {
    double dx, dz, yaw;
    bool along_z;  // faces the traffic on the road along z
};
// The offsets are signs scaled by kPostCorner. A post stands on the near corner at the driver's
// right and faces back at the driver: traffic heading +z keeps to +x, so its post is at (1, -1)
// with yaw 180.
const Post kPosts[4] = {{1, -1, 180, true}, {-1, 1, 0, true}, {1, 1, 90, false}, {-1, -1, 270, false}};

// One lamp holds the lenses of all the posts on its road, so switching this single object changes
// them together. Slots run from the top down as red, yellow and green, at heights 4.04, 3.72 and
// 3.40.
J lamp(const std::string& name, const std::vector<V>& posts, const std::vector<double>& yaws, int slot, bool on) {
    static const double colours[3][3] = {{1.0, 0.16, 0.1}, {1.0, 0.72, 0.12}, {0.2, 1.0, 0.4}};
    J l = obj(name);
    l["active"] = on;
    for (std::size_t k = 0; k < posts.size(); ++k) {
        const double r = yaws[k] * M_PI / 180.0;
        // Moves the lens 0.22 out of the post in the direction it faces, so that it shows in front
        // of the housing.
        const V at = posts[k] + V{std::sin(r), std::cos(r)} * 0.22;
        const auto& c = colours[slot];
        J lens = mesh("Lens" + std::to_string(k), "sphere", rgb(c[0], c[1], c[2]), at.x,
                      kGroundY + 3.92 - 0.32 * slot, at.z, 0.4, 0.4, 0.16, "", 1.5, false);
        lens["rotation"] = vec(0, yaws[k], 0);
        add_child(l, lens);
    }
    return l;
}

}  // namespace

J traffic_lights(const TownGrid& g, const std::function<bool(double, double)>& skip) {
    J lights = obj("TrafficLights");
    int crossing = 0;
    // Starts at 1 and stops before the last line, so only crossings inside the town get signals.
    // stop_lines walks the same range and builds the same ids, which its light paths depend on.
    for (int a = 1; a < g.blocks(); ++a)
        for (int b = 1; b < g.blocks(); ++b, ++crossing) {
            const std::string id = std::to_string(a) + "_" + std::to_string(b);
            const V centre{g.line(a), g.line(b)};
            std::vector<V> posts[2];
            std::vector<double> yaws[2];
            int k = 0;
            for (const Post& p : kPosts) {
                const V at = centre + V{p.dx, p.dz} * kPostCorner;
                // The number advances before the skip test, so leaving out a post does not rename
                // the ones after it. The heads and lamps below are still made, with fewer lenses
                // or none, and their paths keep resolving.
                const std::string n = "Signal_" + id + "_" + std::to_string(k++);
                if (skip(at.x, at.z)) continue;
                add_child(lights, model(n, "signal_post", at.x, kGroundY, at.z, p.yaw));
                posts[p.along_z ? 0 : 1].push_back(at);
                yaws[p.along_z ? 0 : 1].push_back(p.yaw);
            }
            // Neighbouring crossings change 1.7 s apart, so a drive across town
            // meets them at different points of their cycle.
            const double countdown = kCycle - std::fmod(1.7 * crossing, kCycle - 0.5);
            // At the origin: the lamps' lenses are placed in town coordinates.
            J pair = obj("Lights_" + id);
            for (int road = 0; road < 2; ++road) {
                const bool crossing_road = road == 1;
                J head = obj(crossing_road ? "AlongX" : "AlongZ");
                const std::string path = "Town/TrafficLights/Lights_" + id + "/" + head["name"].get<std::string>();
                add_comp(head, comp(crossing_road ? "TrafficLightsControl1" : "TrafficLightsControl",
                                    {{"red", path + "/Red"},
                                     {"green", path + "/Green"},
                                     {"yellow", path + "/Yellow"},
                                     {crossing_road ? "timer1" : "timer", r3(countdown)}}));
                const std::string on = first_lamp(countdown, crossing_road);
                // The order must match the colour slots in lamp().
                const char* names[3] = {"Red", "Yellow", "Green"};
                for (int slot = 0; slot < 3; ++slot)
                    add_child(head, lamp(names[slot], posts[road], yaws[road], slot, on == names[slot]));
                add_child(pair, head);
            }
            add_child(lights, pair);
        }
    return lights;
}

J stop_lines(const TownGrid& g) {
    J lines = obj("StopLines");
    for (int a = 1; a < g.blocks(); ++a)
        for (int b = 1; b < g.blocks(); ++b) {
            const std::string id = std::to_string(a) + "_" + std::to_string(b);
            int k = 0;
            for (const auto& [ux, uz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // Heading in is (-ux, -uz); its right-hand lane is (-uz, ux) off the centre line.
                const V in{static_cast<double>(-ux), static_cast<double>(-uz)};
                // For the arm on the +x side, traffic heads -x and its lane lies towards +z, so
                // the line is at (10.6, 3) from the crossing's centre with yaw -90.
                const V at = V{g.line(a), g.line(b)} + V{static_cast<double>(ux), static_cast<double>(uz)} *
                                                            kLineFromCentre +
                             V{in.z, -in.x} * kLane;
                J line = obj("StopLine_" + id + "_" + std::to_string(k++));
                pos(line, at.x, 0, at.z);
                line["rotation"] = vec(0, yaw_of(in), 0);
                // The volume reaches back up the lane: a car that enters it at red waits.
                add_comp(line, box_collider(5, 3, 16, 1.5, true));
                const bool along_z = ux == 0;
                add_comp(line, comp("TrafficLightStop",
                                    {{"light", "Town/TrafficLights/Lights_" + id + (along_z ? "/AlongZ" : "/AlongX")}}));
                // Replaces the centre that box_collider set; index 0 holds because the collider
                // was added first. Local +z points at the crossing, so -8 stretches the 16 metre
                // box from the line back up the lane, 10.6 to 26.6 from the centre.
                line["components"][0]["fields"]["center"] = vec(0, 1.5, -8);
                add_child(lines, line);
            }
        }
    return lines;
}

J traffic(const TownGrid& g, const std::vector<Spot>& clear) {
    J t = obj("Traffic");
    J activators = obj("Activators");
    // Whole pairs of blocks only: with an odd block count the last row and column get no traffic.
    const int regions = g.blocks() / 2;
    int look = 0;
    for (int ra = 0; ra < regions; ++ra)
        for (int rb = 0; rb < regions; ++rb) {
            const std::string rname = "Region_" + std::to_string(ra) + "_" + std::to_string(rb);
            J region = obj(rname);
            // Starts off and waits for its activator, which names this object by path.
            region["active"] = false;
            for (int bi = 2 * ra; bi < 2 * ra + 2; ++bi)
                for (int bj = 2 * rb; bj < 2 * rb + 2; ++bj) {
                    const Loop loop = block_loop(g, bi, bj);
                    const bool bus_line = bi == 1 && bj == 1;
                    for (int k = 0; k < 3; ++k) {
                        // Three cars take three different edges, and the fourth is left free for
                        // the bus.
                        const int edge = (k + bi + bj) % 4;
                        // Move the start along the edge until it is clear of the level's spots.
                        double along = 0.45;
                        while (along < 0.9 && near_any(loop_point(loop, edge, along), clear, 25.0)) along += 0.1;
                        // The tries are 0.45, 0.55, 0.65, 0.75 and 0.85. If none is clear, the car
                        // is left out, its number stays unused, and `look` does not advance.
                        if (along >= 0.9) continue;
                        const std::string name =
                            "Car_" + std::to_string(bi) + "_" + std::to_string(bj) + "_" + std::to_string(k);
                        add_child(region, traffic_car(name, "Traffic/" + rname + "/" + name, look++,
                                                      loop_points(loop, edge, along, kCornerRadius)));
                    }
                    if (!bus_line) continue;
                    // The edge the three cars left over. On block (1, 1) this is edge 1, with the
                    // cars on 2, 3 and 0. The bus also takes a wider corner, 9 metres against a
                    // car's 6.
                    const int edge = (3 + bi + bj) % 4;
                    add_child(region,
                              traffic_bus("Traffic/" + rname + "/TrafficBus", loop_points(loop, edge, 0.3, 9.0)));
                    J stops = obj("BusLineStops");
                    for (int s = 0; s < 2; ++s) {
                        // The two stops fall on opposite sides of the block, here edges 2 and 0,
                        // the first one just after the bus's first corner.
                        const int e = (edge + 1 + 2 * s) % 4;
                        const V at = loop_point(loop, e, 0.5);
                        const V dir = loop[static_cast<std::size_t>(e + 1) % 4] - loop[static_cast<std::size_t>(e)];
                        add_child(stops, bus_stop_volume("BusLineStop" + std::to_string(s), at, yaw_of(dir)));
                    }
                    add_child(region, stops);
                }
            add_child(t, region);
            add_child(activators, region_activator(g, ra, rb, "Traffic/" + rname));
        }
    // The activators hang beside the regions rather than inside them, since the regions start
    // inactive.
    add_child(t, activators);
    return t;
}

J pedestrians(const TownGrid& g, const PersonMaker& person) {
    J all = obj("Pedestrians");
    int look = 0;
    const double side = g.cell * g.block_cells;
    for (int bi = 0; bi < g.blocks(); ++bi)
        for (int bj = 0; bj < g.blocks(); ++bj) {
            const V centre{g.line(bi) + side / 2, g.line(bj) + side / 2};
            J block = obj("Block_" + std::to_string(bi) + "_" + std::to_string(bj));
            for (int k = 0; k < 4; ++k) {
                // Half go round one way near the kerb, half the other way a step inside.
                const bool clockwise = k % 2 == 1;
                // Fixed distances from the block's centre, not derived from the grid, so a change
                // to cell or block_cells means revisiting them.
                const double h = clockwise ? 50.8 : 52.2;
                Loop ring = {centre + V{-h, -h}, centre + V{h, -h}, centre + V{h, h}, centre + V{-h, h}};
                // Swapping corners 1 and 3 reverses the direction while corner 0 stays where it
                // is.
                if (clockwise) ring = {ring[0], ring[3], ring[2], ring[1]};
                // Walkers start on four different edges, and the block term shifts neighbouring
                // blocks so they do not look alike. The result stays between 0.15 and 0.85, clear
                // of the corners.
                const double along = 0.15 + 0.2 * k + 0.05 * ((bi + 2 * bj) % 3);
                const V start = loop_point(ring, k, along);
                const V next = ring[static_cast<std::size_t>(k + 1) % 4];
                J pts = loop_points(ring, k, along, 0.8);
                // loop_points writes height 0, the road's level, and walkers go on the pavement.
                for (J& p : pts) p[1] = kGroundY;
                const std::string name = "Walker" + std::to_string(k);
                const std::string path = "Pedestrians/" + block["name"].get<std::string>() + "/" + name;
                // `look` has advanced by the time the speed below is worked out, so the first
                // walker moves at 1.35 and the range is 1.25 to 1.65.
                J w = person(name, path, start.x, start.z, yaw_of(next - start), look++);
                w["position"] = vec(start.x, kGroundY, start.z);
                // Walking from the first frame to the last.
                w["components"][0]["fields"]["state"] = "walking";
                add_comp(w, comp("PathMover", {{"points", std::move(pts)},
                                               {"speed", r3(1.25 + 0.1 * (look % 5))},
                                               {"loop", "loop"}}));
                // A trigger, unlike the solid box of the vehicles, so a walker is noticed on
                // contact without blocking the bus.
                add_comp(w, box_collider(0.7, 1.8, 0.7, 0.9, true));
                add_comp(w, comp("RigidBody", {{"kinematic", true}, {"use_gravity", false}}));
                add_comp(w, comp("Ai_Movement"));
                add_comp(w, comp("BusTouchSound", {{"clip", "bump"}}));
                add_comp(w, comp("csAnimationPlay"));
                add_comp(w, comp("Animation", {{"anim", path + "#Animator"}}));
                add_child(block, w);
            }
            add_child(all, block);
        }
    return all;
}

// The height is the roof's, measured from the parent. The blades are placed relative to the
// housing, so a roof at 10 puts the housing at 10.6 and the blades at 11.65. They are a separate
// child so that the housing stays still.
J rooftop_fan(const std::string& name, double height) {
    J f = model(name, "fan_housing", 0, height + 0.6, 0);
    J blades = model("Blades", "fan_blades", 0, 1.05, 0);
    add_comp(blades, comp("roa"));
    add_child(f, blades);
    return f;
}

J moving_scenery(const TownGrid& g) {
    J s = obj("MovingScenery");
    // Two wind turbines beyond the outer roads, facing the town.
    const double beyond = g.line(g.blocks()) + 30;
    for (const auto& [n, x, z, yaw] : {std::tuple{"WindTurbine0", -beyond, 40.0, 90.0},
                                       std::tuple{"WindTurbine1", beyond, -100.0, 270.0}}) {
        J t = model(n, "turbine_tower", x, 0, z, yaw);
        J rotor = model("Rotor", "turbine_rotor", 0, 30.4, 1.4);
        add_comp(rotor, comp("rot"));
        add_child(t, rotor);
        add_child(s, t);
    }
    // Flags by the park's pond, turning with the wind, and a turning sign.
    const double side = g.cell * g.block_cells;
    const V park{g.line(1) + side / 2, g.line(2) + side / 2};
    const double flag_colours[3][3] = {{0.85, 0.15, 0.15}, {0.15, 0.35, 0.8}, {0.95, 0.8, 0.2}};
    for (int k = 0; k < 3; ++k) {
        J f = model("Flag" + std::to_string(k), "flag", park.x - 36, kGroundY, park.z - 8 + 8 * k, 30.0 * k);
        // model() takes no colour, so it is set afterwards on the mesh component, the first one
        // model() adds.
        f["components"][0]["fields"]["color"] = rgb(flag_colours[k][0], flag_colours[k][1], flag_colours[k][2]);
        add_comp(f, comp("roa"));
        add_child(s, f);
    }
    J sign = obj("ParkSign");
    pos(sign, park.x + 36, kGroundY, park.z);
    add_child(sign, mesh("Post", "cylinder", rgb(0.3, 0.3, 0.32), 0, 2, 0, 0.16, 2, 0.16));
    J board = model("Board", "sign_board", 0, 4.6, 0);
    board["components"][0]["fields"]["color"] = rgb(0.15, 0.55, 0.85);
    add_comp(board, comp("roa"));
    add_child(sign, board);
    add_child(s, sign);
    return s;
}

J compass_strip() {
    // Anchored to the top edge with offsets counting upwards: a centre at -24 and a height of 36
    // cover 6 to 42 below the edge.
    J c = ui("Compass", 0.5, 1, 0, -24, 540, 36);
    add_comp(c, comp("UIRawImage", {{"picture", "compass_band"}}));
    // These names tie three builders together: the strip must hang under Canvas/Hud, and the other
    // two are the objects that compass_icon and goal_marker return.
    add_comp(c, comp("Compass",
                     {{"compass", "Canvas/Hud/Compass"}, {"iconPrefab", "CompassIcon"}, {"one", "QuestMarker"}}));
    // The bus's own heading: a tick at the middle.
    J mark = ui("Heading", 0.5, 0.5, 0, -14, 4, 10);
    add_comp(mark, comp("UIImage", {{"color", rgb(1.0, 0.85, 0.3)}}));
    add_child(c, mark);
    return c;
}

J goal_marker() {
    J m = obj("QuestMarker");
    add_comp(m, comp("QuestMarker", {{"icon", "quest_icon"}}));
    add_comp(m, comp("GoalMarker"));
    return m;
}

J compass_icon() {
    J icon = ui("CompassIcon", 0.5, 0.5, 0, 0, 30, 30);
    add_comp(icon, comp("UIImage", {{"picture", "quest_icon"}}));
    return icon;
}

// Call this after the strip has been added to the Hud; if it is not found, no layout is added. The
// portrait layout joins the ordinary one instead of replacing it, so a second call would append
// another.
void place_compass_portrait(J& canvas) {
    for (J& child : canvas["children"]) {
        if (child.value("name", "") != "Hud") continue;
        for (J& o : child["children"]) {
            if (o.value("name", "") != "Compass") continue;
            J tall = layout(0.5, 1, 0, -172, 520, 28);
            tall["type"] = "UIPortraitLayout";
            o["components"].push_back(tall);
        }
    }
}

J yard_traffic(double hx, double hz) {
    J t = obj("StreetTraffic");
    // hx and hz mark the outer lane, so the road's centre line lies one lane inside. With hx = 60
    // the centre is at 57 and the surface runs from 51 to 63.
    const double road = hx - kLane, road_z = hz - kLane, width = 4 * kLane;
    // The north and south strips run the full width to fill the corners. A height of 0.004 lifts
    // the surface just off the ground and is still a whole number of millimetres, so the rounding
    // in vec keeps it.
    for (const auto& [n, x, z, sx, sz] : {std::tuple{"RoadSouth", 0.0, -road_z, 2 * road + width, width},
                                          std::tuple{"RoadNorth", 0.0, road_z, 2 * road + width, width},
                                          std::tuple{"RoadWest", -road, 0.0, width, 2 * road_z},
                                          std::tuple{"RoadEast", road, 0.0, width, 2 * road_z}})
        add_child(t, mesh(n, "plane", rgb(0.62, 0.62, 0.65), x, 0.004, z, sx, 1, sz, "road", 0, false));
    // One loop round the grounds on the street outside the fence, driven both
    // ways by two cars each, in their right-hand lanes.
    for (int dir = 0; dir < 2; ++dir) {
        // The first direction follows the outer lane at hx, the second the inner one at hx - 6.
        // Reversing the corners for the second keeps both on the right of their own heading.
        const double h = dir == 0 ? 0.0 : -2 * kLane;
        Loop loop = {{-hx - h, -hz - h}, {hx + h, -hz - h}, {hx + h, hz + h}, {-hx - h, hz + h}};
        if (dir == 1) loop = {loop[0], loop[3], loop[2], loop[1]};
        for (int k = 0; k < 2; ++k) {
            const std::string name = "Car" + std::to_string(2 * dir + k);
            // Looks 1 to 4 give four different bodies, and edges 0 and 2 start the two cars of a
            // direction on opposite sides. The paths begin at StreetTraffic, so that object must
            // sit at the top of the scene.
            add_child(t, traffic_car(name, "StreetTraffic/" + name, 2 * dir + k + 1,
                                     loop_points(loop, 2 * k, 0.4, kCornerRadius)));
        }
    }
    return t;
}

J yard_scenery(double hx, double hz) {
    J s = obj("MovingScenery");
    // Yaw 135 points towards +x and -z, which from this corner is back at the yard.
    J t = model("WindTurbine0", "turbine_tower", -hx - 40, 0, hz + 30, 135);
    J rotor = model("Rotor", "turbine_rotor", 0, 30.4, 1.4);
    add_comp(rotor, comp("rot"));
    add_child(t, rotor);
    add_child(s, t);
    const double colours[2][3] = {{0.85, 0.15, 0.15}, {0.15, 0.35, 0.8}};
    for (int k = 0; k < 2; ++k) {
        // The yard has no raised pavement, so its flags and sign stand at 0 where the town's stand
        // at kGroundY.
        J f = model("Flag" + std::to_string(k), "flag", -hx + 6 + 4 * k, 0, hz + 3, 40.0 * k);
        f["components"][0]["fields"]["color"] = rgb(colours[k][0], colours[k][1], colours[k][2]);
        add_comp(f, comp("roa"));
        add_child(s, f);
    }
    J sign = obj("YardSign");
    pos(sign, hx + 4, 0, -hz - 4);
    add_child(sign, mesh("Post", "cylinder", rgb(0.3, 0.3, 0.32), 0, 2, 0, 0.16, 2, 0.16));
    J board = model("Board", "sign_board", 0, 4.6, 0);
    board["components"][0]["fields"]["color"] = rgb(0.9, 0.45, 0.1);
    add_comp(board, comp("roa"));
    add_child(sign, board);
    add_child(s, sign);
    return s;
}

}  // namespace parts
