// The free-mode course: ten stop pairs that lead round the whole town and
// back, four fuel stations in lay-bys, and what the driving screen adds for
// free mode. Writes into the pick-and-drop scene's objects.
#include "FreeCourse.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

namespace parts {

namespace {

// A stop on the lattice and the heading (degrees) the levels' buses arrive
// with, which puts its shelter and waiting passengers on the right-hand side.
struct Spot {
    int i, j;
    int yaw;
};
struct StagePair {
    Spot pick, drop;
};

// In circuit order: each drop-off leads on to the next pick-up, and the last
// back to the first.
const std::vector<StagePair> kStages = {
    {{12, 8, 0}, {16, 12, 90}},     // the high street, then east
    {{20, 6, 90}, {24, 16, 0}},     // the east edge
    {{24, 20, 0}, {22, 24, 90}},    // the north-east corner
    {{18, 20, 180}, {16, 18, 90}},  // back into town
    {{10, 18, 90}, {6, 21, 0}},     // the north-west
    {{3, 18, 270}, {0, 15, 0}},     // the west edge
    {{0, 9, 0}, {3, 6, 270}},       // down the west side
    {{6, 4, 180}, {9, 0, 270}},     // the south-west
    {{20, 0, 270}, {24, 4, 180}},   // along the south edge
    {{24, 9, 180}, {15, 12, 270}},  // the east road and back to the middle
};

// Fuel stations in lay-bys at the middle of a block of road, spread over the
// town; `side` is which kerb (+1 the +x or +z side of the road).
struct Station {
    int i, j;
    int side;
};
const std::vector<Station> kStations = {{12, 3, 1}, {21, 12, -1}, {15, 24, -1}, {6, 15, 1}};

// Barriers at the kerb on the circuit's roads, as the levels have them; in
// free mode knocking one costs nothing but time.
const std::vector<Station> kBarriers = {{12, 4, -1}, {18, 15, 1}, {4, 18, -1}};

// A full tank lasts about eleven minutes: 8 to 12 deliveries of the
// circuit's average length (docs/levels.md, "Free mode").
constexpr double kStartFuel = 100;
constexpr double kFuelPerSecond = 0.085;

constexpr const char* kCourse = "FreeMode";
constexpr int kPassengerTemplates = 2;
std::string passenger_template(int k) { return "FreePassenger" + std::to_string(k); }

struct Dir {
    double x = 0, z = 0;
};
Dir dir_of(int yaw) {
    const double r = yaw * M_PI / 180.0;
    return {r3(std::sin(r)), r3(std::cos(r))};
}

struct Place {
    double x, z;
};
Place at(const FreeTown& t, int i, int j) { return {t.origin + t.cell * i, t.origin + t.cell * j}; }

// Where the two passengers of a pick-up wait: on the pavement by the shelter.
Place wait_spot(const FreeTown& t, const Spot& s, int k) {
    const Place p = at(t, s.i, s.j);
    const Dir f = dir_of(s.yaw), right{f.z, -f.x};
    const double along = -3.0 - 1.4 * k;
    return {p.x + right.x * 8.5 + f.x * along, p.z + right.z * 8.5 + f.z * along};
}

std::string stage_path(std::size_t k) { return std::string(kCourse) + "/Stages/Stage" + std::to_string(k); }

J map_marker(J color) {
    J marker = obj("MapMarker");
    add_comp(marker, comp("MinimapMarker", {{"color", std::move(color)}}));
    return marker;
}

J stop(const FreeTown& t, const std::string& name, const std::string& tag, const Spot& s, bool active, J color) {
    J o = obj(name);
    o["tag"] = tag;
    if (!active) o["active"] = false;
    const Place p = at(t, s.i, s.j);
    pos(o, p.x, 0, p.z);
    o["rotation"] = vec(0, s.yaw, 0);
    add_comp(o, box_collider(t.road_width, 4, 10, 2, true));
    add_child(o, mesh("Marking", "plane", color, 0, 0.05, 0, t.road_width - 1, 1, 10, "parking_bay", 0.5, false));
    add_child(o, map_marker(color));
    return o;
}

J waiting_passenger(const FreeTown& t, const std::string& name, const std::string& path, Place p, int yaw, int look) {
    J ps = t.person(name, path, p.x, p.z, yaw, look);
    ps["tag"] = "Passenger";
    add_comp(ps, box_collider(0.6, 1.8, 0.6, 0.9, true));
    add_comp(ps, comp_off("PickUpPassenger", {{"movementSpeed", 3}, {"man", path}}));
    return ps;
}

// One stage: child 0 the pick-up stop, child 1 its drop-off stop (each with
// its map marker), then the spots where its passengers wait. Its spawner puts
// the next stage's passengers in place while this stage's drop-off runs.
J stage(const FreeTown& t, std::size_t k) {
    const std::string path = stage_path(k);
    const StagePair& s = kStages[k];
    J o = obj("Stage" + std::to_string(k));
    o["active"] = false;
    add_child(o, stop(t, "PickStop", "PickupPoint", s.pick, true, rgb(0.2, 0.9, 0.3)));
    add_child(o, stop(t, "DropStop", "DropPoint", s.drop, false, rgb(0.95, 0.35, 0.2)));
    const Dir f = dir_of(s.pick.yaw);
    const int facing = static_cast<int>(std::lround(std::atan2(-f.z, f.x) * 180.0 / M_PI));
    for (int w = 0; w < 2; ++w) {
        const Place p = wait_spot(t, s.pick, w);
        J spot = obj("WaitSpot" + std::to_string(w + 1));
        pos(spot, p.x, 0, p.z);
        // The first lap's passengers stand ready; later ones are spawned.
        if (k == 0) {
            const std::string name = "Passenger" + std::to_string(w + 1);
            J ps = waiting_passenger(t, name, path + "/" + spot["name"].get<std::string>() + "/" + name, {0, 0}, facing,
                                     11 + w);
            ps["position"] = vec(0, 0, 0);
            add_child(spot, ps);
        }
        add_child(o, spot);
    }
    const std::string next = stage_path((k + 1) % kStages.size());
    J templates = J::array();
    for (int p = 0; p < kPassengerTemplates; ++p) templates.push_back(passenger_template(p));
    add_comp(o, comp("pickPassengerGenerator",
                     {{"p1", next + "/WaitSpot1"}, {"p2", next + "/WaitSpot2"}, {"passengers", templates}}));
    add_comp(o, comp("FreeModeStage", {{"dropStop", path + "/DropStop"}}));
    return o;
}

// A lay-by at the kerb, wide enough to pull into and clear of the lane's
// middle, with the forecourt's pumps and canopy on the pavement beyond.
J station(const FreeTown& t, std::size_t k) {
    const Station& s = kStations[k];
    const Place c = at(t, s.i, s.j);
    const bool along_z = s.i % 6 == 0;  // the road runs along z when i is on a road line
    const double off = t.road_width / 2 - 1.5;
    J o = obj("Station" + std::to_string(k));
    o["tag"] = "Carwash";
    pos(o, along_z ? c.x + s.side * off : c.x, 0, along_z ? c.z : c.z + s.side * off);
    o["rotation"] = vec(0, along_z ? 0 : 90, 0);
    add_comp(o, box_collider(3.5, 4, 12, 2, true));
    add_comp(o, comp("MinimapMarker", {{"color", rgb(0.2, 0.75, 1.0)}}));
    // In the station's own frame the road is on -x for side +1.
    const double sx = along_z ? s.side : -s.side;
    add_child(o, mesh("Bay", "plane", rgb(0.2, 0.6, 0.95), 0, 0.04, 0, 3, 1, 12, "parking_bay", 0.4, false));
    add_child(o, model("Forecourt", "fuel_station", sx * 6.0, 0.12, 0, sx > 0 ? 0 : 180));
    return o;
}

J barrier(const FreeTown& t, std::size_t k) {
    const Station& s = kBarriers[k];
    const Place c = at(t, s.i, s.j);
    const bool along_z = s.i % 6 == 0;
    const double off = t.road_width / 2 - 0.6;
    J f = obj("Barrier" + std::to_string(k + 1));
    f["tag"] = "FailPoint";
    pos(f, along_z ? c.x + s.side * off : c.x, 0, along_z ? c.z : c.z + s.side * off);
    f["rotation"] = vec(0, along_z ? 0 : 90, 0);
    add_comp(f, box_collider(0.8, 1.2, 6, 0.6));
    add_child(f, mesh("Barrier", "box", rgb(0.95, 0.45, 0.1), 0, 0.6, 0, 0.6, 0.9, 6, "checker", 0.2));
    add_child(f, model("Cone", "traffic_cone", 0, 0, -3.6));
    return f;
}

J course(const FreeTown& t) {
    J o = obj(kCourse);
    o["active"] = false;
    J levels = J::array();
    for (std::size_t k = 0; k < kStages.size(); ++k) levels.push_back(stage_path(k));
    add_comp(o, comp("FreeMode", {{"petrolBar", "Canvas/Hud/FuelGauge/Gauge/Fill"},
                                  {"petroltank", kStartFuel},
                                  {"petrolDecrement", kFuelPerSecond},
                                  {"refillPanel", "Canvas/RefillPanel"},
                                  {"levels", levels}}));
    J start = obj("StartPoint");
    start["tag"] = "startPoint";
    const Place sp = at(t, 12, 2);
    pos(start, sp.x, 0.3, sp.z);
    start["rotation"] = vec(0, 0, 0);
    add_child(o, start);
    J stages = obj("Stages");
    for (std::size_t k = 0; k < kStages.size(); ++k) add_child(stages, stage(t, k));
    add_child(o, stages);
    J stations = obj("Stations");
    J list = J::array();
    for (std::size_t k = 0; k < kStations.size(); ++k) {
        add_child(stations, station(t, k));
        list.push_back(std::string(kCourse) + "/Stations/Station" + std::to_string(k));
    }
    add_comp(stations, comp("NearestStationMarker", {{"stations", list}}));
    add_child(o, stations);
    J works = obj("RoadWorks");
    for (std::size_t k = 0; k < kBarriers.size(); ++k) add_child(works, barrier(t, k));
    add_child(o, works);
    return o;
}

J* top_object(std::vector<J>& top, const std::string& name) {
    for (J& o : top)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}



J fuel_gauge() {
    J gauge = ui("FuelGauge", 0.5, 1, 0, -kHudRow - 112, 320, 44);
    gauge["active"] = false;
    // Held upright, under the compass strip that sits below the objective there.
    add_comp(gauge, portrait(0.5, 1, 0, -218, 340, 44));
    J plate = ui("Gauge", 0.5, 0.5, 0, 0, 320, 44);
    add_comp(plate, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.8}, {"picture", "rounded_rect"}}));
    add_child(plate, text("Label", "FUEL", 22, 0.5, 0.5, -118, 0, 70, 36));
    J track = ui("Track", 0.5, 0.5, 36, 0, 220, 18);
    add_comp(track, comp("UIImage", {{"color", rgb(0.25, 0.27, 0.33)}, {"picture", "rounded_rect"}}));
    add_child(plate, track);
    J fill = ui("Fill", 0.5, 0.5, 36, 0, 220, 18);
    add_comp(fill, comp("UIImage", {{"color", rgb(0.98, 0.7, 0.15)}, {"fill_amount", 1}}));
    add_child(plate, fill);
    add_child(gauge, plate);
    return gauge;
}

J refill_panel() {
    J p = panel("RefillPanel", 520, 400);
    add_child(p, text("Title", "FUEL STATION", 40, 0.5, 0.5, 0, 140, 460, 60));
    add_child(p, text("Offer", "Fill the tank? It is free.", 26, 0.5, 0.5, 0, 75, 460, 40));
    add_child(p,
              button("RefuelBtn", "REFUEL", "OnRefillFuleTank", 0, -20, 260, 60, std::string(kCourse) + "#FreeMode"));
    add_child(
        p, button("NoThanksBtn", "NO THANKS", "OnCancleRefill", 0, -105, 260, 60, std::string(kCourse) + "#FreeMode"));
    return p;
}

// Home and restart end a free-mode run without paying its coins in: the
// pause panel says so, in free mode only.
void add_pause_note(J& canvas) {
    J* pause = child_named(canvas, "PausePanel");
    if (!pause) return;
    if (J* l = component_of(*pause, "UIRectLayout")) l->operator[]("fields")["size"][1] = 560;
    J note = ui("FreeModeNote", 0.5, 0.5, 0, -215, 420, 64);
    J a = text("Line1", "Home or Restart ends this run:", 20, 0.5, 0.5, 0, 14, 420, 28);
    J b = text("Line2", "its coins are not banked.", 20, 0.5, 0.5, 0, -14, 420, 28);
    add_child(note, colour(a, rgb(1, 0.85, 0.45)));
    add_child(note, colour(b, rgb(1, 0.85, 0.45)));
    add_child(*pause, note);
    add_comp(canvas, comp("FreeModeOnly", {{"shown", J::array({"Canvas/PausePanel/FreeModeNote"})}}));
}

J passenger(const FreeTown& t, int k) {
    J p = waiting_passenger(t, passenger_template(k), ".", {0, 0}, 0, 13 + 3 * k);
    return p;
}

// The coin counter as a plate like the timer's, a coin beside the figure.
void dress_coin_counter(J& hud) {
    J* coins = child_named(hud, "CoinImg");
    if (!coins) return;
    if (J* image = component_of(*coins, "UIImage"))
        (*image)["fields"] = {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.8}, {"picture", "rounded_rect"}};
    J icon = ui("Coin", 0.5, 0.5, -62, 0, 40, 40);
    add_comp(icon, comp("UIImage", {{"picture", "coin"}}));
    (*coins)["children"].insert((*coins)["children"].begin(), icon);
    if (J* figure = child_named(*coins, "CoinsText"))
        if (J* l = component_of(*figure, "UIRectLayout")) (*l)["fields"]["anchored_position"][0] = 22;
}

}  // namespace

void add_free_mode_screen(J& canvas) {
    if (J* hud = child_named(canvas, "Hud")) {
        dress_coin_counter(*hud);
        add_child(*hud, fuel_gauge());
    }
    add_child(canvas, refill_panel());
    add_pause_note(canvas);
}

bool add_free_course(std::vector<J>& top, const FreeTown& town, const std::filesystem::path& dir) {
    top.push_back(course(town));
    if (J* manager = top_object(top, "GameManager"))
        if (J* c = component_of(*manager, "GamePlayPickDrop")) {
            J& f = (*c)["fields"];
            f["freeModeLevels"] = kCourse;
            // The levels' own stops, passengers and fail objects are not part of free mode.
            f["freeModerails"] = "Levels";
            f["refillBar"] = "Canvas/Hud/FuelGauge";
            f["petrolBaranel"] = "Canvas/Hud/FuelGauge/Gauge";
            // The clock the scene start switches on is the one inside the
            // timer plate: in free mode the plate stays hidden under the coins.
            f["timer"] = "Canvas/Hud/Timer/TimeText";
        }
    J drops = J::array();
    for (std::size_t k = 0; k < kStages.size(); ++k) drops.push_back(stage_path(k) + "/DropStop");
    if (J* buses = top_object(top, "Buses"); buses && buses->contains("children"))
        for (J& b : (*buses)["children"])
            if (J* c = component_of(b, "pickAndDropMainScript")) (*c)["fields"]["dropPoints"] = drops;
    for (int k = 0; k < kPassengerTemplates; ++k) {
        std::ostringstream out;
        write_object(out, passenger(town, k), 0);
        out << "\n";
        if (!write_file(dir / "templates" / (passenger_template(k) + ".json"), out.str())) return false;
    }
    std::cout << "free mode: " << kStages.size() << " stop pairs, " << kStations.size() << " fuel stations\n";
    return true;
}

}  // namespace parts
