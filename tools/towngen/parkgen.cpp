// Writes the two parking grounds (parking.json, timed_parking.json): a fenced
// yard of asphalt with painted bays, kerbs, lamps and parked vehicles round
// its edge, and in the middle one course per level from ParkLevels.cpp.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "ParkLevels.h"
#include "SceneParts.h"
#include "TownLife.h"

namespace parts {

namespace {

// Half sizes, so the yard is 148 m by 144 m round the origin. fence() puts whole 4 m panels along
// the full lengths, so both doubled values must stay multiples of 4.
constexpr double kYardX = 74, kYardZ = 72;      // the fence
// Also half sizes. The kerbs, lamps, signs, benches and the walls of the clearance check are all
// placed from these two, so changing them moves the whole border together.
constexpr double kCourseX = 56, kCourseZ = 50;  // every course keeps inside
constexpr double kMargin = 0.6;                 // clearance the courses keep to every obstacle
// With the buffer's box 0.56 m deep, its near face lies 6.17 m from the bay's centre and its far
// face 6.73 m, so it straddles the head line painted at 6.7 m.
constexpr double kBuffer = 6.45;                // bay centre to the buffer's centre
// Flat layers are kept apart in height so they don't flicker through one another: grass at -0.01,
// asphalt at 0.005, the green bay mark at 0.021, these lines at 0.025 and the finish checker at
// 0.03.
constexpr double kLineY = 0.025;

// Chosen once per scene in write_ground() and handed down; it decides how obstacles act, what ends
// a level, which controller runs and which panels the canvas holds.
enum class Mode { parking, timed };

// References are written as "path of the object#component". Both grounds name the object
// GameManager and differ in the component it carries.
struct Names {
    std::string controller;  // "GameManager#GameManager" or "GameManager#GamePlayParking"
};
Names names(Mode m) { return {m == Mode::parking ? "GameManager#GameManager" : "GameManager#GamePlayParking"}; }

// Yaw is in degrees, with 0 facing +z and 90 facing +x, so sine gives the x part and cosine the z
// part. At yaw 90 the pair is (1, 0).
double fwd_x(double yaw) { return std::sin(yaw * kDeg); }
double fwd_z(double yaw) { return std::cos(yaw * kDeg); }

// Pads to two digits, so 7 gives "07" and 12 gives "12". Level paths are put together in more than
// one place, and each has to go through this function to agree.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Replaces the whole rotation, so a pitch or roll set earlier is lost. It changes the object
// passed in and returns that same object.
J& turn(J& o, double yaw) {
    o["rotation"] = vec(0, yaw, 0);
    return o;
}

// ---- Painted lines and the yard ------------------------------------------------

J line(const std::string& name, double x, double z, double yaw, double w, double l, J color) {
    // Before the turn, w runs along x and l along z; after it, l follows the heading given by yaw.
    J o = mesh(name, "plane", std::move(color), x, kLineY, z, w, 1, l, "", 0.2, false);
    return turn(o, yaw);
}

// A bay's white outline: two sides and the head, centred on `p`.
void add_bay_lines(J& parent, const std::string& name, Pose p, double head) {
    // The unit vector to the right of the heading: (1, 0) at yaw 0 and (0, -1) at yaw 90. Together
    // with fwd_x and fwd_z it turns offsets within the bay into yard positions.
    const double rx = std::cos(p.yaw * kDeg), rz = -std::sin(p.yaw * kDeg);
    // Side lines centred at 1.95 and 0.15 wide have their outer edges at 2.025, which is why the
    // head line is 4.05 wide. Their length of 13.4 brings them to 6.7 m either way, where the head
    // line lies.
    for (const double side : {-1.95, 1.95})
        add_child(parent, line(name + (side < 0 ? "_L" : "_R"), p.x + rx * side, p.z + rz * side, p.yaw, 0.15, 13.4,
                               rgb(0.95, 0.95, 0.95)));
    // `head` is 1 or -1 and picks the end that is closed: 1 is the end the pose faces, -1 the end
    // behind it, for a bay entered in reverse. The opposite end is left open for the bus to enter.
    add_child(parent, line(name + "_Head", p.x + fwd_x(p.yaw) * head * 6.7, p.z + fwd_z(p.yaw) * head * 6.7, p.yaw,
                           4.05, 0.15, rgb(0.95, 0.95, 0.95)));
}

// The collider is 1 m thick and centred at -0.5, so its top is at y = 0, the height everything
// else is measured from. It reaches 20 m past the fence, which carries the street outside it; the
// grass goes 60 m past for the view.
J ground() {
    J g = obj("Ground");
    add_comp(g, box_collider(2 * kYardX + 40, 1, 2 * kYardZ + 40, -0.5));
    add_child(g, mesh("Grass", "plane", rgb(0.36, 0.55, 0.28), 0, -0.01, 0, 2 * kYardX + 120, 1, 2 * kYardZ + 120,
                      "grass", 0, false));
    J asphalt =
        mesh("Asphalt", "plane", rgb(0.62, 0.62, 0.65), 0, 0.005, 0, 2 * kYardX, 1, 2 * kYardZ, "road", 0, false);
    // Component 0 is the one mesh() made for drawing. Without the tiling a single copy of the road
    // picture would be stretched over the whole yard.
    asphalt["components"][0]["fields"]["texture_tiling"] = 12;
    add_child(g, asphalt);
    return g;
}

// The fence: panels on the yard's edge, one solid wall per side behind them.
J fence() {
    J f = obj("Fence");
    // Each side is built along its own x axis and then turned; yaw 90 lays the east and west sides
    // along z. `len` is the full length, not half.
    struct Side {
        const char* n;
        double x, z, yaw, len;
    } sides[] = {{"North", 0, kYardZ, 0, 2 * kYardX},
                 {"South", 0, -kYardZ, 0, 2 * kYardX},
                 {"East", kYardX, 0, 90, 2 * kYardZ},
                 {"West", -kYardX, 0, 90, 2 * kYardZ}};
    for (const Side& s : sides) {
        J side = obj(s.n);
        pos(side, s.x, 0, s.z);
        turn(side, s.yaw);
        // The wall is 2.2 m high, and centring it at 1.1 stands it on the ground. One box per side
        // leaves no seams between panels for a bus to catch on.
        add_comp(side, box_collider(s.len, 2.2, 0.4, 1.1));
        // The division drops any remainder: 148 m gives 37 panels and 144 m gives 36, with nothing
        // left over. A length that is not a multiple of 4 would leave a stretch of wall without a
        // panel.
        const int n = static_cast<int>(s.len / 4);
        // A panel's position is its middle, hence the extra 2. On a 148 m side they run from -72
        // to 72, reaching the corners at -74 and 74.
        for (int k = 0; k < n; ++k)
            add_child(side, model("Panel" + std::to_string(k), "fence_segment", -s.len / 2 + 2 + 4 * k, 0, 0));
        add_child(f, side);
    }
    return f;
}

// Lamps on the kerb of the course area, facing in; on the south side, where
// the follow camera stands behind the starting buses, they keep to the fence.
J lamps() {
    J l = obj("Lamps");
    // One counter runs through both loops, so the north and south lamps take 0 to 4 and the east
    // and west lamps carry on from 5.
    int k = 0;
    for (double x = -48; x <= 48; x += 24) {
        add_child(l, model("LampN" + std::to_string(k), "lamp_post", x, 0.17, kCourseZ + 2.5, 180));
        // Shifted by 12 m, half the spacing, so the south lamps stand opposite the gaps of the
        // north row, from x = -36 to x = 60.
        add_child(l, model("LampS" + std::to_string(k), "lamp_post", x + 12, 0, -kYardZ + 2, 0));
        ++k;
    }
    for (double z = -36; z <= 36; z += 24) {
        add_child(l, model("LampE" + std::to_string(k), "lamp_post", kCourseX + 2.5, 0.17, z, 270));
        add_child(l, model("LampW" + std::to_string(k), "lamp_post", -kCourseX - 2.5, 0.17, z, 90));
        ++k;
    }
    return l;
}

// The kerbed strip round the course area, between it and the edge bays; the
// courses keep clear of it, as the generator checks. The south side, where
// the follow camera stands behind the starting buses, is an open lane to
// the car bays.
J kerbs() {
    J k = obj("Kerbs");
    // Centre and full sizes along x and z. The north strip is 4 m longer than the course area is
    // wide, so it reaches x = 58 on both sides and closes the corners with the east and west
    // strips.
    struct Strip {
        const char* n;
        double x, z, sx, sz;
    } strips[] = {{"North", 0, kCourseZ + 1.5, 2 * kCourseX + 4, 1},
                  {"East", kCourseX + 1.5, 0, 1, 2 * kCourseZ + 4},
                  {"West", -kCourseX - 1.5, 0, 1, 2 * kCourseZ + 4}};
    for (const Strip& s : strips) {
        // A height of 0.17 centred at 0.085 puts the kerb's foot at y = 0. The lamps, signs and
        // benches of the border use 0.17 as their own height for the same reason.
        J o = mesh(std::string("Kerb") + s.n, "box", rgb(0.86, 0.86, 0.84), s.x, 0.085, s.z, s.sx, 0.17, s.sz,
                   "concrete", 0, false);
        add_child(k, o);
    }
    return k;
}

// The bays round the yard's edge, full of the buses and cars of the depot.
J edge_bays(Mode mode) {
    J e = obj("EdgeBays");
    static const char* const buses[3] = {"bus_city", "bus_coach", "bus_double"};
    static const char* const cars[3] = {"car_sedan", "van", "car_hatch"};
    static const double paint[5][3] = {
        {0.75, 0.1, 0.12}, {0.15, 0.3, 0.65}, {0.9, 0.9, 0.92}, {0.2, 0.55, 0.35}, {0.95, 0.6, 0.15}};
    int n = 0;
    // 25 bays at 5 m spacing, each 4.05 m wide outside its lines. Centred at z = 63 they run from
    // 56.3 to 69.7, between the kerb and the fence at 72.
    for (double x = -60; x <= 60; x += 5) {
        const Pose p{x, 63, 0};
        add_bay_lines(e, "NorthBay" + std::to_string(n), p, 1);
        // Each fourth bay stays empty (n = 3, 7, 11 and so on). Its lines are painted above
        // regardless, and n still counts it, so bus numbers match bay numbers and have gaps.
        if (n % 4 != 3) {
            J b = model("DepotBus" + std::to_string(n), buses[n % 3], x, 0, 63);
            add_comp(b, box_collider(2.5, 3.2, 12, 1.6));
            // In the parking ground, touching a depot vehicle counts like touching a course
            // obstacle. In the timed ground these are plain solid bodies without the hurdle
            // script, so they stop the bus but do not blow it up.
            if (mode == Mode::parking) b["tag"] = "FailPoint";
            add_child(e, b);
        }
        ++n;
    }
    int c = 0;
    for (double x = -62; x <= 62; x += 4) {
        // Each pass paints just the line at x - 2, which also closes the bay before it, so
        // neighbours share one line instead of getting two on top of each other.
        add_child(e, line("SouthBay" + std::to_string(c), x - 2, -64, 0, 0.15, 6, rgb(0.95, 0.95, 0.95)));
        // One bay in three is left empty. The colour goes by c % 5 and the model by c % 3, so the
        // same car in the same colour comes back only after 15 bays.
        if (c % 3 != 1) {
            J car = model("DepotCar" + std::to_string(c), cars[c % 3], x, 0, -64, 180);
            const auto& k = paint[c % 5];
            // Sets the paint on component 0, the one model() made, so this has to address that
            // component and not the collider added after it.
            car["components"][0]["fields"]["color"] = rgb(k[0], k[1], k[2]);
            add_comp(car, box_collider(1.9, 1.6, 4.6, 0.8));
            if (mode == Mode::parking) car["tag"] = "FailPoint";
            add_child(e, car);
        }
        ++c;
    }
    // c carries on from the car bays. A sign and a bench share a number, and the increment sits in
    // the second call so both names see the same value.
    for (double z = -44; z <= 44; z += 11) {
        add_child(e, model("SignE" + std::to_string(c), "parking_sign", kCourseX + 2.5, 0.17, z + 5.5, 270));
        add_child(e, model("BenchW" + std::to_string(c++), "bench", -kCourseX - 2.5, 0.17, z, 90));
    }
    return e;
}

// The mode reaches only the edge bays, for their tag; the rest of the yard is identical in both
// grounds.
J yard(Mode mode) {
    J y = obj("Yard");
    add_child(y, ground());
    add_child(y, fence());
    add_child(y, kerbs());
    add_child(y, lamps());
    add_child(y, edge_bays(mode));
    return y;
}

// The clearance check's walls: the kerbs round the course area and a strip
// beyond them, where the lamps and signs stand.
std::vector<Footprint> course_edges() {
    // Each entry is a centre, a width along x and a length along z. The north strip covers z from
    // 51 to 54 and the east one x from 57 to 60. The south gets a strip although it has no kerb,
    // which keeps the courses out of the lane in front of the car bays.
    return {{{0, kCourseZ + 2.5, 0}, 2 * kCourseX + 10, 3},
            {{0, -kCourseZ - 2.5, 0}, 2 * kCourseX + 10, 3},
            {{kCourseX + 2.5, 0, 0}, 3, 2 * kCourseZ},
            {{-kCourseX - 2.5, 0, 0}, 3, 2 * kCourseZ}};
}

// ---- The courses ----------------------------------------------------------------

const char* model_of(Kind k, int n) {
    // n is the piece's number in its level and varies the look of vehicles: bus 3 is a coach, bus
    // 4 a city bus, car 3 a van, car 4 a sedan. Inserting a piece shifts the numbers after it and
    // so changes those models.
    switch (k) {
        case Kind::cone: return "traffic_cone";
        case Kind::barrier:
        case Kind::moving_barrier: return "barrier";
        case Kind::bus: return n % 2 == 0 ? "bus_city" : "bus_coach";
        case Kind::car: return n % 3 == 0 ? "van" : (n % 3 == 1 ? "car_sedan" : "car_hatch");
        case Kind::bollard: return "bollard";
    }
    // Reached only by a kind that has no case above; a new kind needs an entry here and in the two
    // functions that follow.
    return "box";
}

// Scene names, so a scenario or a designer can point at one piece.
const char* object_name(Kind k) {
    // The two sorts of barrier share a name. obstacle() adds the piece's number, which counts over
    // all kinds in the level, so names stay unique: Cone01, Barrier02, Cone03.
    switch (k) {
        case Kind::cone: return "Cone";
        case Kind::barrier:
        case Kind::moving_barrier: return "Barrier";
        case Kind::bus: return "ParkedBus";
        case Kind::car: return "ParkedCar";
        case Kind::bollard: return "Bollard";
    }
    return "Piece";
}

// Heights in metres for the colliders only; width and length come from footprint_of(). The bus and
// car values equal those of the depot vehicles in edge_bays().
double height_of(Kind k) {
    switch (k) {
        case Kind::cone: return 0.8;
        case Kind::barrier:
        case Kind::moving_barrier: return 1.1;
        case Kind::bus: return 3.2;
        case Kind::car: return 1.6;
        case Kind::bollard: return 1.1;
    }
    return 1;
}

// An obstacle: solid and tagged to fail the level in the parking ground; a
// volume a little larger than it in the timed ground, which blows the bus up.
J obstacle(Mode mode, const Course& c, const Piece& p, int n) {
    // The pose in the yard, worked out from the course and the piece. The model, the collider's
    // footprint and the mover's path all start from it, so they cannot drift apart.
    const Pose at = place(c, p);
    J o = model(object_name(p.kind) + two(n), model_of(p.kind, n), at.x, 0, at.z, at.yaw);
    if (p.kind == Kind::car) {
        static const double paint[4][3] = {{0.75, 0.1, 0.12}, {0.15, 0.3, 0.65}, {0.9, 0.9, 0.92}, {0.2, 0.55, 0.35}};
        o["components"][0]["fields"]["color"] = rgb(paint[n % 4][0], paint[n % 4][1], paint[n % 4][2]);
    }
    const Footprint f = footprint_of(p.kind, at);
    const double h = height_of(p.kind);
    // Centring the box at half its height stands it on the ground: a cone 0.8 high is centred at
    // 0.4.
    if (mode == Mode::parking) {
        o["tag"] = "FailPoint";
        add_comp(o, box_collider(f.width, h, f.length, h / 2));
    } else {
        // Larger by 0.15 m on each side and taller by 0.5 m. A bus gets a volume 3.7 m high
        // centred at 1.85. The last argument makes it a volume the bus can enter, not a solid
        // body.
        add_comp(o, box_collider(f.width + 0.3, h + 0.5, f.length + 0.3, (h + 0.5) / 2, true));
        add_comp(o, comp("BusParkingHurdleScript"));
    }
    if (p.kind == Kind::moving_barrier) {
        // Kinematic, so the physics sees it where the path puts it.
        add_comp(o, comp("RigidBody", {{"kinematic", true}, {"use_gravity", false}}));
        // The direction to the barrier's left: at yaw 0 it is -x, at yaw 90 it is +z. The barrier
        // slides sideways between its placed position and a point `travel` metres that way; a
        // negative travel would take it to the right. With face_path off it keeps its own yaw
        // while moving.
        const double dx = fwd_x(at.yaw - 90), dz = fwd_z(at.yaw - 90);
        add_comp(o,
                 comp("PathMover",
                      {{"points", J::array({vec(at.x, 0, at.z), vec(at.x + dx * p.travel, 0, at.z + dz * p.travel)})},
                       {"speed", 1.6},
                       {"loop", "ping_pong"},
                       {"ease", "ease_in_out"},
                       {"face_path", false}}));
    }
    return o;
}

// Where the bus ends, marked on the ground so the driver sees where to go:
// a green bay with a beacon above it.
void add_target_marks(J& lv, Pose end, double head) {
    // Lies just under the white lines and fits between them: their inner edges are 1.875 m from
    // the middle, and the mark reaches 1.85 m.
    J mark = mesh("BayMark", "plane", rgb(0.25, 0.95, 0.4), end.x, kLineY - 0.004, end.z, 3.7, 1, 13.2, "parking_bay",
                  0.6, false);
    turn(mark, end.yaw);
    add_child(lv, mark);
    add_bay_lines(lv, "Bay", end, head);
    J beacon = obj("Beacon");
    pos(beacon, end.x, 0, end.z);
    J arrow = mesh("Arrow", "cone", rgb(0.25, 0.95, 0.4), 0, 5.5, 0, 1.8, 1.8, 1.8, "", 0.9, false);
    // Turns the cone over so that its tip points down at the bay.
    arrow["rotation"] = vec(180, 0, 0);
    add_child(beacon, arrow);
    add_child(lv, beacon);
}

// The autopilot's waypoints after the start, each with the gear of its leg.
// In the parking ground the last one lies a little past the bay's end, so
// the bus comes to rest against the buffer.
J route(const Course& c, Mode mode) {
    J points = J::array(), reverse = J::array();
    // Sample 0 is the start, where the bus already stands, so the loop begins at 1. With fewer
    // than two samples both lists stay empty.
    const std::vector<Sample> s = sample(c, 4.0);
    for (std::size_t k = 1; k < s.size(); ++k) {
        Pose p = s[k].pose;
        if (k + 1 == s.size() && mode == Mode::parking) {
            const double dir = s[k].reverse ? -1.0 : 1.0;
            // The extra 2 m go in the direction of travel, not the way the bus faces: a bus at yaw
            // 0 that reverses in to z = 10 gets z = 8 as its last point. The timed ground keeps
            // the exact end, since there a volume ends the run and nothing has to be pushed
            // against.
            p.x += fwd_x(p.yaw) * dir * 2.0;
            p.z += fwd_z(p.yaw) * dir * 2.0;
        }
        points.push_back(vec(p.x, 0, p.z));
        // The two lists are read side by side: entry i of `reverse` is the gear for the leg that
        // ends at point i, so they must grow together.
        reverse.push_back(s[k].reverse);
    }
    return comp("ParkingRoute", {{"points", points}, {"reverse", reverse}});
}

// The burst of 420 and 90 a second for 2.5 seconds make 645 pieces at most, under the cap of 900.
// The seed differs by level, so each level has its own pattern. Unscaled time lets it play on
// while game time is stopped.
J confetti(int n) {
    return comp("ParticleEmitter", {{"burst", 420},
                                    {"rate", 90},
                                    {"duration", 2.5},
                                    {"lifetime", 2.6},
                                    {"speed", 8},
                                    {"spread", 30},
                                    {"gravity", 5},
                                    {"size_start", 0.28},
                                    {"size_end", 0.2},
                                    {"color_start", rgb(1, 0.82, 0.2)},
                                    {"color_end", rgb(0.25, 0.6, 1)},
                                    {"alpha_start", 1},
                                    {"alpha_end", 0.6},
                                    {"max_particles", 900},
                                    {"seed", 100 + n},
                                    {"unscaled_time", true}});
}

// What ends the level: the buffer at the bay's head and the level's confetti
// (parking), or the finish volume (timed).
void add_goal(J& lv, Mode mode, Pose end, double head, int n) {
    // `head` flips the offset for a bay entered in reverse: with the end at z = 20 and yaw 0, the
    // buffer is at 26.45 when driving in and at 13.55 when backing in.
    const double bx = end.x + fwd_x(end.yaw) * head * kBuffer, bz = end.z + fwd_z(end.yaw) * head * kBuffer;
    if (mode == Mode::parking) {
        // A buffer across the bay's head: the bus's body meets it once it is in.
        J target = model("TargetPoint", "parking_buffer", bx, 0, bz, end.yaw);
        target["tag"] = "TargetPoint";
        // A body 12 m long centred in the bay ends at 6.0 m, 0.17 m short of the buffer's face. It
        // has to roll on that little bit to touch, which is why route() aims past the bay's centre
        // in this ground.
        add_comp(target, box_collider(2.7, 1.3, 0.56, 0.65));
        add_child(lv, target);
        // Must keep this name and stay directly under the level, because game_manager() makes its
        // list of effects by adding "/CompleteFx" to each level's path. It is inactive so that the
        // burst does not go off when the level is switched on.
        J fx = obj("CompleteFx");
        fx["active"] = false;
        pos(fx, end.x, 0.5, end.z);
        add_comp(fx, confetti(n));
        add_child(lv, fx);
    } else {
        // The finish volume fills the bay's far end: the bus is stopped as its end reaches it.
        J finish = obj("FinishPoint");
        // 2 m long and centred at 5.4, the volume covers 4.4 to 6.4 m from the bay's centre, so it
        // ends before the head line at 6.7.
        pos(finish, end.x + fwd_x(end.yaw) * head * 5.4, 0, end.z + fwd_z(end.yaw) * head * 5.4);
        turn(finish, end.yaw);
        add_comp(finish, box_collider(3.4, 4, 2.0, 2, true));
        // These paths name objects built in hud() and timed_complete_panel(). They are plain text
        // that the compiler cannot check, so a renamed widget has to be renamed here too.
        add_comp(finish,
                 comp("FinishPointParking", {{"parkingProgress", "Canvas/Hud/FinishProgress"},
                                             {"counterDisplayManager", "Canvas/Hud/Timer/TimeText"},
                                             {"NextLevelBtnForGameComplete", "Canvas/LevelCompletePanel/NextBtn"}}));
        add_child(finish,
                  mesh("Checker", "plane", rgb(0.95, 0.95, 0.95), 0, 0.03, 0, 3.6, 1, 1.4, "checker", 0.4, false));
        add_child(lv, finish);
    }
}

// The built level together with the path of its start, so that write_ground() does not have to
// know which of the two names the start was given.
struct LevelOut {
    J object;
    std::string spawn;  // path of the spawn (parking) or start point (timed)
};

// Builds one level as a self-contained object: its time, the autopilot's route, the start, the
// marked bay with its goal, and the obstacles. The numbers begin at 1.
LevelOut level(Mode mode, int n, const ParkLevel& l) {
    const Course& c = l.course;
    const std::string name = "Level" + two(n);
    const std::string path = "Levels/" + name;
    J lv = obj(name);
    // All levels of a ground lie over one another in the same middle area, so each is written
    // switched off and the controller shows the one being played.
    lv["active"] = false;
    add_comp(lv, comp("LevelTargetTime", {{"seconds", l.target_seconds}}));
    add_comp(lv, route(c, mode));
    J start = obj(mode == Mode::parking ? "SpawnPoint" : "StartPoint");
    // Found by this tag in the timed ground, whose controller gets no list of starts; the parking
    // controller gets paths instead.
    if (mode == Mode::timed) start["tag"] = "startPoint";
    // The start lies 0.3 m above the ground's top at y = 0.
    pos(start, c.start.x, 0.3, c.start.z);
    turn(start, c.start.yaw);
    add_child(lv, start);

    const Pose end = end_pose(c);
    // Backing in puts the closed end of the bay behind the bus. The marks and the goal get the
    // same sign, so the head line and the buffer or volume land at the same end.
    const double head = ends_in_reverse(c) ? -1.0 : 1.0;
    add_target_marks(lv, end, head);
    add_goal(lv, mode, end, head, n);
    int k = 0;
    // Incremented before use, so the first piece is 01. The pieces' order in the table therefore
    // sets both their names and the variants model_of() picks.
    for (const Piece& p : c.pieces) add_child(lv, obstacle(mode, c, p, ++k));
    return {std::move(lv), path + "/" + (mode == Mode::parking ? "SpawnPoint" : "StartPoint")};
}

// Every course keeps its clearance to its obstacles and inside the course area.
bool check(const char* ground, int n, const Course& c) {
    // An empty text means no clash; otherwise it describes the first one found. The border strips
    // are passed in along with the course because they are not among its pieces.
    const std::string clash = first_clash(c, course_edges(), kMargin);
    if (clash.empty()) return true;
    std::cerr << "towngen: " << ground << " level " << n << " (" << c.what << "): " << clash << "\n";
    return false;
}

// ---- The buses and the effects ------------------------------------------------------

J smoke(int seed) {
    // Negative gravity makes the smoke rise. At 24 a second and 3.2 seconds of life about 77 puffs
    // exist at once, plus the 30 of the burst, well under the cap of 240.
    return comp("ParticleEmitter", {{"burst", 30},
                                    {"rate", 24},
                                    {"duration", 0},
                                    {"lifetime", 3.2},
                                    {"speed", 1.6},
                                    {"spread", 25},
                                    {"gravity", -0.9},
                                    {"size_start", 0.9},
                                    {"size_end", 3.2},
                                    {"color_start", rgb(0.42, 0.42, 0.44)},
                                    {"color_end", rgb(0.2, 0.2, 0.22)},
                                    {"alpha_start", 0.75},
                                    {"alpha_end", 0},
                                    {"max_particles", 240},
                                    {"seed", seed}});
}

// The fireball, its smoke and the bang, shown when the bus hits a hurdle.
J explosion() {
    J e = obj("Explosion");
    // Inactive until the bus hits something; BusExploded holds the path to this object and to its
    // sound.
    e["active"] = false;
    // Over the roof, so the whole ball shows above the body.
    pos(e, 0, 3.4, 0);
    // A rate of 0 with a burst of 900 makes a single blast, and max_particles has room for exactly
    // that burst; raising one calls for raising the other.
    add_comp(e, comp("ParticleEmitter", {{"burst", 900},
                                         {"rate", 0},
                                         {"lifetime", 1.4},
                                         {"speed", 10},
                                         {"spread", 180},
                                         {"gravity", 3},
                                         {"size_start", 1.4},
                                         {"size_end", 2.8},
                                         {"color_start", rgb(1, 0.85, 0.3)},
                                         {"color_end", rgb(0.55, 0.12, 0.04)},
                                         {"alpha_start", 1},
                                         {"alpha_end", 0},
                                         {"max_particles", 900},
                                         {"unscaled_time", true},
                                         {"seed", 7}}));
    add_comp(e, comp("AudioSource", {{"clip", "explosion"}, {"play_on_start", true}, {"volume", 1}}));
    J s = obj("Smoke");
    // Relative to the explosion, which is itself 3.4 above the bus's origin, so the smoke starts
    // at 4.2.
    pos(s, 0, 0.8, 0);
    add_comp(s, smoke(8));
    // smoke() leaves this out because fail_fx() shares it. Here the smoke has to run on the same
    // clock as the fireball. The emitter is component 0 because nothing was added to this object
    // before it.
    s["components"][0]["fields"]["unscaled_time"] = true;
    add_child(e, s);
    return e;
}

// n also fixes the path, which has to match the place write_ground() gives the bus and the entries
// of bus_list(). The shells differ only in the script that handles hits: a report to the
// controller in the parking ground, an explosion of its own in the timed one.
J park_bus(Mode mode, int n) {
    const std::string path = "Buses/Bus" + std::to_string(n);
    if (mode == Mode::parking)
        return bus_shell(n, path, {comp("CollisionDetector", {{"gameManager", "GameManager#GameManager"}})});
    J b = bus_shell(n, path,
                    {comp("BusExploded", {{"BusExplosion", path + "/Explosion"},
                                          {"explosionSound", path + "/Explosion#AudioSource"}})});
    add_child(b, explosion());
    return b;
}

// The position here is just where the camera stands at load, south of the course area and looking
// slightly down; CameraRotator holds the follow distance and height. The CAM button in hud()
// addresses the CameraViews component on this object.
J main_camera() {
    J main = obj("MainCamera");
    pos(main, 0, 10, -56);
    main["rotation"] = vec(15, 0, 0);
    add_comp(main, comp("Camera", {{"field_of_view", 60}, {"depth", 0}, {"far_clip", 600}}));
    add_comp(main, comp("CameraRotator", {{"distance", 16},
                                          {"height", 6.5},
                                          {"heightDamping", 2},
                                          {"rotationDamping", 3},
                                          {"yOffset", 2},
                                          {"mySteer", "Canvas/Controls/WheelGroup/Wheel"}}));
    add_camera_views(main);
    return main;
}

// ---- The screen --------------------------------------------------------------------

J hud_button(const std::string& name, const std::string& label, const std::string& method, double x, double w,
             const std::string& target) {
    J b = button(name, label, method, 0, 0, w, 70, target);
    // button() places things from the panel's centre, so its layout, component 0, is swapped for
    // one tied to the screen's top right corner. x is then negative to go left: PauseBtn at -55
    // covers -90 to -20 and CameraBtn at -150 covers -195 to -105, leaving 15 between them.
    b["components"][0] = layout(1, 1, x, -55, w, 70);
    return b;
}

// The parking circle fills over the three seconds after the bus touches the
// buffer; the parking picture comes up inside it when it is full.
void add_parking_circle(J& hud) {
    // The four pieces share one centre and are added from back to front: plate, grey ring, green
    // ring, picture. The green ring has the same size as the grey one, so it covers the grey as
    // its fill grows from 0.
    J plate = ui("ParkingCirclePlate", 1, 1, -100, -kHudRow - 90, 150, 150);
    add_comp(plate, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.7}, {"picture", "circle"}}));
    add_child(hud, plate);
    J track = ui("ParkingCircleTrack", 1, 1, -100, -kHudRow - 90, 130, 130);
    add_comp(track, comp("UIImage", {{"color", rgb(0.3, 0.32, 0.38)}, {"picture", "ring"}}));
    add_child(hud, track);
    J circle = ui("ParkingCircle", 1, 1, -100, -kHudRow - 90, 130, 130);
    add_comp(circle, comp("UIImage", {{"color", rgb(0.3, 0.9, 0.45)}, {"picture", "ring"}, {"fill_amount", 0}}));
    add_child(hud, circle);
    J image = ui("ParkingImage", 1, 1, -100, -kHudRow - 90, 96, 96);
    image["active"] = false;
    add_comp(image, comp("UIImage", {{"color", rgb(0.12, 0.32, 0.78)}, {"picture", "rounded_rect"}}));
    add_comp(image, comp("UIText", {{"text", "P"}, {"font_size", 64}}));
    add_child(hud, image);
}

// Only the pieces a controller reads or drives differ between the grounds; the camera button and
// the speedometer are common. Several components reach these widgets by path, so their names and
// nesting are part of the contract.
J hud(Mode mode) {
    const std::string target = names(mode).controller;
    J h = obj("Hud");
    if (mode == Mode::parking) {
        J goal = text("Goal", "PARK IN THE GREEN BAY", 26, 0.5, 1, 0, -kHudRow, 440, 48);
        add_comp(goal, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.6}, {"picture", "rounded_rect"}}));
        add_child(h, goal);
        add_parking_circle(h);
        // The two controllers name their pause handler differently, so the method has to be
        // changed along with the target.
        add_child(h, hud_button("PauseBtn", "II", "OnPause", -55, 70, target));
    } else {
        J timer = ui("Timer", 0.5, 1, 0, -kHudRow, 200, 56);
        add_comp(timer,
                 comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.8}, {"picture", "rounded_rect"}}));
        J count = text("TimeText", "10:00", 32, 0.5, 0.5, 0, 0, 200, 56);
        // The component sits on the very text it writes to and still needs its full path.
        add_comp(count, comp("CounterDisplayManagerParking", {{"CrntTimeText", "Canvas/Hud/Timer/TimeText"}}));
        add_child(timer, count);
        add_child(h, timer);
        add_child(h, parking_display("FinishProgress", "PARKING AT THE FINISH", 3, false));
        add_child(h, hud_button("PauseBtn", "II", "OnClickPauseBtn", -55, 70, target));
    }
    add_child(h, hud_button("CameraBtn", "CAM", "Next", -150, 90, "MainCamera#CameraViews"));
    add_speedometer(h);
    return h;
}

// The level line starts empty; LevelResultPanel fills it through the level_text path that each
// result panel gives it.
J small_label(const std::string& name, const std::string& s, double y) {
    J t = text(name, s, 28, 0.5, 0.5, 0, y, 440, 40);
    return colour(t, rgb(1, 0.9, 0.6));
}

// ---- Parking panels: the level in a badge, coins earned and the balance ----

J parking_fail_panel() {
    // Must equal the panel's own name under the canvas, since the component below finds its texts
    // by this path.
    const std::string path = "Canvas/FailPanel";
    J p = panel("FailPanel", 560, 500);
    add_comp(p, comp("LevelResultPanel", {{"level_text", path + "/LevelText"}, {"reason_text", path + "/ReasonText"}}));
    add_child(p, text("Title", "LEVEL FAILED", 40, 0.5, 0.5, 0, 200, 480, 60));
    J badge = level_badge(-225, 197);
    // Renamed because game_manager() looks for the level number under "LevelNo" in both result
    // panels.
    badge["name"] = "LevelNo";
    add_child(p, badge);
    add_child(p, small_label("LevelText", "", 152));
    J reason = text("ReasonText", "", 30, 0.5, 0.5, 0, 100, 480, 44);
    add_child(p, colour(reason, rgb(1, 0.55, 0.45)));
    // Supplies the coin rows. game_manager() expects EarnedText and BalanceText directly under
    // this panel.
    figure_rows(p, 40);
    add_child(p, button("RestartBtn", "RESTART", "OnRestart", 0, -90, 220, 60, "GameManager#GameManager"));
    add_child(p, button("HomeBtn", "HOME", "OnMainMenu", 0, -170, 220, 60, "GameManager#GameManager"));
    return p;
}

// Has no reason text, so LevelResultPanel gets only the level line; the coin rows can sit higher
// than on the fail panel.
J parking_complete_panel() {
    const std::string path = "Canvas/CompletePanel";
    const std::string gm = "GameManager#GameManager";
    J p = panel("CompletePanel", 560, 520);
    add_comp(p, comp("LevelResultPanel", {{"level_text", path + "/LevelText"}}));
    add_child(p, text("Title", "PARKED!", 40, 0.5, 0.5, 0, 210, 480, 60));
    J badge = level_badge(-225, 207);
    badge["name"] = "LevelNo";
    add_child(p, badge);
    add_child(p, small_label("LevelText", "", 160));
    figure_rows(p, 100);
    add_child(p, button("NextBtn", "NEXT LEVEL", "OnClickNextLevelBtn", 0, -20, 260, 60, gm));
    add_child(p, button("ReplayBtn", "REPLAY", "OnNextLevel", 0, -100, 220, 60, gm));
    add_child(p, button("HomeBtn", "HOME", "OnMainMenu", 0, -180, 220, 60, gm));
    return p;
}

// BackKey presses ResumeBtn by its path, as it does in the timed ground, whose pause panel has the
// same name. Only one of the two panels is ever put in a scene.
J parking_pause_panel() {
    const std::string gm = "GameManager#GameManager";
    J p = panel("PausePanel", 460, 400);
    add_child(p, text("Title", "PAUSED", 40, 0.5, 0.5, 0, 140, 400, 60));
    add_child(p, button("ResumeBtn", "RESUME", "OnResume", 0, 50, 220, 60, gm));
    add_child(p, button("RestartBtn", "RESTART", "OnRestart", 0, -30, 220, 60, gm));
    add_child(p, button("HomeBtn", "HOME", "OnMainMenu", 0, -110, 220, 60, gm));
    return p;
}

// ---- Timed panels: the run's time, the coins and the balance ------------------

J time_plate(double y) {
    // Shares its name with the running clock in the HUD; the parent tells them apart. The
    // controller reaches these as TimeText under the fail and complete panels.
    J t = text("TimeText", "00:00", 28, 0.5, 0.5, 0, y, 140, 44);
    add_comp(t, comp("UIImage", {{"color", rgb(0.96, 0.56, 0.12)}, {"picture", "rounded_rect"}}));
    return t;
}

// Both coin texts of the timed panels show the balance: the first row reads "Coins".
void coins_rows(J& p, double y) {
    // The rows have to exist before the search below can find the label to reword. If no child is
    // called EarnedLabel, nothing changes.
    figure_rows(p, y);
    for (J& child : p["children"])
        if (child["name"] == "EarnedLabel") child["components"][1]["fields"]["text"] = "Coins";
}

// Rows are placed by hand from the centre, with y growing upward: title 210, level 165, time 118,
// reason 68, coins from 14, then the buttons. Adding a row means shifting those below it.
J timed_fail_panel() {
    const std::string path = "Canvas/LevelFailPanel";
    const std::string gp = "GameManager#GamePlayParking";
    J p = panel("LevelFailPanel", 560, 520);
    add_comp(p, comp("LevelResultPanel", {{"level_text", path + "/LevelText"}, {"reason_text", path + "/ReasonText"}}));
    add_child(p, text("Title", "LEVEL FAILED", 40, 0.5, 0.5, 0, 210, 480, 60));
    add_child(p, small_label("LevelText", "", 165));
    add_child(p, time_plate(118));
    J reason = text("ReasonText", "", 30, 0.5, 0.5, 0, 68, 480, 44);
    add_child(p, colour(reason, rgb(1, 0.55, 0.45)));
    coins_rows(p, 14);
    add_child(p, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, -110, 220, 60, gp));
    add_child(p, button("HomeBtn", "HOME", "OnClickHomeBtn", 0, -190, 220, 60, gp));
    return p;
}

J timed_complete_panel() {
    const std::string path = "Canvas/LevelCompletePanel";
    const std::string gp = "GameManager#GamePlayParking";
    J p = panel("LevelCompletePanel", 560, 560);
    add_comp(p, comp("LevelResultPanel", {{"level_text", path + "/LevelText"}}));
    add_child(p, text("Title", "LEVEL COMPLETE", 40, 0.5, 0.5, 0, 230, 480, 60));
    add_child(p, small_label("LevelText", "", 185));
    add_child(p, time_plate(138));
    coins_rows(p, 84);
    // FinishPointParking on each level's finish also holds the path of this button, so it is tied
    // to add_goal() as well as to the controller.
    add_child(p, button("NextBtn", "NEXT LEVEL", "OnClickNextLevelBtn", 0, -40, 260, 60, gp));
    add_child(p, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, -120, 220, 60, gp));
    add_child(p, button("HomeBtn", "HOME", "OnClickNextLevelHomeBtn", 0, -200, 220, 60, gp));
    return p;
}

// The one panel that leads to the settings. BalanceText is what the controller calls totalCash.
J timed_pause_panel() {
    const std::string gp = "GameManager#GamePlayParking";
    J p = panel("PausePanel", 460, 500);
    add_child(p, text("Title", "PAUSED", 40, 0.5, 0.5, 0, 195, 400, 60));
    add_child(p, text("BalanceLabel", "Balance", 24, 0.5, 0.5, -90, 140, 200, 40));
    add_child(p, text("BalanceText", "0", 28, 0.5, 0.5, 90, 140, 200, 40));
    add_child(p, button("ResumeBtn", "RESUME", "OnClickResumeBtn", 0, 70, 220, 60, gp));
    add_child(p, button("RestartBtn", "RESTART", "OnClickRestartBtn", 0, -5, 220, 60, gp));
    add_child(p, button("SettingsBtn", "SETTINGS", "OnClickSettingsPanelBtn", 0, -80, 220, 60, gp));
    add_child(p, button("HomeBtn", "HOME", "OnClickHomeBtn", 0, -155, 220, 60, gp));
    return p;
}

// The range of 0 to 1 starts at full volume. The controller finds the slider by its path under
// SettingsPanel.
J volume_slider() {
    J s = ui("VolumeSlider", 0.5, 0.5, 0, -50, 360, 36);
    add_comp(s, comp("UISlider", {{"value", 1}, {"min_value", 0}, {"max_value", 1}}));
    return s;
}

// Exists only in the timed ground. The three steering choices are 160 wide and 170 apart, which
// leaves gaps of 10.
J timed_settings_panel() {
    const std::string gp = "GameManager#GamePlayParking";
    J p = panel("SettingsPanel", 560, 560);
    add_child(p, text("Title", "SETTINGS", 40, 0.5, 0.5, 0, 225, 480, 60));
    add_child(p, text("ControlsLabel", "Controls", 24, 0.5, 0.5, 0, 165, 300, 40));
    add_child(p, button("SteeringWheelBtn", "WHEEL", "OnClickStearingWheel", -170, 110, 160, 60, gp));
    add_child(p, button("TiltBtn", "TILT", "OnClickAccelometer", 0, 110, 160, 60, gp));
    add_child(p, button("ButtonsBtn", "BUTTONS", "OnClickDirectionButtons", 170, 110, 160, 60, gp));
    add_child(p, text("VolumeLabel", "Volume", 24, 0.5, 0.5, 0, 0, 300, 40));
    add_child(p, volume_slider());
    add_child(p, button("MusicOnBtn", "MUSIC ON", "OnClickMusicOn", -120, -120, 200, 60, gp));
    add_child(p, button("MusicOffBtn", "MUSIC OFF", "OnClickMusicOff", 120, -120, 200, 60, gp));
    add_child(p, button("CloseBtn", "CLOSE", "OnClickControlPanelExit", 0, -205, 220, 60, gp));
    return p;
}

// The children go in from back to front: HUD, driving controls, then the panels, so that an open
// panel covers the controls. The portrait layout is added last, once everything it may have to
// place is in the tree.
J canvas(Mode mode) {
    J c = obj("Canvas");
    add_comp(c, comp("UICanvas", {{"reference_width", 960}, {"reference_height", 720}}));
    add_child(c, hud(mode));
    J controls = driving_controls();
    add_child(controls, park_brake());
    add_child(c, controls);
    if (mode == Mode::parking) {
        add_child(c, parking_pause_panel());
        add_child(c, parking_fail_panel());
        add_child(c, parking_complete_panel());
    } else {
        add_child(c, timed_pause_panel());
        add_child(c, timed_fail_panel());
        add_child(c, timed_complete_panel());
        add_child(c, timed_settings_panel());
    }
    add_portrait(c);
    return c;
}

// ---- The controllers and the rest of the scene -------------------------------------------

J paths(const std::vector<std::string>& p, const std::string& suffix = "") {
    // Keeps the order of the input. With the suffix "/CompleteFx", "Levels/Level03" becomes
    // "Levels/Level03/CompleteFx".
    J out = J::array();
    for (const std::string& s : p) out.push_back(s + suffix);
    return out;
}

// Has to list the same buses, in the same order, as the loop in write_ground() creates.
J bus_list() { return J::array({"Buses/Bus0", "Buses/Bus1", "Buses/Bus2"}); }

// The lists of spawns, levels and effects go by the same index: entry 4 in each belongs to level
// 5. The keys are the controller's own field names, odd spellings included, and must match it
// exactly.
J game_manager(const std::vector<std::string>& levels, const std::vector<std::string>& spawns) {
    J g = obj("GameManager");
    const std::string win = "Canvas/CompletePanel/", lose = "Canvas/FailPanel/";
    add_comp(g, comp("GameManager", {{"spawnPoints", paths(spawns)},
                                     {"levels", paths(levels)},
                                     {"buses", bus_list()},
                                     {"completefx", paths(levels, "/CompleteFx")},
                                     {"failfx", "FailFx"},
                                     {"VDX_Buttons", "Canvas/Controls"},
                                     {"pausePanel", "Canvas/PausePanel"},
                                     {"completePanel", "Canvas/CompletePanel"},
                                     {"failPanel", "Canvas/FailPanel"},
                                     {"parkingCircle", "Canvas/Hud/ParkingCircle"},
                                     {"parkingImage", "Canvas/Hud/ParkingImage"},
                                     {"winLevelTxt", win + "LevelNo"},
                                     {"winTCtxt", win + "BalanceText"},
                                     {"winCRtxt", win + "EarnedText"},
                                     {"loseLvlTxt", lose + "LevelNo"},
                                     {"loseTCtxt", lose + "BalanceText"},
                                     {"loseCRtxt", lose + "EarnedText"},
                                     {"completeSound", "Sound/CompleteSting#AudioSource"},
                                     {"failSound", "Sound/FailSting#AudioSource"},
                                     {"music", "Sound/LevelMusic#AudioSource"}}));
    return g;
}

J game_play_parking(const std::vector<std::string>& levels) {
    J g = obj("GameManager");
    const std::string win = "Canvas/LevelCompletePanel/", lose = "Canvas/LevelFailPanel/";
    // Takes no list of starts, unlike the parking controller. `timer` and `timerImg` are both the
    // HUD's Timer plate, which carries the picture as well as the text below it.
    add_comp(g, comp("GamePlayParking", {{"buses", bus_list()},
                                         {"lvls", paths(levels)},
                                         {"levelFailPanel", "Canvas/LevelFailPanel"},
                                         {"levelPausePanel", "Canvas/PausePanel"},
                                         {"levelCompletePanel", "Canvas/LevelCompletePanel"},
                                         {"settingsPanel", "Canvas/SettingsPanel"},
                                         {"timer", "Canvas/Hud/Timer"},
                                         {"timerImg", "Canvas/Hud/Timer"},
                                         {"pauseBtn", "Canvas/Hud/PauseBtn"},
                                         {"audioGanerator", "Sound/LevelMusic#AudioSource"},
                                         {"controlSelected", "SteeringWheel"},
                                         {"Sliderr", "Canvas/SettingsPanel/VolumeSlider"},
                                         {"rewardedMoneySlot1GameFail", lose + "EarnedText"},
                                         {"rewardedMoneySlot2GameFail", lose + "BalanceText"},
                                         {"rewardedMoneySlot1GameComplete", win + "EarnedText"},
                                         {"rewardedMoneySlot2GameComplete", win + "BalanceText"},
                                         {"totalCash", "Canvas/PausePanel/BalanceText"},
                                         {"LevelCompleteTimerText", win + "TimeText"},
                                         {"LevelFailedTimerText", lose + "TimeText"},
                                         {"completeSound", "Sound/CompleteSting#AudioSource"},
                                         {"failSound", "Sound/FailSting#AudioSource"}}));
    return g;
}

// The music (each controller starts or stops it by the saved setting), the end stings the controllers play, the clicks.
J sound(Mode mode) {
    J s = obj("Sound");
    J music = obj("LevelMusic");
    J f = {{"clip", "level_music"}, {"loop", true}, {"volume", 0.6}};
    add_comp(music, comp("AudioSource", f));
    add_child(s, music);
    // std::pair deduces plain character pointers from the literals, so both pairs have the same
    // type and can share one list although the texts differ in length. The first text is the
    // object's name, which the controllers use in their paths.
    for (const auto& [n, clip] : {std::pair{"CompleteSting", "complete_sting"}, std::pair{"FailSting", "fail_sting"}}) {
        J o = obj(n);
        add_comp(o, comp("AudioSource", {{"clip", clip}, {"volume", 0.9}}));
        add_child(s, o);
    }
    add_comp(s, comp("ButtonClickSound"));
    return s;
}

// Level-specific dressing of the timed ground, shown one set at a time by
// parkingLevelManager: level 13 has none, so 14 and 15 use sets 13 and 14.
J level_props() {
    J root = obj("LevelProps");
    static const char* const kinds[4] = {"tree", "bench", "traffic_cone", "parking_sign"};
    J list = J::array();
    for (int k = 0; k < 14; ++k) {
        const std::string name = "Props" + two(k + 1);
        J set = obj(name);
        // Every set is written switched off, so none shows until the manager picks it.
        set["active"] = false;
        for (int m = 0; m < 4; ++m) {
            // Four props 22 m apart, with the row shifted by 0, 3, 6 or 9 m depending on the set:
            // for k = 5 and m = 2 this is -44 + 44 + 3 = 3. Sets that share a side are thus not
            // all lined up alike.
            const double x = -44 + 22 * m + 3 * (k % 4);
            // North on the kerb; south by the fence, behind the follow camera at the starts.
            const double z = k % 2 == 0 ? kCourseZ + 2.5 : -kYardZ + 3;
            // Starting from k makes every set contain all four kinds, each time beginning with a
            // different one. Props on the north side are turned by 180 to face the courses.
            add_child(set, model(std::string("Prop") + std::to_string(m), kinds[(k + m) % 4], x, 0.17, z,
                                 k % 2 == 0 ? 180 : 0));
        }
        // Index k holds set k + 1, so "LevelProps/Props01" is entry 0.
        list.push_back("LevelProps/" + name);
        add_child(root, set);
    }
    add_comp(root, comp("parkingLevelManager", {{"lvls", list}}));
    return root;
}

// A top-level object, because the controller's failfx path is just its name. The timed ground has
// no use for it: its buses carry their own explosion.
J fail_fx() {
    J f = obj("FailFx");
    f["active"] = false;
    add_comp(f, smoke(3));
    return f;
}

J sun() {
    J s = obj("Sun");
    s["rotation"] = vec(50, 30, 0);
    add_comp(s, comp("DirectionalLight", {{"intensity", 1.0}, {"shadow_distance", 120}}));
    // The fog is complete at 520, before the camera's far clip at 600, so distant things fade out
    // instead of being cut off.
    add_comp(s, comp("SkySettings", {{"fog", true}, {"fog_start", 200}, {"fog_end", 520}}));
    return s;
}

J back_key(Mode mode) {
    J back = obj("BackKey");
    // Listed from the innermost screen outward: settings open from the pause panel, and the pause
    // panel from the HUD's button. The parking ground has no settings panel, so its list starts
    // one step later.
    J buttons = mode == Mode::parking
                    ? J::array({"Canvas/PausePanel/ResumeBtn", "Canvas/Hud/PauseBtn"})
                    : J::array({"Canvas/SettingsPanel/CloseBtn", "Canvas/PausePanel/ResumeBtn", "Canvas/Hud/PauseBtn"});
    add_comp(back, comp("BackKey", {{"buttons", buttons}}));
    return back;
}

J autopilot() {
    J a = obj("ParkingAutopilot");
    // Switched off in the scene. The way to drive is not kept here but in the ParkingRoute of each
    // level; this holds only the speeds, lower for reversing.
    add_comp(a, comp("ParkingAutopilot", {{"driving", false}, {"cruise_kmh", 9}, {"reverse_kmh", 6}}));
    return a;
}

bool write_ground(Mode mode, const std::filesystem::path& file) {
    const bool parking = mode == Mode::parking;
    const std::vector<ParkLevel>& table = parking ? parking_levels() : timed_levels();
    J lv = obj("Levels");
    std::vector<std::string> levels, spawns;
    bool ok = true;
    for (std::size_t k = 0; k < table.size(); ++k) {
        const int n = static_cast<int>(k) + 1;
        // check() stands before `&& ok` on purpose: with the order swapped, the first failure
        // would skip the remaining checks, and only one bad level would be reported per run.
        ok = check(parking ? "parking" : "timed parking", n, table[k].course) && ok;
        LevelOut out = level(mode, n, table[k]);
        levels.push_back("Levels/Level" + two(n));
        // Added in step with `levels`, one entry each per pass, which is what lets the controller
        // pair them by index.
        spawns.push_back(out.spawn);
        add_child(lv, std::move(out.object));
        std::cout << (parking ? "parking" : "timed") << " level " << n << ": " << table[k].course.what << ", "
                  << course_length(table[k].course) << " m\n";
    }
    // Leaves before anything is written, so a failed check keeps the scene file from the last good
    // run as it was.
    if (!ok) return false;
    std::vector<J> top = {sun(), yard(mode), lv};
    J buses = obj("Buses");
    for (int b = 0; b < 3; ++b) add_child(buses, park_bus(mode, b));
    top.push_back(buses);
    // The street round the grounds, with its traffic, and the moving scenery.
    top.push_back(yard_traffic(kYardX + 13, kYardZ + 13));
    top.push_back(yard_scenery(kYardX + 26, kYardZ + 26));
    top.push_back(parking ? game_manager(levels, spawns) : game_play_parking(levels));
    top.push_back(sound(mode));
    if (parking) top.push_back(fail_fx());
    if (!parking) top.push_back(level_props());
    top.push_back(autopilot());
    top.push_back(main_camera());
    top.push_back(canvas(mode));
    top.push_back(back_key(mode));
    if (write_scene(file, top)) return true;
    std::cerr << "towngen: cannot write " << file << "\n";
    return false;
}

}  // namespace

// `dir` must not be null, as a path is made from it directly. Returns true only if both scenes
// were written.
bool write_parking_scenes(const char* dir) {
    const std::filesystem::path d = dir;
    const bool parking = write_ground(Mode::parking, d / "parking.json");
    // The call comes before `&& parking`, so the timed ground is generated, and its errors shown,
    // even when the first one failed.
    return write_ground(Mode::timed, d / "timed_parking.json") && parking;
}

}  // namespace parts
