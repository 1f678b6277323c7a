#pragma once
// The pieces every generated gameplay scene is made of: JSON helpers, meshes
// and colliders, the garage's buses, the follow cameras' views, the driving
// screen's controls and read-outs, the panels, and the scene writer.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace parts {

using J = nlohmann::ordered_json;

// Rounded to millimetres (and never -0), so output is stable across compilers.
double r3(double v);
J vec(double x, double y, double z);
J rgb(double r, double g, double b);

// A small fixed-seed generator: the same scatter on every run.
struct Rng {
    std::uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / static_cast<double>(1u << 24);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

J comp(const std::string& type, J fields = J::object());
J comp_off(const std::string& type, J fields = J::object());
J obj(const std::string& name);
J& pos(J& o, double x, double y, double z);
J& add_comp(J& o, J c);
// The first component of that type on the object, or null.
J* component_of(J& o, const std::string& type);
// The first child object of that name, or null.
J* child_named(J& o, const std::string& name);
J& add_child(J& o, J child);
J mesh(const std::string& name, const std::string& kind, J color, double px, double py, double pz, double sx, double sy,
       double sz, const std::string& texture = "", double emission = 0.0, bool shadows = true);
J model(const std::string& name, const std::string& kind, double px, double py, double pz, double yaw = 0.0);
J box_collider(double sx, double sy, double sz, double cy, bool trigger = false);

// The bus.
J bus_shell(int n, const std::string& path, const std::vector<J>& own);
void add_camera_views(J& cam);

// The screen.
constexpr double kHudRow = 82;
J layout(double ax, double ay, double x, double y, double w, double h);
// The same placement for a screen taller than wide.
J portrait(double ax, double ay, double x, double y, double w, double h);
J ui(const std::string& name, double ax, double ay, double x, double y, double w, double h);
J text(const std::string& name, const std::string& s, int size, double ax, double ay, double x, double y, double w,
       double h);
J modal();
J panel(const std::string& name, double w, double h);
J button(const std::string& name, const std::string& label, const std::string& method, double x, double y,
         double w = 220, double h = 60, const std::string& target = "GameManager#GamePlayPickDrop");
J pad(const std::string& name, const std::string& picture, double ax, double ay, double x, double y, double w,
      double h);
J& colour(J& o, J c);
// The objective line under the top strip and the speedometer.
void add_readouts(J& hud);
void add_speedometer(J& hud);
J level_badge(double x, double y);
void figure_rows(J& p, double y);
J result_panel(const std::string& path, bool stars);
J parking_display(const std::string& name, const std::string& label, double seconds, bool hide_when_full);
J driving_controls();
J park_brake();
// The same screen held upright: a tall reference and portrait placements.
void add_portrait(J& canvas);

// Writing.
void write_object(std::ostream& out, const J& o, int indent);
bool write_file(const std::filesystem::path& file, const std::string& text);
// The scene file: one top-level object a line, children indented.
bool write_scene(const std::filesystem::path& file, const std::vector<J>& top);

}  // namespace parts
