// Writes the pick-and-drop scene (the town, the buses, the twenty levels and
// the in-level screen) from the compact town and level tables below, so a
// level designer edits one place and regenerates:
//   towngen <content dir>      (writes pick_and_drop.json and its templates,
//                               and the parking grounds of parkgen.cpp)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <queue>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FreeCourse.h"
#include "MapParts.h"
#include "ParkLevels.h"
#include "SceneParts.h"
#include "TownLife.h"

namespace {

using namespace parts;

// ---- The town: a square lattice of roads ---------------------------------

constexpr int kCells = 24;          // lattice cells per side (cell = 20 m)
// kCells must stay a multiple of this. The road tests take a remainder by kBlockCells, and the
// outer road lies on the last lattice line only because 24 / 6 divides evenly. It gives 4 blocks
// and 5 roads each way.
constexpr int kBlockCells = 6;      // a road every 6 cells (120 m)
constexpr double kCell = 20.0;      // metres per cell
// Half the side of the lattice with a minus sign: 24 cells * 20 m = 480 m, so cell 12 lies at
// world 0 and cell 24 at +240. It has to change along with kCells or kCell, because the tree loop
// takes -kOrigin as the far end of the town.
constexpr double kOrigin = -240.0;  // world x/z of cell 0
constexpr double kRoadWidth = 12.0;
// Both this and kGround are measured from the centre, so the walls enclose 600 m and the ground is
// 720 m wide. The asphalt ends at 240 + 6 = 246 m, well inside the walls.
constexpr double kWall = 300.0;  // the invisible edge the bus cannot pass
constexpr double kGround = 360.0;

// A lattice point, with i counted along x and j along z, both from 0 to kCells inclusive. That
// makes 25 positions a side, not 24.
struct Cell {
    int i = 0, j = 0;
};

// ---- The levels ------------------------------------------------------------
// A level: where the bus starts (a road cell and a heading in degrees, 0 = +z,
// 90 = +x), its pick-up stops in driving order and its drop-off stop. Stops
// lie on road cells between crossings. `components` marks the levels that
// use the stop components instead of the bus-side flow.
struct LevelSpec {
    Cell start;
    int yaw;
    // level() sets two passengers at each of these. It names the first stop PickStop and a later
    // one PickStop2, so a level can hold at most two pick-ups before names clash.
    std::vector<Cell> picks;
    Cell drop;
    // Only i is looked at to tell whether it is set, and -1 can never be a road cell.
    Cell finish{-1, -1};  // set: the level runs on the stop components and ends at this finish point
    bool stop_components() const { return finish.i >= 0; }
};

// The position in this list is the level number less one. Names, target times and bus paths follow
// from it, and the code for the later levels starts at index 15. Inserting a level in the middle
// therefore renumbers those behind it, and kTargetSeconds has to gain an entry at the same place.
const std::vector<LevelSpec> kLevels = {
    {{12, 2}, 0, {{12, 8}}, {12, 16}},              // 1: straight up the high street
    {{12, 2}, 0, {{12, 9}}, {16, 12}},              // 2: one turn
    {{6, 2}, 0, {{6, 10}}, {9, 18}, {12, 21}},      // 3
    {{2, 6}, 90, {{9, 6}}, {18, 15}},               // 4
    {{12, 22}, 180, {{12, 15}}, {3, 6}},            // 5
    {{22, 12}, 270, {{15, 12}}, {6, 21}},           // 6
    {{18, 2}, 0, {{18, 10}}, {3, 18}, {0, 21}},     // 7
    {{2, 18}, 90, {{10, 18}}, {24, 4}},             // 8
    {{0, 3}, 0, {{4, 12}}, {24, 20}},               // 9
    {{3, 24}, 90, {{18, 20}}, {9, 0}},              // 10
    {{12, 2}, 0, {{20, 6}}, {6, 21}},               // 11
    {{24, 21}, 180, {{20, 0}}, {0, 15}},            // 12
    {{12, 4}, 0, {{24, 16}}, {0, 3}},               // 13
    {{21, 0}, 270, {{0, 9}}, {22, 24}},             // 14
    {{2, 0}, 90, {{12, 22}}, {24, 2}},              // 15
    {{2, 6}, 90, {{10, 6}, {18, 14}}, {0, 21}},     // 16: two pick-up stops from here on
    {{12, 2}, 0, {{12, 10}, {16, 18}}, {0, 3}},     // 17
    {{22, 12}, 270, {{14, 12}, {6, 4}}, {20, 24}},  // 18
    {{12, 22}, 180, {{12, 14}, {20, 6}}, {0, 20}},  // 19
    {{0, 3}, 0, {{9, 12}, {24, 9}}, {0, 21}},       // 20: the longest round
};

// Each level's target time in seconds, in level order: a run at or under it
// earns three stars. About 1.25 times the autopilot's time (docs/levels.md),
// rounded up to 5 s, so a careful player can earn them.
const std::vector<int> kTargetSeconds = {
    60,  65,  130, 85,  85,  85,  170, 120, 125, 140,  // 1-10
    155, 165, 200, 190, 200, 165, 185, 215, 205, 240,  // 11-20
};

// The upper bounds are inclusive because the outer roads lie on index 24. The range is tested
// first: -6 % 6 is 0, so a cell outside the town could otherwise pass as road, and Graph::id()
// relies on this test to stay inside its table. {12, 8} is road because 12 % 6 is 0; {13, 8} is
// not.
bool on_road(Cell c) {
    return c.i >= 0 && c.j >= 0 && c.i <= kCells && c.j <= kCells && (c.i % kBlockCells == 0 || c.j % kBlockCells == 0);
}
// There is no range test here, so callers first make sure that the cell is on the road.
bool crossing(Cell c) { return c.i % kBlockCells == 0 && c.j % kBlockCells == 0; }
// One formula serves x and z, since the town is square and centred on the world origin: index 0
// gives -240, 12 gives 0 and 24 gives 240.
double wx(int i) { return kOrigin + kCell * i; }
struct P {
    double x = 0, z = 0;
};
P at(Cell c) { return {wx(c.i), wx(c.j)}; }
// ---- Road graph ----------------------------------------------------------------

struct Graph {
    // Nodes are numbered row by row, j outside and i inside. The exported links refer to these
    // numbers, so the order of this list must not change once links have been made.
    std::vector<Cell> nodes;
    std::vector<int> index;  // cell -> node or -1
    // Neighbours of each node, with every link entered at both of its ends, for the searches.
    std::vector<std::vector<int>> next;
    // The same links entered once each, as parallel lists, for road_graph() to export.
    std::vector<int> from, to;

    // An off-road cell gives -1 before the table is touched. plan() uses that for the cell behind
    // a start, where -1 simply bars nothing.
    int id(Cell c) const { return on_road(c) ? index[static_cast<std::size_t>(c.j * (kCells + 1) + c.i)] : -1; }

    // Works in two passes: first it numbers every road cell, then it joins neighbours. The second
    // pass calls id() on cells further along the list, which would still give -1 if both were done
    // at once. The result has 225 nodes (25 * 25 less 20 * 20 cells inside the blocks) and 240
    // links.
    Graph() {
        index.assign(static_cast<std::size_t>((kCells + 1) * (kCells + 1)), -1);
        for (int j = 0; j <= kCells; ++j)
            for (int i = 0; i <= kCells; ++i)
                if (on_road({i, j})) {
                    index[static_cast<std::size_t>(j * (kCells + 1) + i)] = static_cast<int>(nodes.size());
                    nodes.push_back({i, j});
                }
        // link() writes into the lists of both ends, so all of them must exist before the first
        // link is made.
        next.resize(nodes.size());
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            const Cell c = nodes[n];
            // Looking only right and up meets each pair of neighbours once. Looking in all four
            // directions would enter each link twice in from and to.
            const Cell right{c.i + 1, c.j}, up{c.i, c.j + 1};
            // A step along a road: both ends on the same road line.
            if (c.j % kBlockCells == 0 && on_road(right)) link(static_cast<int>(n), id(right));
            if (c.i % kBlockCells == 0 && on_road(up)) link(static_cast<int>(n), id(up));
        }
    }
    // Roads run both ways: one entry in from and to, but two entries in next.
    void link(int a, int b) {
        from.push_back(a);
        to.push_back(b);
        next[static_cast<std::size_t>(a)].push_back(b);
        next[static_cast<std::size_t>(b)].push_back(a);
    }
    // Shortest path over cells; `banned` is the node the bus may not turn back to.
    std::vector<int> path(int a, int b, int banned = -1) const {
        // Both ends must be real node numbers, not the -1 of an off-road cell, since they index
        // these vectors directly. The largest int marks a node not reached yet, and a prev of -1
        // marks the start of the way.
        std::vector<int> dist(nodes.size(), std::numeric_limits<int>::max()), prev(nodes.size(), -1);
        using Q = std::pair<int, int>;
        // With std::greater the smallest pair comes out first, so nodes are taken by distance and,
        // at equal distance, by lower node number. That makes the choice between equally short
        // ways repeatable.
        std::priority_queue<Q, std::vector<Q>, std::greater<Q>> q;
        dist[static_cast<std::size_t>(a)] = 0;
        q.push({0, a});
        while (!q.empty()) {
            auto [d, n] = q.top();
            q.pop();
            if (d > dist[static_cast<std::size_t>(n)]) continue;
            for (int m : next[static_cast<std::size_t>(n)]) {
                // Only the first step out of `a` is barred. The way may still pass through
                // `banned` later, for instance after driving round a block, which is how a bus
                // that cannot turn on the spot gets back.
                if (n == a && m == banned) continue;
                if (d + 1 < dist[static_cast<std::size_t>(m)]) {
                    dist[static_cast<std::size_t>(m)] = d + 1;
                    prev[static_cast<std::size_t>(m)] = n;
                    q.push({d + 1, m});
                }
            }
        }
        std::vector<int> out;
        // An empty list means that `b` cannot be reached. When `a` and `b` are the same node the
        // list holds just that node, so a caller that needs a last step has to ask for at least
        // two.
        if (dist[static_cast<std::size_t>(b)] == std::numeric_limits<int>::max()) return out;
        // The prev chain runs from the goal back to the start, so the list is built backwards and
        // then reversed. It includes both ends.
        for (int n = b; n != -1; n = prev[static_cast<std::size_t>(n)]) out.push_back(n);
        std::reverse(out.begin(), out.end());
        return out;
    }
};

struct Dir {
    double x = 0, z = 0;
};
// Meant for quarter turns. plan() and later_level_roads() cast the two parts to int to find the
// cell behind the bus, and an angle such as 45 degrees would become {0, 0} there and lose the
// heading.
Dir yaw_dir(int yaw) {
    const double r = yaw * M_PI / 180.0;
    return {r3(std::sin(r)), r3(std::cos(r))};
}
// x goes first in atan2 because yaw 0 points along +z and 90 along +x. The vector need not have
// length 1, and the result lies between -180 and 180: {-1, 0} gives -90, the same heading as 270.
double yaw_of(Dir d) { return std::atan2(d.x, d.z) * 180.0 / M_PI; }

// A level's route through the graph: node list and, per stop, the heading the bus arrives with.
struct Route {
    std::vector<int> nodes;
    // When the level has a finish point, its heading follows as one more entry at the end. level()
    // reads it with back().
    std::vector<Dir> arrive;  // per stop (picks then drop)
    double length = 0;
};

// Joins the shortest way to each stop in driving order into one list. Each leg starts where the
// last one ended and may not begin by turning back, so the route is the sum of shortest legs, not
// the shortest round overall.
Route plan(const Graph& g, const LevelSpec& l) {
    Route r;
    const Dir f = yaw_dir(l.yaw);
    int cur = g.id(l.start);
    // The cell behind the bus, so that the first leg sets off the way the bus faces. Level 1
    // starts at {12, 2} with yaw 0, which bars {12, 1}. If that cell is off the road the number is
    // -1, which matches no node.
    int banned = g.id({l.start.i - static_cast<int>(f.x), l.start.j - static_cast<int>(f.z)});
    r.nodes.push_back(cur);
    std::vector<Cell> stops = l.picks;
    stops.push_back(l.drop);
    if (l.stop_components()) stops.push_back(l.finish);
    for (const Cell s : stops) {
        std::vector<int> leg = g.path(cur, g.id(s), banned);
        // Covers a stop that cannot be reached and a stop equal to the current place. The lines
        // below read the last but one node, so a leg needs at least two. It ends the whole
        // program, since a scene without this level would be of no use.
        if (leg.size() < 2) {
            std::cerr << "towngen: no route to stop " << s.i << "," << s.j << "\n";
            std::exit(1);
        }
        const Cell a = g.nodes[static_cast<std::size_t>(leg[leg.size() - 2])];
        // The last step of the leg is one cell long, so the difference is already a unit heading.
        // Arriving at {12, 8} from {12, 7} gives {0, 1}, which is +z.
        r.arrive.push_back({static_cast<double>(s.i - a.i), static_cast<double>(s.j - a.j)});
        // The first node of the leg is the stop already at the end of the list, so it is left out.
        // Otherwise the length would count one step too many at each stop.
        r.nodes.insert(r.nodes.end(), leg.begin() + 1, leg.end());
        // The bus leaves a stop facing the way it came in, so the next leg may not start back
        // through the cell before the stop.
        banned = leg[leg.size() - 2];
        cur = leg.back();
    }
    // There is one step fewer than there are nodes. Level 1 runs from {12, 2} to {12, 16}: 15
    // nodes, 14 steps, 280 m.
    r.length = kCell * static_cast<double>(r.nodes.size() - 1);
    return r;
}

// The same lattice numbers packed for the traffic, pedestrian, signal and scenery builders, so
// what they place lines up with the roads drawn here.
const TownGrid kGrid{kCells, kBlockCells, kCell, kOrigin, kRoadWidth};

// ---- Pieces of the town ----------------------------------------------------------

const double kRoadY = 0.02;

// A passenger: legs and arms hang from their joints so WalkPose can swing
// them (short, slow steps to suit the stroll to the door); `self` is the path
// the references are written with ("." in a template).
J person(const std::string& name, const std::string& self, double x, double z, double yaw, int look) {
    static const double shirts[6][3] = {{0.8, 0.2, 0.2}, {0.2, 0.4, 0.8}, {0.2, 0.65, 0.3},
                                        {0.9, 0.7, 0.2}, {0.6, 0.3, 0.7}, {0.95, 0.95, 0.95}};
    static const double trousers[4][3] = {{0.15, 0.17, 0.25}, {0.32, 0.26, 0.2}, {0.22, 0.22, 0.24}, {0.3, 0.38, 0.55}};
    static const double skins[4][3] = {{0.93, 0.76, 0.62}, {0.78, 0.57, 0.42}, {0.55, 0.38, 0.26}, {0.98, 0.84, 0.72}};
    static const double hairs[4][3] = {{0.2, 0.13, 0.08}, {0.08, 0.07, 0.07}, {0.7, 0.55, 0.3}, {0.45, 0.25, 0.12}};
    // The divisors differ so that the parts change at different rates and people with nearby
    // numbers look different. A look of 7 gives shirt 1, trousers 3, skin 2 and hair 1. It must
    // not be negative, or the remainders would index before the tables.
    const auto& s = shirts[look % 6];
    const auto& t = trousers[(look / 2) % 4];
    const auto& k = skins[(look / 3) % 4];
    const auto& h = hairs[(look / 5) % 4];
    J o = obj(name);
    pos(o, x, 0, z);
    o["rotation"] = vec(0, yaw, 0);
    // The Animator has to stay the first component added: alighting_passenger() writes its state
    // through component index 0.
    add_comp(o, comp("Animator", {{"states", J::array({"idle", "walking"})}}));
    // These paths must match the names and nesting of the objects built below. The arms hang under
    // Body and the legs directly under the person.
    add_comp(o, comp("WalkPose", {{"body", self + "/Body"},
                                  {"left_leg", self + "/LegL"},
                                  {"right_leg", self + "/LegR"},
                                  {"left_arm", self + "/Body/ArmL"},
                                  {"right_arm", self + "/Body/ArmR"},
                                  {"stride_seconds", r3(1.0 + 0.05 * (look % 4))},
                                  {"leg_swing_degrees", 20},
                                  {"arm_swing_degrees", 16}}));
    J body = obj("Body");
    add_child(body, mesh("Torso", "capsule", rgb(s[0], s[1], s[2]), 0, 1.12, 0, 0.46, 0.34, 0.28));
    add_child(body, mesh("Head", "sphere", rgb(k[0], k[1], k[2]), 0, 1.66, 0, 0.3, 0.32, 0.3));
    // Hat and bag follow different remainders, so they come together only now and then: look 5 has
    // both, look 1 only the hat and look 2 only the bag.
    if (look % 4 == 1)
        add_child(body, mesh("Hat", "cylinder", rgb(0.15, 0.15, 0.18), 0, 1.83, 0, 0.34, 0.1, 0.34));
    else
        add_child(body, mesh("Hair", "sphere", rgb(h[0], h[1], h[2]), 0, 1.72, -0.03, 0.31, 0.24, 0.31));
    if (look % 3 == 2) add_child(body, mesh("Bag", "box", rgb(0.45, 0.3, 0.18), 0, 1.15, -0.2, 0.34, 0.4, 0.14));
    for (const auto& [n, side] : {std::pair{"ArmL", -1.0}, std::pair{"ArmR", 1.0}}) {
        // The object sits at the shoulder and its capsule is centred 0.26 m below, so turning the
        // object swings the arm about the shoulder. The legs below do the same from the hip at 0.8
        // m. Centring the object on the limb would make it spin about its middle.
        J arm = obj(n);
        pos(arm, side * 0.28, 1.4, 0);
        add_child(arm, mesh("Sleeve", "capsule", rgb(s[0], s[1], s[2]), 0, -0.26, 0, 0.12, 0.26, 0.12));
        add_child(body, arm);
    }
    add_child(o, body);
    for (const auto& [n, side] : {std::pair{"LegL", -1.0}, std::pair{"LegR", 1.0}}) {
        J leg = obj(n);
        pos(leg, side * 0.11, 0.8, 0);
        add_child(leg, mesh("Leg", "capsule", rgb(t[0], t[1], t[2]), 0, -0.4, 0, 0.18, 0.4, 0.19));
        add_child(o, leg);
    }
    return o;
}

// The back wall stands on the local +z side and the sign on the -z side, so the shelter is open
// towards -z. The yaw passed in must therefore point away from the road.
J shelter(const std::string& name, double x, double z, double yaw) {
    J o = obj(name);
    pos(o, x, 0, z);
    o["rotation"] = vec(0, yaw, 0);
    add_child(o, mesh("Roof", "box", rgb(0.2, 0.45, 0.7), 0, 2.6, 0, 4.2, 0.12, 1.8));
    add_child(o, mesh("Back", "box", rgb(0.7, 0.85, 0.9), 0, 1.4, 0.8, 4.0, 2.3, 0.06));
    add_child(o, mesh("PostL", "cylinder", rgb(0.3, 0.3, 0.32), -2.0, 1.3, 0.8, 0.08, 1.3, 0.08));
    add_child(o, mesh("PostR", "cylinder", rgb(0.3, 0.3, 0.32), 2.0, 1.3, 0.8, 0.08, 1.3, 0.08));
    add_child(o, model("Bench", "bench", 0, 0, 0.4, 180));
    add_child(o, mesh("SignPole", "cylinder", rgb(0.3, 0.3, 0.32), 2.6, 1.3, -0.6, 0.06, 1.3, 0.06));
    add_child(o, mesh("Sign", "box", rgb(0.1, 0.6, 0.25), 2.6, 2.6, -0.6, 0.6, 0.6, 0.06, "", 0.4));
    return o;
}

// ---- Road markings and kerbs ------------------------------------------------------
// Traffic keeps to the right, so on each arm of a crossing the approaching
// lane is the right half as seen from the traffic heading in: its stop line
// is painted across that half, just short of the zebra crossing.
void add_stop_lines(J& roads, const std::string& crossing_name, int a, int b) {
    // 6 + 4.6 = 10.6 m, and the line is 0.5 m wide, so it covers 10.35 to 10.85 m and leaves a gap
    // of 0.85 m to the zebra.
    constexpr double kFromCentre = kRoadWidth / 2 + 4.6;  // the zebra spans 6.5..9.5 m from the centre
    // 5 m long in a 6 m half of the road. Centred 3 m from the middle line, it covers 0.5 to 5.5 m
    // and touches neither the middle line nor the kerb.
    constexpr double kLineWidth = 0.5, kLineLength = kRoadWidth / 2 - 1.0;
    int k = 0;
    for (const auto& [ux, uz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        // Crossings on the edge of the town have no road on their outer arms. k counts only the
        // lines painted, so the names have no gaps.
        if (!on_road({a + ux, b + uz})) continue;
        // Heading in is (-ux, -uz); its right-hand side is (-uz, ux).
        const double x = wx(a) + ux * kFromCentre - uz * kRoadWidth / 4;
        const double z = wx(b) + uz * kFromCentre + ux * kRoadWidth / 4;
        // A line across an arm that runs along x stretches along z, so the two sizes change
        // places. For the arm {1, 0} of a crossing at the world origin, the centre comes out at x
        // 10.6, z 3.
        const bool across_x = ux != 0;
        add_child(roads, mesh(crossing_name + "_StopLine" + std::to_string(k++), "plane", rgb(0.95, 0.95, 0.95), x,
                              kRoadY + 0.006, z, across_x ? kLineWidth : kLineLength, 1,
                              across_x ? kLineLength : kLineWidth, "", 0, false));
    }
}

// A light kerb stone, a little above the pavement, along each edge of a block.
void add_kerbs(J& block, double side) {
    constexpr double kKerbWidth = 0.3, kKerbHeight = 0.17;
    // Moved in by half its width so that the outer face is flush with the pavement. For a side of
    // 108 m the centre is at 53.85 and the face at 54, exactly the edge of the road.
    const double edge = side / 2 - kKerbWidth / 2;
    int k = 0;
    for (const auto& [dx, dz] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
        // The kerbs on the two x sides run along z, so length and width swap as they do for the
        // stop lines.
        const bool along_z = dx != 0.0;
        add_child(block, mesh("Kerb" + std::to_string(k++), "box", rgb(0.86, 0.86, 0.84), dx * edge, kKerbHeight / 2,
                              dz * edge, along_z ? kKerbWidth : side, kKerbHeight, along_z ? side : kKerbWidth,
                              "concrete", 0, false));
    }
}

// The town: ground, edge walls, roads, crossings, pavements, buildings, trees, stop shelters.
J town(const std::vector<P>& stop_spots, const std::vector<double>& stop_yaws) {
    J t = obj("Town");
    J ground = obj("Ground");
    // 1 m thick and centred at -0.5, which puts its upper face at y = 0, level with the grass.
    add_comp(ground, box_collider(2 * kGround, 1, 2 * kGround, -0.5));
    add_child(ground, mesh("Grass", "plane", rgb(0.36, 0.55, 0.28), 0, 0, 0, 2 * kGround, 1, 2 * kGround, "grass"));
    add_child(t, ground);

    J walls = obj("EdgeWalls");
    // The extra 2 m is the thickness of a wall, so neighbouring walls overlap and the corners have
    // no gap.
    const double len = 2 * kWall + 2;
    struct W {
        const char* n;
        double x, z, sx, sz;
    } ws[] = {{"North", 0, kWall, len, 2},
              {"South", 0, -kWall, len, 2},
              {"East", kWall, 0, 2, len},
              {"West", -kWall, 0, 2, len}};
    for (const W& w : ws) {
        J o = obj(w.n);
        pos(o, w.x, 0, w.z);
        // The collider is 4 m high while the hedge drawn below is only 2 m.
        add_comp(o, box_collider(w.sx, 4, w.sz, 2));
        add_child(o, mesh("Hedge", "box", rgb(0.2, 0.42, 0.2), 0, 1, 0, w.sx, 2, w.sz));
        add_child(walls, o);
    }
    add_child(t, walls);

    J roads = obj("Roads");
    // Half a road width is added at each end, 492 m in all. Without it the corners of the
    // outermost crossings would lack asphalt.
    const double span = kCell * kCells + kRoadWidth;
    // The textures carry the asphalt's grey; a light tint keeps the painted lines near white.
    const J asphalt_tint = rgb(0.72, 0.72, 0.75);
    for (int k = 0; k <= kCells / kBlockCells; ++k) {
        const double c = wx(k * kBlockCells);
        J ns = mesh("RoadX" + std::to_string(k), "plane", asphalt_tint, c, kRoadY, 0, kRoadWidth, 1, span,
                    "road_markings", 0, false);
        // 492 / 12 = 41, a whole number of repeats. This writes into the first component of the
        // mesh, so it relies on mesh() putting the drawing component there.
        ns["components"][0]["fields"]["texture_tiling"] = r3(span / 12.0);
        add_child(roads, ns);
        // Flat layers at equal height would flicker where they overlap, so each has its own: roads
        // along z at kRoadY, these 2 mm above, crossing squares at 4 mm, zebras and stop lines at
        // 6 mm. A new layer needs a height of its own in that order.
        J ew = mesh("RoadZ" + std::to_string(k), "plane", asphalt_tint, 0, kRoadY + 0.002, c, kRoadWidth, 1, span,
                    "road_markings", 0, false);
        // The strip is turned rather than given swapped sizes, so that the markings in its texture
        // run along this road too.
        ew["rotation"] = vec(0, 90, 0);
        ew["components"][0]["fields"]["texture_tiling"] = r3(span / 12.0);
        add_child(roads, ew);
    }
    for (int a = 0; a <= kCells; a += kBlockCells)
        for (int b = 0; b <= kCells; b += kBlockCells) {
            // Numbered by road, not by cell: the crossing at cell {12, 6} is Crossing_2_1.
            const std::string n = "Crossing_" + std::to_string(a / kBlockCells) + "_" + std::to_string(b / kBlockCells);
            add_child(roads, mesh(n, "plane", asphalt_tint, wx(a), kRoadY + 0.004, wx(b), kRoadWidth, 1, kRoadWidth,
                                  "road", 0, false));
            // Zebra crossings on the four arms.
            const double off = kRoadWidth / 2 + 2;
            int z = 0;
            for (const auto& [dx, dz] : {std::pair{off, 0.0}, {-off, 0.0}, {0.0, off}, {0.0, -off}}) {
                J zc =
                    mesh(n + "_Zebra" + std::to_string(z++), "plane", rgb(0.9, 0.9, 0.9), wx(a) + dx, kRoadY + 0.006,
                         wx(b) + dz, dx != 0.0 ? 3 : kRoadWidth, 1, dx != 0.0 ? kRoadWidth : 3, "crosswalk", 0, false);
                add_child(roads, zc);
            }
            add_stop_lines(roads, n, a, b);
        }
    add_child(t, roads);

    // The fixed seed keeps the houses the same from one run to the next. They all draw from this
    // one sequence, so adding or removing a draw changes every house after it.
    Rng rng{12345u};
    J blocks = obj("Blocks");
    // 120 m between road centres less one road width leaves 108 m, so the pavement meets the
    // asphalt on all four sides.
    const double inner = kCell * kBlockCells - kRoadWidth;  // pavement block side
    for (int bi = 0; bi < kCells / kBlockCells; ++bi)
        for (int bj = 0; bj < kCells / kBlockCells; ++bj) {
            const double cx = wx(bi * kBlockCells) + kCell * kBlockCells / 2;
            const double cz = wx(bj * kBlockCells) + kCell * kBlockCells / 2;
            J b = obj("Block_" + std::to_string(bi) + "_" + std::to_string(bj));
            pos(b, cx, 0, cz);
            add_child(b, mesh("Pavement", "box", rgb(0.68, 0.68, 0.66), 0, 0.06, 0, inner, 0.12, inner, "concrete"));
            add_kerbs(b, inner);
            // 14 m smaller than the block, which leaves a paved strip 7 m wide around it. It lies
            // 5 mm above the pavement's top at 0.12 so that the two do not flicker.
            add_child(b, mesh("Lawn", "plane", rgb(0.34, 0.58, 0.3), 0, 0.125, 0, inner - 14, 1, inner - 14, "grass"));
            // The parked cars below skip the same block by its numbers, so both places must be
            // changed together.
            const bool park = (bi == 1 && bj == 2);
            int n = 0;
            for (const auto& [sx, sz] : {std::pair{-1.0, -1.0}, {1.0, -1.0}, {-1.0, 1.0}, {1.0, 1.0}}) {
                if (park) break;
                const double w = rng.range(22, 34), d = rng.range(22, 34), h = rng.range(9, 42);
                // Centres are 26 m out and houses at most 34 m wide, so they cover 9 to 43 m from
                // the middle of the block. That keeps them on the lawn and leaves a gap of at
                // least 18 m between neighbours, which the driveways use.
                const double bx = sx * 26, bz = sz * 26;
                J house = obj("Building" + std::to_string(n++));
                pos(house, bx, 0, bz);
                add_comp(house, box_collider(w, h, d, h / 2));
                const double hue = rng.next();
                add_child(house, mesh("Walls", "box", rgb(0.6 + 0.3 * hue, 0.55 + 0.2 * rng.next(), 0.5), 0, h / 2, 0,
                                      w, h, d, rng.next() < 0.5 ? "brick" : "windows"));
                add_child(house, mesh("Roof", "box", rgb(0.35, 0.3, 0.3), 0, h + 0.3, 0, w + 0.6, 0.6, d + 0.6));
                // A fan turning on every third block's first roof.
                if (n == 1 && (bi * 3 + bj) % 3 == 0) add_child(house, rooftop_fan("RoofFan", h));
                add_child(b, house);
            }
            if (park) {
                add_child(b, mesh("Pond", "cylinder", rgb(0.25, 0.45, 0.7), 0, 0.14, 0, 30, 0.02, 30, "", 0.1));
                for (int k = 0; k < 12; ++k) {
                    // Twelve trees in steps of 30 degrees on a circle of 28 m radius.
                    const double a = k * M_PI / 6;
                    add_child(b,
                              model("ParkTree" + std::to_string(k), "tree", 28 * std::cos(a), 0.12, 28 * std::sin(a)));
                }
                add_child(b, model("Bench0", "bench", 0, 0.12, -20));
                add_child(b, model("Bench1", "bench", 0, 0.12, 20, 180));
            }
            add_child(blocks, b);
        }
    add_child(t, blocks);

    // Trees and lamps along the pavements, kept clear of the stops.
    J trees = obj("Trees");
    int tn = 0;
    auto near_stop = [&](double x, double z) {
        // A square test, 16 m either way from the shelter.
        for (const P& s : stop_spots)
            if (std::abs(s.x - x) < 16 && std::abs(s.z - z) < 16) return true;
        return false;
    };
    for (int k = 0; k <= kCells / kBlockCells; ++k) {
        const double line = wx(k * kBlockCells);
        // Places start 15 m past the first crossing and come every 30 m, so in each 120 m block
        // they lie at 15, 45, 75 and 105 m. The last is again 15 m short of the next crossing.
        for (double along = kOrigin + 15; along < -kOrigin - 10; along += 30) {
            if (std::fmod(along - kOrigin + 1e-6, kCell * kBlockCells) < 14) continue;
            for (const double side : {-1.0, 1.0}) {
                // 10 m from the middle of the road, that is 4 m into the pavement.
                const double off = line + side * (kRoadWidth / 2 + 4);
                const bool lamp = (tn % 3) == 2;
                const std::string kind = lamp ? "lamp_post" : "tree";
                if (!near_stop(off, along))
                    add_child(trees, model((lamp ? "Lamp" : "Tree") + std::to_string(tn), kind, off, 0.12, along));
                // The same place with x and z swapped serves the road that runs along x, so one
                // pass of the loop furnishes both directions.
                if (!near_stop(along, off))
                    add_child(trees, model((lamp ? "LampB" : "TreeB") + std::to_string(tn), kind, along, 0.12, off));
                // Counts places rather than objects. A tree left out near a stop leaves a gap in
                // the numbers but does not shift which of the later places get a lamp.
                ++tn;
            }
        }
    }
    add_child(t, trees);

    // Signals on the pavement corners of the inner crossings, each facing the
    // traffic that arrives on its side of the road, lit in pairs: the road
    // along z and the road along x take turns.
    const P props_at[] = {{-174.0, -128.0}, {128.0, 52.0}, {-128.0, 112.0}};
    auto near_prop = [&](double x, double z) {
        // 6 m is enough to cover the whole row of cones, which reaches 2.4 m from its spot.
        for (const P& q : props_at)
            if (std::abs(q.x - x) < 6 && std::abs(q.z - z) < 6) return true;
        return false;
    };
    add_child(t, traffic_lights(kGrid, [&](double x, double z) { return near_prop(x, z) || near_stop(x, z); }));
    add_child(t, stop_lines(kGrid));

    // Cars parked in driveways between the houses, nose to the road, well off
    // the roadway and clear of the stops.
    static const char* const car_kinds[3] = {"car_hatch", "car_sedan", "van"};
    static const double car_paint[6][3] = {{0.75, 0.1, 0.12}, {0.15, 0.3, 0.65}, {0.9, 0.9, 0.92},
                                           {0.2, 0.22, 0.25}, {0.2, 0.55, 0.35}, {0.95, 0.6, 0.15}};
    J cars = obj("ParkedCars");
    int cn = 0;
    for (int bi = 0; bi < kCells / kBlockCells; ++bi)
        for (int bj = 0; bj < kCells / kBlockCells; ++bj) {
            if (bi == 1 && bj == 2) continue;  // the park
            const double cx = wx(bi * kBlockCells) + kCell * kBlockCells / 2;
            const double cz = wx(bj * kBlockCells) + kCell * kBlockCells / 2;
            int side = 0;
            for (const auto& [dx, dz, yaw] :
                 {std::tuple{1.0, 0.0, 90.0}, {-1.0, 0.0, 270.0}, {0.0, 1.0, 0.0}, std::tuple{0.0, -1.0, 180.0}}) {
                // `side` grows inside the test, so it counts all four sides whether or not one
                // gets a car. In block column 0 the sides 0 and 3 pass; in column 1 only side 2
                // does.
                if ((bi * 7 + bj * 3 + side++) % 3 != 0) continue;
                // 60 - 16.5 = 43.5 m from the middle of the block. The driveway is 7.5 m long, so
                // it ends at 47.25 m, short of the road edge at 54 m.
                const double reach = kCell * kBlockCells / 2 - 16.5;
                const double x = cx + dx * reach, z = cz + dz * reach;
                if (near_stop(x, z) || near_prop(x, z)) continue;
                const std::string n = std::to_string(cn);
                J pad = mesh("Driveway" + n, "box", rgb(0.6, 0.6, 0.6), x, 0.13, z, dx != 0.0 ? 7.5 : 3.4, 0.04,
                             dx != 0.0 ? 3.4 : 7.5, "concrete", 0, false);
                add_child(cars, pad);
                J car = model("Car" + n, car_kinds[cn % 3], x, 0.15, z, yaw);
                // cn * 5 steps through all six paints before one comes back, while the block
                // column shifts where the cycle stands.
                const auto& c = car_paint[(cn * 5 + bi) % 6];
                car["components"][0]["fields"]["color"] = rgb(c[0], c[1], c[2]);
                add_child(cars, car);
                // Raised only for a car really placed, so the names are consecutive.
                ++cn;
            }
        }
    add_child(t, cars);

    J stops = obj("BusStops");
    // stop_spots and stop_yaws are parallel lists and must have the same length. main() fills them
    // together.
    for (std::size_t s = 0; s < stop_spots.size(); ++s)
        add_child(stops, shelter("Shelter" + std::to_string(s), stop_spots[s].x, stop_spots[s].z, stop_yaws[s]));
    add_child(t, stops);

    // Pavement clutter some levels clear away.
    J props = obj("Props");
    // The three positions are repeated in props_at above, which keeps signals and parked cars off
    // them, so move both together. The names are also used as paths in game_manager().
    for (const auto& [n, x, z] : {std::tuple{"Level4Hide", -174.0, -128.0},
                                  {"Level6Hide", 128.0, 52.0},
                                  std::tuple{"Level10Hide", -128.0, 112.0}}) {
        J o = obj(n);
        pos(o, x, 0.12, z);
        add_child(o, model("Cone0", "traffic_cone", 0, 0, 0));
        add_child(o, model("Cone1", "traffic_cone", 1.2, 0, 0));
        add_child(o, model("Cone2", "traffic_cone", 2.4, 0, 0));
        add_child(props, o);
    }
    add_child(t, props);
    return t;
}

// When the way to the finish shows, the bus held at the drop-off stop is let
// go (whichever bus the level uses), while the stop still shows its passengers.
void add_bus_release(J& lv) {
    // Has to run after the beacons have been added to the level, because it looks for one of them
    // among the children. The releases hang under that beacon, which starts inactive, so they come
    // into play together with it.
    for (J& child : lv["children"]) {
        if (child["name"] != "FinishPointNavigation") continue;
        // One release for each bus. The number must follow the three buses made in main() and
        // listed in game_manager().
        for (int n = 0; n < 3; ++n) {
            J release = obj("BusRelease" + std::to_string(n));
            add_comp(release, comp("BusPickDropBrakeActivatorDeActivator", {{"bus", "Buses/Bus" + std::to_string(n)}}));
            add_child(child, release);
        }
    }
}

J bus(int n, const std::vector<std::string>& level_paths) {
    const std::string path = "Buses/Bus" + std::to_string(n);
    J levels = J::array(), records = J::array();
    for (const std::string& p : level_paths) {
        levels.push_back(p);
        // The part after # names a component on the object, so this points at the `levels`
        // component that level() adds, while the plain path points at the object itself.
        records.push_back(p + "#levels");
    }
    J persons = J::array();
    // These names must match the five template files written at the end of main().
    for (int k = 0; k < 5; ++k) persons.push_back("TownPassenger" + std::to_string(k));
    return bus_shell(
        n, path,
        {comp("pickAndDropMainScript", {{"totalLevels", levels},
                                        {"levelSettings", records},
                                        {"passengerAiPoints", J::array({path + "/DoorStep", path + "/BusEnterPoint"})},
                                        {"dropOffPersons", persons},
                                        {"busDropOffPoint", path + "/DoorStep"},
                                        {"mainCamera", "MainCamera"},
                                        {"sideCamera", path + "/SideCamera"},
                                        {"gamePlayPickDrop", "GameManager#GamePlayPickDrop"}})});
}

// ---- The levels ------------------------------------------------------------------

struct LevelOut {
    J object;
    // Where the shelters go, 11 m to the side of the stops, not the stops themselves. stop_yaws
    // runs parallel to it.
    std::vector<P> stop_spots;
    std::vector<double> stop_yaws;
    int fails = 0;
};

// Builds the area in which the bus has to halt. It is centred on the road cell and turned to the
// arrival heading, so its 10 m run along the road while its width spans both lanes. The tag also
// picks the colour of the map marker.
J stop_volume(const std::string& name, const std::string& tag, P p, Dir along, bool active, J marking_color) {
    J s = obj(name);
    s["tag"] = tag;
    if (!active) s["active"] = false;
    pos(s, p.x, 0, p.z);
    s["rotation"] = vec(0, yaw_of(along), 0);
    add_comp(s, box_collider(kRoadWidth, 4, 10, 2, true));
    add_child(s, mesh("Marking", "plane", std::move(marking_color), 0, 0.05, 0, kRoadWidth - 1, 1, 10, "parking_bay",
                      0.5, false));
    J marker = obj("MapMarker");
    add_comp(marker,
             comp("MinimapMarker", {{"color", tag == "PickupPoint" ? rgb(0.2, 0.9, 0.3) : rgb(0.95, 0.3, 0.2)}}));
    add_child(s, marker);
    return s;
}

J beacon(const std::string& name, P p, bool active, J color) {
    J o = obj(name);
    if (!active) o["active"] = false;
    pos(o, p.x, 0, p.z);
    add_child(o, mesh("Beam", "cylinder", color, 0, 15, 0, 1.2, 15, 1.2, "", 0.9, false));
    add_child(o, mesh("Arrow", "cone", color, 0, 7, 0, 2.5, 2.5, 2.5, "", 0.9, false));
    // Turns the cone over so that its tip points down at the stop. Index 1 is the arrow only
    // because the beam was added first.
    o["children"][1]["rotation"] = vec(180, 0, 0);
    add_comp(o, comp("MinimapMarker", {{"icon", "marker"}, {"color", color}}));
    return o;
}

J target_time(int n) {
    // Levels count from 1 and the table from 0. at() throws when the table has no entry for a
    // level, so a level added without a target time stops the tool instead of reading past the
    // end.
    return comp("LevelTargetTime", {{"seconds", kTargetSeconds.at(static_cast<std::size_t>(n - 1))}});
}

// ---- Alighting at the stop-component levels ---------------------------------------

constexpr int kAlightingTemplates = 2;
// The single source of this name: it is used for the object in the template, for the file it is
// written to and for the references in each DropGroup, which must all agree.
std::string alighting_template(int k) { return "TownAlightingPassenger" + std::to_string(k); }

// Where the passengers who leave the bus at a drop stop walk to: the back of
// the pavement beside the shelter, where they go their way (disappear).
J passenger_destination(P p, Dir f, Dir right) {
    J d = obj("PassengerDestination");
    d["tag"] = "PassengerDestination";
    // 14 m to the right is beyond the shelter, which stands 11 m out. The 4 m back keep it apart
    // from DropStation, which lies 6 m ahead.
    pos(d, p.x + right.x * 14 - f.x * 4, 0, p.z + right.z * 14 - f.z * 4);
    add_comp(d, box_collider(2, 2, 2, 1, true));
    add_comp(d, comp("PassengerDestination"));
    return d;
}

// The view while passengers board at a stop of the stop components, which
// switch the driving camera off: from above the pavement behind the bus, at
// its door and the waiting passengers. Its low depth leaves every other camera in front of it, so it only
// shows while no other one is on.
J pick_up_camera(P p, Dir f) {
    // The right-hand side of a heading: {0, 1} (+z) gives {1, 0} (+x). level() and
    // add_waiting_crowds() use the same rule to find the pavement side.
    const Dir right{f.z, -f.x};
    J cam = obj("PickUpCamera");
    const double cx = p.x + right.x * 7 - f.x * 16, cz = p.z + right.z * 7 - f.z * 16;
    const double tx = p.x + right.x * 5 + f.x * 2, tz = p.z + right.z * 5 + f.z * 2;
    pos(cam, cx, 7, cz);
    const double across = std::hypot(tx - cx, tz - cz);
    // Aims from 7 m up at a point 1 m above the ground. The target is 2 m across and 18 m ahead,
    // about 18.1 m away, so the camera tilts down by atan(6 / 18.1), a little over 18 degrees.
    cam["rotation"] = vec(std::atan2(6.0, across) * 180.0 / M_PI, yaw_of({tx - cx, tz - cz}), 0);
    add_comp(cam, comp("Camera", {{"field_of_view", 55}, {"depth", -1}}));
    return cam;
}

// Turns one table entry and its planned route into a scene object, and returns the shelter places
// with it. The route must come from the same entry, since its arrival headings are matched to the
// stops by position.
LevelOut level(const Graph& g, int n, const LevelSpec& l, const Route& r) {
    LevelOut out;
    char name[16];
    // main() builds the path of the level with the same format, so the two must be changed
    // together.
    std::snprintf(name, sizeof name, "Level%02d", n);
    const std::string path = std::string("Levels/") + name;
    J lv = obj(name);
    lv["active"] = false;
    add_comp(lv, target_time(n));
    J start = obj("StartPoint");
    start["tag"] = "startPoint";
    const P sp = at(l.start);
    pos(start, sp.x, 0.3, sp.z);
    start["rotation"] = vec(0, l.yaw, 0);
    add_child(lv, start);

    // Leaves the finish point out for now, so that the last entry is the drop-off in the tests
    // below. It is added only before the road works are placed.
    std::vector<Cell> stops = l.picks;
    stops.push_back(l.drop);
    const bool own = l.stop_components();
    J persons = J::array();
    // Starts at the level number and goes up with each passenger, so the two who wait together
    // look different and levels do not all begin with the same person.
    int look = n;
    // Waiting passengers first, in boarding order, so the stops find them in that order.
    for (std::size_t s = 0; s < l.picks.size(); ++s) {
        const P p = at(stops[s]);
        const Dir f = r.arrive[s];
        const Dir right{f.z, -f.x};
        for (int k = 0; k < 2; ++k) {
            // Numbered through the level: stop 0 has Passenger1 and Passenger2, stop 1 has
            // Passenger3 and Passenger4.
            const std::string pn = "Passenger" + std::to_string(s * 2 + static_cast<std::size_t>(k) + 1);
            // 3.0 and 4.4 m behind the middle of the stop, on the pavement 8.5 m to the right.
            // add_waiting_crowds() uses the space ahead of the middle, so the two groups do not
            // mix.
            const double along = -3.0 - 1.4 * k;
            J ps = person(pn, path + "/" + pn, p.x + right.x * 8.5 + f.x * along, p.z + right.z * 8.5 + f.z * along,
                          yaw_of({-right.x, -right.z}), look++);
            ps["tag"] = "Passenger";
            add_comp(ps, box_collider(0.6, 1.8, 0.6, 0.9, true));
            add_comp(ps, comp_off("PickUpPassenger", {{"movementSpeed", 3}, {"man", path + "/" + pn}}));
            persons.push_back(path + "/" + pn);
            add_child(lv, ps);
        }
    }
    for (std::size_t s = 0; s < stops.size(); ++s) {
        const P p = at(stops[s]);
        const Dir f = r.arrive[s];
        const Dir right{f.z, -f.x};
        // Only the drop-off of a level with a finish point gets its own camera, the group of
        // alighting passengers and their destination.
        if (own && s + 1 == stops.size()) {
            // The hand-over at the drop-off is watched from the pavement across the road.
            J cam = obj("PickDropCamera");
            cam["tag"] = "PickDropCamera";
            pos(cam, p.x - right.x * 12 - f.x * 10, 5, p.z - right.z * 12 - f.z * 10);
            // The same 12 and 10 as in the position with the sign turned, so the camera looks at
            // the middle of the stop. Change both lines together.
            cam["rotation"] = vec(15, yaw_of({right.x * 12 + f.x * 10, right.z * 12 + f.z * 10}), 0);
            add_comp(cam, comp_off("Camera", {{"field_of_view", 55}, {"depth", 2}}));
            add_child(lv, cam);
            J group = obj("DropGroup");
            // Starts inactive. main() lists the path of this group for the generator of alighting
            // passengers.
            group["active"] = false;
            pos(group, p.x + right.x * 9, 0, p.z + right.z * 9);
            add_comp(group, comp("LevelDropPassenger",
                                 {{"passenger1", alighting_template(0)}, {"passenger2", alighting_template(1)}}));
            add_child(lv, group);
            add_child(lv, passenger_destination(p, f, right));
        }
        out.stop_spots.push_back({p.x + right.x * 11, p.z + right.z * 11});
        // The first part faces the road, and the half turn puts the shelter's back wall on the far
        // side, so that it opens towards the bus.
        out.stop_yaws.push_back(yaw_of({-right.x, -right.z}) + 180);
        const bool drop = s + 1 == stops.size();
        const std::string sn = drop ? "DropStop" : (s == 0 ? "PickStop" : "PickStop2");
        // Pick-up stops start active and the drop-off inactive.
        J stop = stop_volume(sn, drop ? "DropPoint" : "PickupPoint", p, f, !drop,
                             drop ? rgb(0.95, 0.35, 0.2) : rgb(0.2, 0.9, 0.3));
        if (own && !drop) {
            J waiting = J::array();
            // Takes all passengers of the level, not only those of this stop. The levels with a
            // finish point have a single pick-up stop each, so the two are the same. The list is
            // already complete because the passengers were made in a loop of their own.
            for (std::size_t k = 0; k < persons.size(); ++k) waiting.push_back(persons[k]);
            add_comp(stop, comp("PickUpPoint", {{"vdxCanvas", "Canvas/Controls"},
                                                {"dropPoint", path + "/DropStop"},
                                                {"ParkingPoints", path + "/" + sn + "/Marking"},
                                                {"mainCamera", "MainCamera"},
                                                {"pickUpPointNavigation", path + "/PickUpNavigation"},
                                                {"dropPointNavigation", path + "/DropOffNavigation"},
                                                {"PickupPassengers", waiting},
                                                {"ParkingProgress", "Canvas/Hud/ParkingProgress"},
                                                {"timer", "Canvas/Hud/Timer"}}));
            add_child(lv, pick_up_camera(p, f));
        }
        if (own && drop)
            add_comp(stop, comp("DropPoint", {{"Canvas", "Canvas/Controls"},
                                              {"finishPoint", path + "/FinishPoint"},
                                              {"ParkingPoints", path + "/DropStop/Marking"},
                                              {"MainCamera", "MainCamera"},
                                              {"dropPointNavigation", path + "/DropOffNavigation"},
                                              {"finishPointNavigation", path + "/FinishPointNavigation"},
                                              {"fillingSpeed", 0.2},
                                              {"parkingProgress", "Canvas/Hud/ParkingProgress"},
                                              {"timerCounter", "Canvas/Hud/Timer"}}));
        add_child(lv, stop);
        if (drop) {
            // An empty object that only marks a place: 14 m to the side and 6 m past the stop. The
            // `levels` component refers to it.
            J st = obj("DropStation");
            pos(st, p.x + right.x * 14 + f.x * 6, 0, p.z + right.z * 14 + f.z * 6);
            add_child(lv, st);
        }
    }
    // Stands at the first pick-up stop only, and is the one beacon of the three that starts
    // active.
    add_child(lv, beacon("PickUpNavigation", at(stops.front()), true, rgb(0.2, 0.95, 0.35)));
    add_child(lv, beacon("DropOffNavigation", at(l.drop), false, rgb(0.95, 0.35, 0.2)));
    // Without a finish point it stands at the drop-off. It is made in either case, because the
    // `levels` component refers to it and add_bus_release() hangs the releases under it.
    add_child(lv, beacon("FinishPointNavigation", at(own ? l.finish : l.drop), false, rgb(0.3, 0.6, 1.0)));
    if (own) {
        const P fp = at(l.finish);
        J finish = obj("FinishPoint");
        finish["active"] = false;
        pos(finish, fp.x, 0, fp.z);
        // The last heading belongs to the finish point only because plan() adds that stop at the
        // very end.
        finish["rotation"] = vec(0, yaw_of(r.arrive.back()), 0);
        add_comp(finish, box_collider(kRoadWidth, 4, 10, 2, true));
        add_comp(finish, comp("FinishPointPickDropScript",
                              {{"counterDisplayManager", "Canvas/Hud/Timer/TimeText"},
                               {"parkingProgress", "Canvas/Hud/FinishProgress"},
                               {"NextBtnForLevelCompletePanel", "Canvas/LevelCompletePanel/NextBtn"}}));
        add_child(finish, mesh("Marking", "plane", rgb(0.3, 0.6, 1.0), 0, 0.05, 0, kRoadWidth - 1, 1, 10, "checker",
                               0.5, false));
        add_child(lv, finish);
        add_comp(lv, comp("SingleLevelFunctionality", {{"dropPoint", path + "/DropStop"},
                                                       {"pickUpPoint", path + "/PickStop"},
                                                       {"finishPoint", path + "/FinishPoint"}}));
    }

    // Road works on straight stretches well away from crossings and stops:
    // the careful driver keeps to the middle of the road and passes them.
    if (own) stops.push_back(l.finish);
    int fails = 0;
    // 2 on levels 1 to 4, 3 from level 5, and up to 6 on level 20. It is an upper limit: a route
    // with too few suitable stretches gets fewer.
    const int wanted = 2 + n / 5;
    std::size_t next_free = 0;
    for (std::size_t k = 1; k + 1 < r.nodes.size() && fails < wanted; ++k) {
        const Cell a = g.nodes[static_cast<std::size_t>(r.nodes[k])];
        const Cell b = g.nodes[static_cast<std::size_t>(r.nodes[k + 1])];
        const bool along_x = a.j == b.j;
        const int pa = along_x ? a.i : a.j, pb = along_x ? b.i : b.j;
        // Place of the stretch within its block, counted from the lower end, so the driving
        // direction makes no difference. 2 is the stretch between cells 2 and 3, its middle 50 m
        // from the crossing; 3 is the next one, with its middle at 70 m.
        const int lo = std::min(pa, pb) % kBlockCells;
        if ((lo != 2 && lo != 3) || k < next_free) continue;
        bool clear = true;
        // Counted in lattice steps from cell a: a stop on that cell or one step from it rules the
        // stretch out.
        for (const Cell s : stops)
            if (std::abs(s.i - a.i) + std::abs(s.j - a.j) < 2) clear = false;
        if (!clear) continue;
        const P pa_ = at(a), pb_ = at(b);
        // Obstacles alternate between the two sides of the road. The side goes by the world axis,
        // not by the way the bus drives.
        const double side = (fails % 2 == 0) ? 1.0 : -1.0;
        // 5.4 m from the middle with a collider 0.8 m wide covers 5.0 to 5.8 m. It stays on the
        // asphalt, which ends at 6 m, and leaves the middle 10 m open.
        const double mx = (pa_.x + pb_.x) / 2 + (along_x ? 0 : side * 5.4);
        const double mz = (pa_.z + pb_.z) / 2 + (along_x ? side * 5.4 : 0);
        J f = obj("FailPoint" + std::to_string(fails + 1));
        f["tag"] = "FailPoint";
        pos(f, mx, 0, mz);
        f["rotation"] = vec(0, along_x ? 90 : 0, 0);
        add_comp(f, box_collider(0.8, 1.2, 6, 0.6));
        add_child(f, mesh("Barrier", "box", rgb(0.95, 0.45, 0.1), 0, 0.6, 0, 0.6, 0.9, 6, "checker", 0.2));
        add_child(f, model("Cone", "traffic_cone", 0, 0, -3.6));
        add_child(lv, f);
        ++fails;
        // In one block both stretches 2 and 3 would qualify, one right after the other. Skipping
        // ahead three nodes keeps it to one obstacle for each pass through a block.
        next_free = k + 3;
    }
    add_comp(lv, comp("levels", {{"pickUpPersons", persons},
                                 {"pickUpPoint", path + "/PickStop"},
                                 {"dropOffPoint", path + "/DropStop"},
                                 {"dropStationPoint", path + "/DropStation"},
                                 {"pickUpNavigation", path + "/PickUpNavigation"},
                                 {"dropOffNavigation", path + "/DropOffNavigation"},
                                 {"finishPointNavigation", path + "/FinishPointNavigation"}}));
    add_bus_release(lv);
    out.fails = fails;
    out.object = std::move(lv);
    return out;
}

// The road graph the autopilot plans on.
J road_graph(const Graph& g) {
    // link_from and link_to hold positions in `points`, so the points must be written in the order
    // of g.nodes, without leaving any out.
    J o = obj("RoadGraph");
    J points = J::array(), from = J::array(), to = J::array();
    for (const Cell c : g.nodes) points.push_back(vec(at(c).x, 0, at(c).z));
    for (int f : g.from) from.push_back(f);
    for (int t : g.to) to.push_back(t);
    add_comp(o, comp("Autopilot", {{"points", points}, {"link_from", from}, {"link_to", to}}));
    return o;
}

J fail_panel() {
    J fail = panel("LevelFailPanel", 560, 520);
    add_comp(fail, result_panel("Canvas/LevelFailPanel", false));
    add_child(fail, text("Title", "LEVEL FAILED", 40, 0.5, 0.5, 0, 215, 480, 60));
    add_child(fail, level_badge(-225, 212));
    J level = text("LevelText", "", 28, 0.5, 0.5, 0, 168, 400, 40);
    add_child(fail, colour(level, rgb(1, 0.9, 0.6)));
    J reason = text("ReasonText", "", 30, 0.5, 0.5, 0, 112, 480, 44);
    add_child(fail, colour(reason, rgb(1, 0.55, 0.45)));
    figure_rows(fail, 50);
    add_child(fail, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, -80));
    add_child(fail, button("HomeBtn", "HOME", "OnClickHomeBtn", 0, -160));
    return fail;
}

J complete_panel() {
    J done = panel("LevelCompletePanel", 560, 640);
    add_comp(done, result_panel("Canvas/LevelCompletePanel", true));
    add_child(done, text("Title", "LEVEL COMPLETE", 40, 0.5, 0.5, 0, 275, 480, 60));
    add_child(done, level_badge(-225, 272));
    J level = text("LevelText", "", 28, 0.5, 0.5, 0, 230, 400, 40);
    add_child(done, colour(level, rgb(1, 0.9, 0.6)));
    J stars = ui("Stars", 0.5, 0.5, 0, 165, 300, 90);
    for (int k = 0; k < 3; ++k) {
        // The middle star is larger and sits 8 units higher. The three stand 88 units apart, at
        // -88, 0 and 88, and start in a dull, half-clear grey.
        const double big = k == 1 ? 84 : 68;
        J star = ui("Star" + std::to_string(k + 1), 0.5, 0.5, (k - 1) * 88.0, k == 1 ? 8 : 0, big, big);
        add_comp(star, comp("UIImage", {{"picture", "star"}, {"color", rgb(0.32, 0.34, 0.4)}, {"alpha", 0.55}}));
        add_child(stars, star);
    }
    add_child(done, stars);
    add_child(done, text("RunTime", "", 26, 0.5, 0.5, 0, 102, 400, 36));
    J best = text("BestTime", "", 24, 0.5, 0.5, 0, 68, 400, 34);
    add_child(done, colour(best, rgb(1, 0.85, 0.35)));
    figure_rows(done, 22);
    add_child(done, button("NextBtn", "NEXT LEVEL", "OnClickNextLevelBtn", 0, -85));
    // Takes the same place as NEXT LEVEL and starts inactive. game_manager() hands both to the
    // controller by path, so only one of them should show at a time.
    J newnext = button("NewNextBtn", "ALL DONE - HOME", "NextBtnHome", 0, -85, 300);
    newnext["active"] = false;
    add_child(done, newnext);
    add_child(done, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, -160));
    add_child(done, button("HomeBtn", "HOME", "OnClickNextLevelHomeBtn", -120, -240, 200));
    add_child(done, button("MoreGamesBtn", "MORE GAMES", "OnClickMoreGames", 120, -240, 200));
    return done;
}

// ---- Waits at the stops and the finish point ----------------------------------------

// The countdown is an object of its own inside the timer plate: the plate is
// what pause and resume show and hide, the countdown what the finish point
// switches off for good.
J countdown() {
    // The countdown refers to itself by its full path, and the finish point uses the same one.
    // Both break if this object is renamed or moved out of Canvas/Hud/Timer.
    J t = text("TimeText", "10:00", 32, 0.5, 0.5, 0, 0, 200, 56);
    add_comp(t, comp("CounterDisplayManagerPickDrop", {{"CrntTimeText", "Canvas/Hud/Timer/TimeText"}}));
    return t;
}
// The stops hold the bus for 5 s, the finish point for 3 s (and leaves its display on).
void add_parking_displays(J& hud) {
    // Both names appear in paths written by level(): the stops use ParkingProgress and the finish
    // point FinishProgress.
    add_child(hud, parking_display("ParkingProgress", "PARKING - PLEASE WAIT", 5, false));
    add_child(hud, parking_display("FinishProgress", "PARKING AT THE FINISH", 3, true));
}

// ---- Extra content of the later levels (16 to 20) ------------------------------------

// Graph distances from `a`, not leaving `a` towards `banned` on the first step.
std::vector<int> distances(const Graph& g, int a, int banned = -1) {
    // Steps all cost the same, so a plain queue reaches each node first by a shortest way. Nodes
    // that cannot be reached keep the largest int. The bar on the first step follows the rule of
    // Graph::path(), so the distances agree with the planned legs.
    std::vector<int> d(g.nodes.size(), std::numeric_limits<int>::max());
    std::queue<int> q;
    d[static_cast<std::size_t>(a)] = 0;
    q.push(a);
    while (!q.empty()) {
        const int n = q.front();
        q.pop();
        for (int m : g.next[static_cast<std::size_t>(n)]) {
            if (n == a && m == banned) continue;
            if (d[static_cast<std::size_t>(m)] != std::numeric_limits<int>::max()) continue;
            d[static_cast<std::size_t>(m)] = d[static_cast<std::size_t>(n)] + 1;
            q.push(m);
        }
    }
    return d;
}

// Every road cell on any shortest way of any leg of the levels from 16 on:
// whichever of the equal ways the autopilot takes, road works elsewhere never block it.
std::vector<bool> later_level_roads(const Graph& g) {
    std::vector<bool> used(g.nodes.size(), false);
    // Index 15 is level 16.
    for (std::size_t k = 15; k < kLevels.size(); ++k) {
        const LevelSpec& l = kLevels[k];
        const Dir f = yaw_dir(l.yaw);
        int cur = g.id(l.start);
        int banned = g.id({l.start.i - static_cast<int>(f.x), l.start.j - static_cast<int>(f.z)});
        // Finish points are not looked at here, since none of the levels from 16 on has one.
        std::vector<Cell> stops = l.picks;
        stops.push_back(l.drop);
        for (const Cell s : stops) {
            const int b = g.id(s);
            // A node lies on a shortest way when its distance from the start plus its distance to
            // the stop equals the whole: with a leg of 7 steps, a node 3 from the start and 4 from
            // the stop counts.
            const std::vector<int> da = distances(g, cur, banned), db = distances(g, b);
            // Unreached nodes are ruled out before the sum is formed, because adding to the
            // largest int would overflow.
            for (std::size_t n = 0; n < g.nodes.size(); ++n)
                if (da[n] != std::numeric_limits<int>::max() && db[n] != std::numeric_limits<int>::max() &&
                    da[n] + db[n] == da[static_cast<std::size_t>(b)])
                    used[n] = true;
            const std::vector<int> leg = g.path(cur, b, banned);
            // Needs a leg of at least two nodes. main() has by then run plan() on every level,
            // which ends the program when a leg is shorter.
            banned = leg[leg.size() - 2];
            cur = b;
        }
    }
    return used;
}

// Road works closing one block of road, with a diversion sign at each end.
J road_works(int k, Cell c, bool along_x) {
    J w = obj("RoadWorks" + std::to_string(k));
    const P p = at(c);
    pos(w, p.x, 0, p.z);
    // The parts below are laid out with local z along the road and x across it, so a road along x
    // needs the quarter turn.
    w["rotation"] = vec(0, along_x ? 90 : 0, 0);
    // The fence stands across the road: a solid obstacle, not a fail object.
    J fence = obj("Fence");
    add_comp(fence, box_collider(kRoadWidth, 1.4, 0.8, 0.7));
    add_child(fence, mesh("Barrier", "box", rgb(0.95, 0.45, 0.1), 0, 0.7, 0, kRoadWidth, 1.0, 0.5, "checker", 0.2));
    add_child(w, fence);
    // Five cones from -4.8 to 4.8 m across the road, 2.5 m behind the fence.
    for (int s = 0; s < 5; ++s) add_child(w, model("Cone" + std::to_string(s), "traffic_cone", -4.8 + 2.4 * s, 0, 2.5));
    add_child(w, mesh("Pit", "box", rgb(0.36, 0.27, 0.18), 0, 0.04, 6, 7, 0.08, 5, "", 0.0, false));
    add_child(w, mesh("Digger", "box", rgb(0.95, 0.75, 0.1), 2.5, 1.2, 7, 2.4, 2.4, 3.6));
    add_child(w, mesh("DiggerArm", "box", rgb(0.95, 0.75, 0.1), 0.2, 2.2, 6.4, 0.4, 0.4, 3.2));
    for (const auto& [n, z] : {std::pair{"DiversionSignA", -12.0}, std::pair{"DiversionSignB", 12.0}}) {
        J sign = obj(n);
        pos(sign, kRoadWidth / 2 + 1.2, 0, z);
        add_child(sign, mesh("Pole", "cylinder", rgb(0.3, 0.3, 0.32), 0, 1.2, 0, 0.07, 1.2, 0.07));
        add_child(sign, mesh("Board", "box", rgb(0.98, 0.8, 0.1), 0, 2.5, 0, 1.4, 0.9, 0.06, "", 0.4));
        add_child(sign, mesh("Arrow", "box", rgb(0.1, 0.1, 0.12), 0, 2.5, 0.05, 0.9, 0.18, 0.04));
        add_child(w, sign);
    }
    add_comp(w, comp("MinimapMarker", {{"color", rgb(0.98, 0.6, 0.1)}}));
    return w;
}

// A few more people waiting at each stop of the later levels, on the far side
// of the shelter from the ones who board: the stops look busy, and the
// boarding counts only the passengers the level lists.
void add_waiting_crowds(J& extra, const Graph& g) {
    // k runs on through all levels and stops, so each name is used once in the shared group. Five
    // levels with two stops and three people each make Waiting1 to Waiting30.
    int look = 3, k = 0;
    for (std::size_t l = 15; l < kLevels.size(); ++l) {
        // Planned again only to learn the heading at each stop, which decides the side of the road
        // the people stand on.
        const Route r = plan(g, kLevels[l]);
        for (std::size_t s = 0; s < kLevels[l].picks.size(); ++s) {
            const P p = at(kLevels[l].picks[s]);
            const Dir f = r.arrive[s];
            const Dir right{f.z, -f.x};
            for (int m = 0; m < 3; ++m) {
                const std::string name = "Waiting" + std::to_string(++k);
                // 2.0, 3.3 and 4.6 m past the middle of the stop, with the second person half a
                // metre further from the road so that they do not stand in a straight line.
                const double along = 2.0 + 1.3 * m, out = 9.2 + 0.5 * (m % 2);
                add_child(extra, person(name, "AdditionalLevels/" + name, p.x + right.x * out + f.x * along,
                                        p.z + right.z * out + f.z * along, yaw_of({-right.x, -right.z}), look++));
            }
        }
    }
}

// Shown by the level controller from level 16 on: road works on blocks that
// none of these levels needs, and busier stops.
J additional_levels(const Graph& g) {
    J extra = obj("AdditionalLevels");
    extra["active"] = false;
    const std::vector<bool> used = later_level_roads(g);
    int works = 0;
    std::vector<Cell> placed;
    // Takes the first three places that fit in node order, so the result is the same on each run.
    // If the levels use too many roads there may be fewer; the count is printed below.
    for (std::size_t n = 0; n < g.nodes.size() && works < 3; ++n) {
        const Cell c = g.nodes[n];
        const bool along_x = c.j % kBlockCells == 0;
        const int at_block = (along_x ? c.i : c.j) % kBlockCells;
        // Keeps only the middle cell of a block, three cells or 60 m from the crossing at either
        // end.
        if (crossing(c) || at_block != 3) continue;
        // Off every needed road (its crossings may be the closed block's ends), and well apart.
        bool clear = true;
        // Distances are in lattice steps. The crossings at the ends of the block are 3 away and
        // may be in use, while the cells between them are at most 2 away, so a needed cell on this
        // block rules it out.
        for (std::size_t m = 0; m < g.nodes.size(); ++m)
            if (used[m] && std::abs(g.nodes[m].i - c.i) + std::abs(g.nodes[m].j - c.j) <= 2) clear = false;
        // Nine steps are 180 m of lattice distance, which spreads the works over the town.
        for (const Cell q : placed)
            if (std::abs(q.i - c.i) + std::abs(q.j - c.j) < 9) clear = false;
        if (!clear) continue;
        add_child(extra, road_works(++works, c, along_x));
        placed.push_back(c);
    }
    add_waiting_crowds(extra, g);
    std::cout << "additional levels: " << works << " road works\n";
    return extra;
}

J canvas() {
    J c = obj("Canvas");
    add_comp(c, comp("UICanvas", {{"reference_width", 960}, {"reference_height", 720}}));

    J hud = obj("Hud");
    // The names and nesting in this function are part of the paths used by level(), countdown()
    // and game_manager(), so renaming an object here means changing those as well.
    J timer = ui("Timer", 0.5, 1, 0, -kHudRow, 200, 56);
    add_comp(timer, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.8}, {"picture", "rounded_rect"}}));
    add_child(timer, countdown());
    add_child(hud, timer);
    add_parking_displays(hud);
    J coins = ui("CoinImg", 0.5, 1, 0, -kHudRow, 200, 56);
    coins["active"] = false;
    add_comp(coins, comp("UIImage", {{"picture", "coin"}}));
    add_child(coins, text("CoinsText", "0", 28, 0.5, 0.5, 60, 0, 120, 56));
    add_child(hud, coins);
    J pause = button("PauseBtn", "II", "OnClickPauseBtn", 0, 0, 70, 70);
    // Replaces the first component of the button, its layout, with one fixed to the top right
    // corner. The zero position given to button() above therefore has no effect.
    pause["components"][0] = layout(1, 1, -55, -55, 70, 70);
    add_child(hud, pause);
    J cam = button("CameraBtn", "CAM", "Next", 0, 0, 90, 70, "MainCamera#CameraViews");
    cam["components"][0] = layout(1, 1, -150, -55, 90, 70);
    add_child(hud, cam);
    add_readouts(hud);
    add_child(hud, compass_strip());
    add_child(c, hud);

    J controls = driving_controls();
    add_child(controls, park_brake());
    add_child(c, controls);

    J pausep = panel("PausePanel", 460, 470);
    add_child(pausep, text("Title", "PAUSED", 40, 0.5, 0.5, 0, 180, 400, 60));
    add_child(pausep, button("ResumeBtn", "RESUME", "OnClickResumeBtn", 0, 90));
    add_child(pausep, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, 15));
    add_child(pausep, button("SettingsBtn", "SETTINGS", "OnClickSettingsPanelBtn", 0, -60));
    add_child(pausep, button("HomeBtn", "HOME", "OnClickHomeBtn", 0, -135));
    add_child(c, pausep);

    add_child(c, fail_panel());
    add_child(c, complete_panel());

    J settings = panel("SettingsPanel", 560, 520);
    add_child(settings, text("Title", "SETTINGS", 40, 0.5, 0.5, 0, 200, 480, 60));
    add_child(settings, text("ControlsLabel", "Controls", 24, 0.5, 0.5, 0, 140, 300, 40));
    add_child(settings, button("SteeringWheelBtn", "WHEEL", "OnClickStearingWheel", -170, 80, 160));
    add_child(settings, button("TiltBtn", "TILT", "OnClickAccelometer", 0, 80, 160));
    add_child(settings, button("ButtonsBtn", "BUTTONS", "OnClickDirectionButtons", 170, 80, 160));
    add_child(settings, text("MusicLabel", "Music", 24, 0.5, 0.5, 0, 10, 300, 40));
    add_child(settings, button("MusicOnBtn", "MUSIC ON", "OnClickMusicOn", 0, -50, 200));
    // Shares its place with MUSIC ON; the controller gets both by path and should show one of them
    // at a time.
    J off = button("MusicOffBtn", "MUSIC OFF", "OnClickMusicOff", 0, -50, 200);
    add_child(settings, off);
    add_child(settings, button("MoreGamesBtn", "MORE GAMES", "OnClickMoreGames", 0, -125));
    add_child(settings, button("CloseBtn", "CLOSE", "OnClickControlPanelExit", 0, -200));
    add_child(c, settings);
    add_free_mode_screen(c);
    add_portrait(c);
    place_compass_portrait(c);
    return c;
}

// The level's music (the controller starts and stops it) and its cues: the
// end stings and coins, the music buttons at the start, every button's click.
J level_sound() {
    J sound = obj("Sound");
    // The controller reaches this source as Sound/LevelMusic#AudioSource, so both object names are
    // fixed by game_manager().
    J music = obj("LevelMusic");
    add_comp(music, comp("AudioSource", {{"clip", "level_music"}, {"loop", true}, {"volume", 0.6}}));
    add_child(sound, music);
    add_comp(sound, comp("LevelSounds", {{"level", "GameManager#GamePlayPickDrop"}}));
    add_comp(sound, comp("MusicButtons", {{"level", "GameManager#GamePlayPickDrop"}}));
    add_comp(sound, comp("ButtonClickSound"));
    return sound;
}

J game_manager(const std::vector<std::string>& level_paths) {
    J g = obj("GameManager");
    J lv = J::array();
    for (const std::string& p : level_paths) lv.push_back(p);
    // Wires the controller to the rest of the scene by path. Each string must match objects built
    // elsewhere in this program, and the compiler cannot check that. `lvls` is in level order.
    add_comp(g, comp("GamePlayPickDrop", {{"NextBtnForLevelCompletePanel", "Canvas/LevelCompletePanel/NextBtn"},
                                          {"NewNextBtn", "Canvas/LevelCompletePanel/NewNextBtn"},
                                          {"levelsPick", "Levels"},
                                          {"levelFailPanel", "Canvas/LevelFailPanel"},
                                          {"levelPausePanel", "Canvas/PausePanel"},
                                          {"levelCompletePanel", "Canvas/LevelCompletePanel"},
                                          {"settingsPanel", "Canvas/SettingsPanel"},
                                          {"timer", "Canvas/Hud/Timer"},
                                          {"soundOnBtn", "Canvas/SettingsPanel/MusicOnBtn"},
                                          {"soundOffBtn", "Canvas/SettingsPanel/MusicOffBtn"},
                                          {"audioGanerator", "Sound/LevelMusic#AudioSource"},
                                          {"timerImg", "Canvas/Hud/Timer"},
                                          {"coinImg", "Canvas/Hud/CoinImg"},
                                          {"pauseBtn", "Canvas/Hud/PauseBtn"},
                                          {"coinsText", "Canvas/Hud/CoinImg/CoinsText"},
                                          {"VDX_Buttons", "Canvas/Controls"},
                                          {"buses", J::array({"Buses/Bus0", "Buses/Bus1", "Buses/Bus2"})},
                                          {"lvls", lv},
                                          {"rewardedMoneySlot1GameFail", "Canvas/LevelFailPanel/EarnedText"},
                                          {"rewardedMoneySlot2GameFail", "Canvas/LevelFailPanel/BalanceText"},
                                          {"rewardedMoneySlot1GameComplete", "Canvas/LevelCompletePanel/EarnedText"},
                                          {"rewardedMoneySlot2GameComplete", "Canvas/LevelCompletePanel/BalanceText"},
                                          {"LevelCompleteTimerText", "Canvas/LevelCompletePanel/TimeText"},
                                          {"LevelFailedTimerText", "Canvas/LevelFailPanel/TimeText"},
                                          {"level10hide", "Town/Props/Level10Hide"},
                                          {"level4hide", "Town/Props/Level4Hide"},
                                          {"level6hide", "Town/Props/Level6Hide"},
                                          {"additionalLevels", "AdditionalLevels"}}));
    return g;
}

J cameras() {
    J list = J::array();
    J main = obj("MainCamera");
    pos(main, 0, 10, -30);
    add_comp(main, comp("Camera", {{"field_of_view", 60}, {"depth", 0}, {"far_clip", 900}}));
    add_comp(main, comp("CameraRotator", {{"distance", 16},
                                          {"height", 6.5},
                                          {"heightDamping", 2},
                                          {"rotationDamping", 3},
                                          {"yOffset", 2},
                                          {"mySteer", "Canvas/Controls/WheelGroup/Wheel"}}));
    add_camera_views(main);
    list.push_back(main);
    // With depth 2 it comes in front of the main camera at 0 once it is switched on, while the
    // pick-up cameras at -1 stay behind both.
    J pd = obj("PickDropCamera");
    pd["tag"] = "PickDropCamera";
    pd["active"] = false;
    pos(pd, 0, 12, 0);
    pd["rotation"] = vec(35, 0, 0);
    add_comp(pd, comp("Camera", {{"field_of_view", 55}, {"depth", 2}}));
    list.push_back(pd);
    return list;
}

J passenger_template(int k) {
    // The path "." keeps the references inside the template relative, so copies of it do not point
    // at one another's limbs. The shift of 2 here and of 7 for the alighting ones gives the
    // templates different looks.
    J p = person("TownPassenger" + std::to_string(k), ".", 0, 0, 0, k + 2);
    return p;
}

// A passenger who steps off at a drop stop and walks to the destination,
// which takes it away when its volume meets it (the kinematic body lets the
// two volumes, both without a body of their own otherwise, notice each other).
J alighting_passenger(int k) {
    J p = person(alighting_template(k), ".", 0, 0, 0, k + 7);
    p["tag"] = "Passenger";
    // They walk from the moment they step off until the destination takes them.
    p["components"][0]["fields"]["state"] = "walking";
    add_comp(p, box_collider(0.6, 1.8, 0.6, 0.9, true));
    add_comp(p, comp("RigidBody", {{"kinematic", true}, {"use_gravity", false}}));
    add_comp(p, comp("CubeDropPassenger", {{"movementSpeed", 12}, {"man", "."}}));
    add_comp(p, comp("DropPassenger"));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: towngen CONTENT_DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // Called with an error code, so it does not throw, and a directory that already exists is no
    // error. It comes first because the templates are written into it later.
    std::filesystem::create_directories(dir / "templates", ec);
    if (ec) {
        std::cerr << "towngen: cannot create " << (dir / "templates") << ": " << ec.message() << "\n";
        return 1;
    }

    const Graph g;
    std::vector<std::string> paths;
    std::vector<LevelOut> levels;
    std::vector<P> spots;
    std::vector<double> yaws;
    int n = 0;
    for (const LevelSpec& l : kLevels) {
        ++n;
        // Has to come before plan(): a cell off the road has the node number -1, and the path
        // search would use that as an index.
        for (const Cell c : l.picks)
            if (!on_road(c) || crossing(c)) {
                std::cerr << "towngen: level " << n << ": stop " << c.i << "," << c.j << " is not between crossings\n";
                return 1;
            }
        const Route r = plan(g, l);
        char name[24];
        std::snprintf(name, sizeof name, "Levels/Level%02d", n);
        paths.push_back(name);
        levels.push_back(level(g, n, l, r));
        for (std::size_t k = 0; k < levels.back().stop_spots.size(); ++k) {
            const P s = levels.back().stop_spots[k];
            // Levels share stops, and each place should get one shelter only, so a spot within 4 m
            // of a known one is dropped and the first heading is kept. A bus arriving from the
            // other direction has its shelter across the road, 22 m away, and that one is built
            // too.
            bool seen = false;
            for (const P& q : spots)
                if (std::abs(q.x - s.x) < 4 && std::abs(q.z - s.z) < 4) seen = true;
            if (!seen) {
                spots.push_back(s);
                yaws.push_back(levels.back().stop_yaws[k]);
            }
        }
        std::cout << "level " << n << ": " << l.picks.size() << " pick-up stop(s), route " << r.length << " m, "
                  << levels.back().fails << " fail objects\n";
    }

    std::vector<J> top;
    J sun = obj("Sun");
    sun["rotation"] = vec(50, 30, 0);
    add_comp(sun, comp("DirectionalLight", {{"intensity", 1.0}, {"shadow_distance", 120}}));
    add_comp(sun, comp("SkySettings", {{"fog", true}, {"fog_start", 250}, {"fog_end", 700}}));
    top.push_back(sun);
    // Can only be built after the loop over the levels, since trees, lamps, signals and parked
    // cars keep clear of the collected shelter places.
    top.push_back(town(spots, yaws));
    // Traffic starts clear of where the buses start and stop.
    std::vector<Spot> clear;
    for (const LevelSpec& l : kLevels) clear.push_back({at(l.start).x, at(l.start).z});
    for (const P& s : spots) clear.push_back({s.x, s.z});
    top.push_back(traffic(kGrid, clear));
    top.push_back(pedestrians(kGrid, [](const std::string& name, const std::string& self, double x, double z,
                                        double yaw, int look) { return person(name, self, x, z, yaw, look); }));
    top.push_back(moving_scenery(kGrid));
    J lv = obj("Levels");
    // Moves each level out of the list, which must not be read for its objects after this.
    for (LevelOut& l : levels) add_child(lv, std::move(l.object));
    top.push_back(lv);
    J buses = obj("Buses");
    for (int b = 0; b < 3; ++b) add_child(buses, bus(b, paths));
    top.push_back(buses);
    top.push_back(game_manager(paths));
    top.push_back(level_sound());
    top.push_back(road_graph(g));
    top.push_back(additional_levels(g));
    // One entry for each level, in order. Levels without a group get an empty J instead of being
    // left out, so that an entry's position still tells the level.
    J groups = J::array();
    for (std::size_t k = 0; k < kLevels.size(); ++k)
        groups.push_back(kLevels[k].stop_components() ? J(paths[k] + "/DropGroup") : J());
    J alight = obj("DropPassengers");
    add_comp(alight, comp_off("DropPassengerGenerator", {{"lvlDropPassengers", groups}}));
    top.push_back(alight);
    for (J& c : cameras()) top.push_back(c);
    top.push_back(goal_marker());
    top.push_back(canvas());
    // Escape and a phone's back button close the settings, resume, or pause.
    J back = obj("BackKey");
    add_comp(back, comp("BackKey", {{"buttons", J::array({"Canvas/SettingsPanel/CloseBtn",
                                                          "Canvas/PausePanel/ResumeBtn", "Canvas/Hud/PauseBtn"})}}));
    top.push_back(back);
    add_minimaps(top, kRoadWidth);

    // The outputs are written one after another from here on, so a failure leaves the files
    // already written in place. The return code 1 tells the caller not to use the set.
    if (!add_free_course(top, {kOrigin, kCell, kRoadWidth, person}, dir)) {
        std::cerr << "towngen: cannot write a free-mode template\n";
        return 1;
    }
    if (!write_scene(dir / "pick_and_drop.json", top)) {
        std::cerr << "towngen: cannot write " << (dir / "pick_and_drop.json") << "\n";
        return 1;
    }
    for (int k = 0; k < kAlightingTemplates; ++k) {
        std::ostringstream t;
        write_object(t, alighting_passenger(k), 0);
        t << "\n";
        // The file name has to equal the name the DropGroup refers to, so both come from
        // alighting_template().
        if (!write_file(dir / "templates" / (alighting_template(k) + ".json"), t.str())) {
            std::cerr << "towngen: cannot write a template\n";
            return 1;
        }
    }
    {
        std::ostringstream t;
        write_object(t, compass_icon(), 0);
        t << "\n";
        if (!write_file(dir / "templates" / "CompassIcon.json", t.str())) {
            std::cerr << "towngen: cannot write a template\n";
            return 1;
        }
    }
    if (!parts::write_parking_scenes(argv[1])) return 1;
    // Five, to match the list of names that bus() gives to the main script.
    for (int k = 0; k < 5; ++k) {
        std::ostringstream t;
        write_object(t, passenger_template(k), 0);
        t << "\n";
        if (!write_file(dir / "templates" / ("TownPassenger" + std::to_string(k) + ".json"), t.str())) {
            std::cerr << "towngen: cannot write a template\n";
            return 1;
        }
    }
    return 0;
}
