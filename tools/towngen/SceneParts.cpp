#include "SceneParts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <tuple>

namespace parts {

// ---- Small helpers -----------------------------------------------------------

double r3(double v) {
    double out = std::round(v * 1000.0) / 1000.0;
    return out == 0.0 ? 0.0 : out;
}
J vec(double x, double y, double z) { return J::array({r3(x), r3(y), r3(z)}); }
J rgb(double r, double g, double b) { return vec(r, g, b); }

J comp(const std::string& type, J fields) {
    J c = J::object();
    c["type"] = type;
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}
J comp_off(const std::string& type, J fields) {
    J c = comp(type, std::move(fields));
    c["enabled"] = false;
    return c;
}

J obj(const std::string& name) {
    J o = J::object();
    o["name"] = name;
    return o;
}
J& pos(J& o, double x, double y, double z) {
    o["position"] = vec(x, y, z);
    return o;
}
J* component_of(J& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (J& c : o["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

J* child_named(J& o, const std::string& name) {
    if (!o.contains("children")) return nullptr;
    for (J& c : o["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

J portrait(double ax, double ay, double x, double y, double w, double h) {
    J tall = layout(ax, ay, x, y, w, h);
    tall["type"] = "UIPortraitLayout";
    return tall;
}

J& add_comp(J& o, J c) {
    if (!o.contains("components")) o["components"] = J::array();
    o["components"].push_back(std::move(c));
    return o;
}
J& add_child(J& o, J child) {
    if (!o.contains("children")) o["children"] = J::array();
    o["children"].push_back(std::move(child));
    return o;
}

J mesh(const std::string& name, const std::string& kind, J color, double px, double py, double pz, double sx, double sy,
       double sz, const std::string& texture, double emission, bool shadows) {
    J o = obj(name);
    pos(o, px, py, pz);
    o["scale"] = vec(sx, sy, sz);
    J f = J::object();
    f["mesh"] = kind;
    f["color"] = std::move(color);
    if (!texture.empty()) f["texture"] = texture;
    if (emission > 0.0) f["emission"] = r3(emission);
    if (!shadows) f["cast_shadows"] = false;
    add_comp(o, comp("MeshView", f));
    return o;
}
J model(const std::string& name, const std::string& kind, double px, double py, double pz, double yaw) {
    J o = obj(name);
    pos(o, px, py, pz);
    if (yaw != 0.0) o["rotation"] = vec(0, yaw, 0);
    J f = J::object();
    f["mesh"] = kind;
    add_comp(o, comp("MeshView", f));
    return o;
}
J box_collider(double sx, double sy, double sz, double cy, bool trigger) {
    J f = J::object();
    if (trigger) f["is_trigger"] = true;
    f["size"] = vec(sx, sy, sz);
    f["center"] = vec(0, cy, 0);
    return comp("BoxCollider", f);
}

// ---- The buses -----------------------------------------------------------------

// The three buses share their bodies with the menu's garage (templates/GarageBus.json).
const char* const kBusModels[3] = {"bus_city", "bus_double", "bus_coach"};
// Where BusVehicle hangs its wheels by default: the front axle, then the two rear ones.
const std::tuple<const char*, double, double> kBusWheels[6] = {{"WheelFL", -1.05, 3.3},  {"WheelFR", 1.05, 3.3},
                                                               {"WheelML", -1.05, -2.0}, {"WheelMR", 1.05, -2.0},
                                                               {"WheelRL", -1.05, -3.3}, {"WheelRR", 1.05, -3.3}};

// The bus's sounds: the engine's three layers blended by speed, the door
// and fare beeps of its passenger stages, and the crash into a fail object.
void add_bus_sounds(J& b, const std::string& path) {
    add_comp(b, comp("BoardingSounds"));
    add_comp(b, comp("CrashSound"));
    J engine = obj("Engine");
    J layers = J::array();
    const std::pair<const char*, const char*> kLayers[3] = {
        {"Idle", "engine_hum"}, {"Cruise", "engine_hum_mid"}, {"FlatOut", "engine_hum_high"}};
    for (const auto& [name, clip] : kLayers) {
        J layer = obj(name);
        add_comp(layer, comp("AudioSource", {{"clip", clip}, {"loop", true}, {"volume", 0}}));
        layers.push_back(path + "/Engine/" + name + "#AudioSource");
        add_child(engine, layer);
    }
    add_comp(engine,
             comp("EngineSound",
                  {{"vehicle", path + "#BusVehicle"}, {"layers", layers}, {"layer_kmh", J::array({0, 25, 50})}}));
    add_child(b, engine);
}

// The passenger door on the right, just ahead of the front wheels: the
// sliding leaf, the spot in the doorway that walkers head for (its volume
// counts them at the stop-component levels, whose stops switch it on) and
// the spot on the pavement in front of it.
void add_door(J& b, const std::string& path) {
    constexpr double kDoorZ = 4.375;
    add_child(b, model("Door", "bus_door", 1.28, 1.5, kDoorZ));
    // Shut, the leaf fills the doorway; open, it stands inside the body behind the front panel.
    add_comp(b, comp("BusDoor", {{"leaf", path + "/Door"},
                                 {"step", path + "/DoorStep"},
                                 {"slide", vec(-0.22, 0, -0.9)},
                                 {"seconds", 0.5}}));
    J enter = obj("BusEnterPoint");
    enter["tag"] = "BusEnterPoint";
    pos(enter, 1.45, 0, kDoorZ);
    J volume = box_collider(0.2, 2, 0.9, 1, true);
    volume["fields"]["center"] = vec(-0.25, 1, 0);
    add_comp(enter, volume);
    add_comp(enter, comp_off("BusEntryPoint"));
    add_child(b, enter);
    J step = obj("DoorStep");
    pos(step, 2.2, 0, kDoorZ);
    add_child(b, step);
}

// ---- The camera views, the driver's seat and the brake helpers -----------------------

// Where the driver's eye sits on each bus, just inside the windscreen on the
// left (the doorway is on the right), and how far down it looks.
struct SeatSpot {
    double y, z;
};
const SeatSpot kDriverSeats[3] = {{2.2, 5.68}, {2.1, 5.68}, {2.6, 5.78}};
constexpr double kSeatX = -0.6;
constexpr double kSeatPitch = 8;

J dial(const std::string& name, double x, double y, double z) {
    J d = mesh(name, "cylinder", rgb(0.92, 0.92, 0.86), x, y, z, 0.15, 0.02, 0.15, "", 0.35, false);
    d["rotation"] = vec(-75, 0, 0);
    add_child(d, mesh("Needle", "box", rgb(0.9, 0.15, 0.1), 0.2, 0.7, 0, 0.45, 1.2, 0.08, "", 0.6, false));
    d["children"][0]["rotation"] = vec(0, 35, 0);
    return d;
}

// The seat point and the dashboard in front of it: a dark panel, the wheel
// and two dials. The dashboard shows only while the driver's view is on.
void add_driver_seat(J& b, int n) {
    const SeatSpot s = kDriverSeats[n];
    J seat = obj("DriverSeat");
    pos(seat, kSeatX, s.y, s.z);
    seat["rotation"] = vec(kSeatPitch, 0, 0);
    add_child(b, seat);
    J dash = obj("Dashboard");
    dash["active"] = false;
    add_child(dash,
              mesh("Panel", "box", rgb(0.16, 0.16, 0.18), 0, s.y - 0.55, s.z + 0.8, 2.4, 0.36, 0.6, "", 0.0, false));
    J wheel = mesh("Wheel", "cylinder", rgb(0.22, 0.22, 0.24), kSeatX, s.y - 0.44, s.z + 0.4, 0.55, 0.03, 0.55, "", 0.0,
                   false);
    wheel["rotation"] = vec(-50, 0, 0);
    add_child(wheel, mesh("Hub", "cylinder", rgb(0.35, 0.35, 0.38), 0, 1.0, 0, 0.25, 1.0, 0.25, "", 0.0, false));
    add_child(dash, wheel);
    add_child(dash, dial("Speedometer", kSeatX - 0.3, s.y - 0.29, s.z + 0.62));
    add_child(dash, dial("RevCounter", kSeatX + 0.3, s.y - 0.29, s.z + 0.62));
    add_child(b, dash);
}

// The camera button's views beyond the trailing one: a chase view whose
// pivot is ahead of the bus, a high view, and the driver's seat.
void add_camera_views(J& cam) {
    add_comp(cam,
             comp_off("SmoothFollowCustoms",
                      {{"Positions", J::array()}, {"distance", 18}, {"heightDamping", 2}, {"offset", vec(0, 2.5, 8)}}));
    add_comp(cam, comp_off("MySmoothFollow", {{"distance", 12}, {"height", 9}}));
    add_comp(cam, comp_off("DriverSeatView"));
    add_comp(cam, comp("CameraViews"));
}

// A bus of the garage with its body, wheels, door, view points, driver's
// seat and sounds; `own` are the mode's components, after the vehicle's.
J bus_shell(int n, const std::string& path, const std::vector<J>& own) {
    J b = obj("Bus" + std::to_string(n));
    b["tag"] = "Player";
    b["active"] = false;
    add_comp(b, comp("RigidBody", {{"mass", 12000}}));
    add_comp(b, comp("BusVehicle"));
    for (const J& c : own) add_comp(b, c);
    J body = obj("Body");
    body["tag"] = "Player";
    add_comp(body, box_collider(2.5, 2.8, 12, 1.75));
    add_comp(body, comp("MeshView", {{"mesh", kBusModels[n]}}));
    add_child(b, body);
    // The wheels in the vehicle's order; WheelVisuals moves them onto the suspension.
    J wheels = J::array();
    for (const auto& [wn, x, z] : kBusWheels) {
        add_child(b, model(wn, "bus_wheel", x, 0.5, z));
        wheels.push_back(path + "/" + wn);
    }
    add_comp(b, comp("WheelVisuals", {{"wheels", wheels}}));
    add_door(b, path);
    J back = obj("BackCamObj");
    pos(back, 0, 4.5, -15);
    add_child(b, back);
    J side = obj("SideCamera");
    side["active"] = false;
    pos(side, 9, 3.2, 9);
    side["rotation"] = vec(12, -128, 0);
    add_comp(side, comp("Camera", {{"field_of_view", 55}, {"depth", 1}}));
    add_child(b, side);
    add_driver_seat(b, n);
    add_bus_sounds(b, path);
    return b;
}

// ---- The in-level screen ----------------------------------------------------------------

// Positions here count upwards from the bottom; the screen counts y downwards.
J layout(double ax, double ay, double x, double y, double w, double h) {
    ay = 1.0 - ay;
    y = -y;
    J f = J::object();
    f["anchor_min"] = J::array({r3(ax), r3(ay)});
    f["anchor_max"] = J::array({r3(ax), r3(ay)});
    f["anchored_position"] = J::array({r3(x), r3(y)});
    f["size"] = J::array({w, h});
    f["pivot"] = J::array({0.5, 0.5});
    return comp("UIRectLayout", f);
}

J ui(const std::string& name, double ax, double ay, double x, double y, double w, double h) {
    J o = obj(name);
    add_comp(o, layout(ax, ay, x, y, w, h));
    return o;
}

J text(const std::string& name, const std::string& s, int size, double ax, double ay, double x, double y, double w,
       double h) {
    J o = ui(name, ax, ay, x, y, w, h);
    add_comp(o, comp("UIText", {{"text", s}, {"font_size", size}}));
    return o;
}

// A shown panel covers the driving screen beneath it and dims the world.
J modal() { return comp("UIModalPanel", {{"dim_color", rgb(0.02, 0.03, 0.06)}, {"dim_alpha", 0.6}}); }

J panel(const std::string& name, double w, double h) {
    J o = ui(name, 0.5, 0.5, 0, 0, w, h);
    o["active"] = false;
    add_comp(o, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.92}, {"picture", "rounded_rect"}}));
    add_comp(o, modal());
    return o;
}

J button(const std::string& name, const std::string& label, const std::string& method, double x, double y, double w,
         double h, const std::string& target) {
    J o = ui(name, 0.5, 0.5, x, y, w, h);
    add_comp(o, comp("UIImage", {{"color", rgb(0.96, 0.56, 0.12)}, {"alpha", 0.95}, {"picture", "rounded_rect"}}));
    add_comp(o, comp("UIButton", {{"on_click", J::array({{{"target", target}, {"method", method}}})}}));
    add_comp(o, comp("UIText", {{"text", label}, {"font_size", 26}}));
    return o;
}

J pad(const std::string& name, const std::string& picture, double ax, double ay, double x, double y, double w,
      double h) {
    J o = ui(name, ax, ay, x, y, w, h);
    add_comp(o, comp("UIImage", {{"picture", picture}, {"alpha", 0.85}}));
    add_comp(o, comp("OnScreenButton"));
    return o;
}

// ---- The driving screen's read-outs and the end panels --------------------------------
// The top-left corner is kept for the minimap and the top strip for the
// compass; the timer and the objective sit under the strip, the pause and
// camera buttons in the top-right corner, the speedometer between the
// steering controls and the pedals.

J& colour(J& o, J c) {
    for (J& comp : o["components"])
        if (comp["type"] == "UIText") comp["fields"]["color"] = std::move(c);
    return o;
}

void add_readouts(J& hud) {
    J objective = ui("Objective", 0.5, 1, 0, -kHudRow - 58, 520, 42);
    add_comp(objective,
             comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.6}, {"picture", "rounded_rect"}}));
    add_comp(objective, comp("UIText", {{"text", ""}, {"font_size", 26}}));
    add_comp(objective, comp("ObjectiveText", {{"objective_text", "Canvas/Hud/Objective"}}));
    add_child(hud, objective);
    add_speedometer(hud);
}

void add_speedometer(J& hud) {
    J speedo = ui("Speedometer", 0.5, 0, 0, 70, 170, 110);
    add_comp(speedo, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.75}, {"picture", "rounded_rect"}}));
    add_comp(speedo, comp("Speedometer", {{"speed_text", "Canvas/Hud/Speedometer/SpeedText"},
                                          {"dial", "Canvas/Hud/Speedometer/Dial"}}));
    add_child(speedo, text("SpeedText", "0", 44, 0.5, 0.5, 0, 18, 160, 52));
    J unit = text("Unit", "km/h", 18, 0.5, 0.5, 0, -18, 160, 24);
    add_child(speedo, colour(unit, rgb(0.75, 0.8, 0.9)));
    J track = ui("DialTrack", 0.5, 0.5, 0, -40, 140, 10);
    add_comp(track, comp("UIImage", {{"color", rgb(0.25, 0.27, 0.33)}}));
    add_child(speedo, track);
    J dial = ui("Dial", 0.5, 0.5, 0, -40, 140, 10);
    add_comp(dial, comp("UIImage", {{"color", rgb(0.35, 0.85, 0.45)}, {"fill_amount", 0}}));
    add_child(speedo, dial);
    add_child(hud, speedo);
}

// The level's number in a badge at the panel's corner: the panel's timer text shows it once the level is over.
J level_badge(double x, double y) {
    J badge = text("TimeText", "00:00", 26, 0.5, 0.5, x, y, 64, 64);
    add_comp(badge, comp("UIImage", {{"color", rgb(0.96, 0.56, 0.12)}, {"picture", "circle"}}));
    return badge;
}

void figure_rows(J& p, double y) {
    add_child(p, text("EarnedLabel", "Earned", 24, 0.5, 0.5, -100, y, 200, 40));
    add_child(p, text("EarnedText", "0", 28, 0.5, 0.5, 100, y, 200, 40));
    add_child(p, text("BalanceLabel", "Balance", 24, 0.5, 0.5, -100, y - 40, 200, 40));
    add_child(p, text("BalanceText", "0", 28, 0.5, 0.5, 100, y - 40, 200, 40));
}

J result_panel(const std::string& path, bool stars) {
    J f = {{"level_text", path + "/LevelText"}};
    if (!stars) {
        f["reason_text"] = path + "/ReasonText";
        return comp("LevelResultPanel", f);
    }
    f["time_text"] = path + "/RunTime";
    f["best_text"] = path + "/BestTime";
    f["stars"] = J::array({path + "/Stars/Star1", path + "/Stars/Star2", path + "/Stars/Star3"});
    return comp("LevelResultPanel", f);
}

// A bar that fills over the wait and the whole seconds left, in a plate under the objective.
J parking_display(const std::string& name, const std::string& label, double seconds, bool hide_when_full) {
    const std::string path = "Canvas/Hud/" + name;
    J d = ui(name, 0.5, 1, 0, -kHudRow - 130, 420, 96);
    d["active"] = false;
    add_comp(d, comp("UIImage", {{"color", rgb(0.08, 0.1, 0.16)}, {"alpha", 0.85}, {"picture", "rounded_rect"}}));
    add_comp(d, comp("ParkingProgressDisplay", {{"seconds", seconds},
                                                {"bar", path + "/Bar"},
                                                {"count_text", path + "/Count"},
                                                {"hide_when_full", hide_when_full}}));
    add_child(d, text("Label", label, 24, 0.5, 0.5, -40, 24, 300, 34));
    J track = ui("Track", 0.5, 0.5, -40, -16, 300, 20);
    add_comp(track, comp("UIImage", {{"color", rgb(0.25, 0.27, 0.33)}, {"picture", "rounded_rect"}}));
    add_child(d, track);
    J bar = ui("Bar", 0.5, 0.5, -40, -16, 300, 20);
    add_comp(bar, comp("UIImage", {{"color", rgb(0.35, 0.85, 0.45)}, {"fill_amount", 0}}));
    add_child(d, bar);
    J count = text("Count", std::to_string(static_cast<int>(seconds)), 44, 0.5, 0.5, 160, 0, 70, 70);
    add_comp(count, comp("UIImage", {{"color", rgb(0.96, 0.56, 0.12)}, {"picture", "circle"}}));
    add_child(d, count);
    return d;
}

// ---- The on-screen driving controls ---------------------------------------------
// Each control says what it does at a glance: the direction buttons carry
// arrows, the accelerator is a green pedal with an up arrow, the brake a red
// one with a down arrow (it reverses once stopped), the handbrake an amber
// disc marked P. Held, a button darkens and shrinks; the wheel brightens.

// A picture filling the middle of its parent (the given shares of its width and height), so it follows the parent's
// size.
J icon(const std::string& name, double w_share, double h_share) {
    J o = obj(name);
    J f = J::object();
    f["anchor_min"] = J::array({r3(0.5 - w_share / 2), r3(0.5 - h_share / 2)});
    f["anchor_max"] = J::array({r3(0.5 + w_share / 2), r3(0.5 + h_share / 2)});
    f["anchored_position"] = J::array({0, 0});
    f["size"] = J::array({0, 0});
    f["pivot"] = J::array({0.5, 0.5});
    add_comp(o, comp("UIRectLayout", f));
    return o;
}

J control_pad(const std::string& name, const std::string& picture, J color, double ax, double x, double y, double w,
              double h) {
    J o = pad(name, picture, ax, 0, x, y, w, h);
    o["components"][1]["fields"]["color"] = std::move(color);
    return o;
}

J arrow_pad(const std::string& name, const std::string& picture, const std::string& arrow, J color, double ax, double x,
            double y, double w, double h) {
    J o = control_pad(name, picture, std::move(color), ax, x, y, w, h);
    const double side = 0.6 * std::min(w, h);
    J a = icon("Arrow", side / w, side / h);
    add_comp(a, comp("UIImage", {{"picture", arrow}}));
    add_child(o, a);
    return o;
}

J handbrake_pad() {
    J o = control_pad("Handbrake", "circle", rgb(0.98, 0.74, 0.12), 1, -150, 260, 90, 90);
    J ring = icon("Icon", 0.72, 0.72);
    add_comp(ring, comp("UIImage", {{"picture", "ring"}, {"color", rgb(0.2, 0.14, 0.04)}}));
    add_comp(ring, comp("UIText", {{"text", "P"}, {"font_size", 34}, {"color", rgb(0.2, 0.14, 0.04)}}));
    add_child(o, ring);
    return o;
}

J driving_controls() {
    J controls = obj("Controls");
    add_comp(controls, comp("VehicleControls", {{"wheel", "Canvas/Controls/WheelGroup/Wheel"},
                                                {"steer_left", "Canvas/Controls/ButtonsGroup/LeftBtn"},
                                                {"steer_right", "Canvas/Controls/ButtonsGroup/RightBtn"},
                                                {"accelerate", "Canvas/Controls/Accelerate"},
                                                {"brake", "Canvas/Controls/Brake"},
                                                {"handbrake", "Canvas/Controls/Handbrake"},
                                                {"buttons_group", "Canvas/Controls/ButtonsGroup"},
                                                {"tilt_group", "Canvas/Controls/TiltGroup"},
                                                {"wheel_group", "Canvas/Controls/WheelGroup"}}));
    J wheel_group = obj("WheelGroup");
    J wheel = ui("Wheel", 0, 0, 150, 150, 220, 220);
    add_comp(wheel, comp("UIImage", {{"picture", "steering_wheel"}, {"color", rgb(0.76, 0.78, 0.82)}, {"alpha", 0.9}}));
    add_comp(wheel, comp("OnScreenSteeringWheel"));
    add_child(wheel_group, wheel);
    add_child(controls, wheel_group);
    J buttons_group = obj("ButtonsGroup");
    const J blue = rgb(0.22, 0.45, 0.82);
    add_child(buttons_group, arrow_pad("LeftBtn", "circle", "arrow_left", blue, 0, 90, 100, 120, 120));
    add_child(buttons_group, arrow_pad("RightBtn", "circle", "arrow_right", blue, 0, 230, 100, 120, 120));
    add_child(controls, buttons_group);
    J tilt_group = obj("TiltGroup");
    add_child(tilt_group, text("TiltHint", "Tilt to steer", 22, 0, 0, 150, 60, 240, 40));
    add_child(controls, tilt_group);
    add_child(controls, arrow_pad("Accelerate", "pedal", "arrow_up", rgb(0.3, 0.78, 0.38), 1, -90, 120, 110, 170));
    add_child(controls, arrow_pad("Brake", "pedal", "arrow_down", rgb(0.9, 0.3, 0.26), 1, -220, 100, 110, 140));
    add_child(controls, handbrake_pad());
    return controls;
}

// The parking brake beside the handbrake: tap it and the handbrake stays on
// until the handbrake itself is pressed and let go.
J park_brake() {
    J o = ui("ParkBrake", 1, 0, -255, 260, 80, 80);
    add_comp(o, comp("UIImage", {{"picture", "park_brake"}, {"color", rgb(0.85, 0.2, 0.2)}, {"alpha", 0.85}}));
    add_comp(o, comp("CarBrakeHandler", {{"handBrake", "Canvas/Controls/Handbrake"}}));
    return o;
}

// One object a line, children indented under their parent: diffs stay readable.
void write_object(std::ostream& out, const J& o, int indent) {
    J head = o;
    head.erase("children");
    std::string s = head.dump();
    out << std::string(static_cast<std::size_t>(indent), ' ');
    if (!o.contains("children")) {
        out << s;
        return;
    }
    s.pop_back();
    out << s << ",\"children\":[\n";
    const J& ch = o["children"];
    for (std::size_t i = 0; i < ch.size(); ++i) {
        write_object(out, ch[i], indent + 1);
        out << (i + 1 < ch.size() ? ",\n" : "\n");
    }
    out << std::string(static_cast<std::size_t>(indent), ' ') << "]}";
}

bool write_file(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}
bool write_scene(const std::filesystem::path& file, const std::vector<J>& top) {
    std::ostringstream scene;
    scene << "{\"objects\":[\n";
    for (std::size_t i = 0; i < top.size(); ++i) {
        write_object(scene, top[i], 1);
        scene << (i + 1 < top.size() ? ",\n" : "\n");
    }
    scene << "]}\n";
    return write_file(file, scene.str());
}

}  // namespace parts
