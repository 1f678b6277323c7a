// The driving screen held upright. The canvas lays out in a 540x960
// reference there, so units are as large as on a phone held sideways; the
// panels are narrowed to the width and stretched down so every button is at
// least 9 mm across on a 6.4-inch phone (76 units), and the controls and
// read-outs that would collide on a narrow screen get places of their own.
#include <algorithm>
#include <sstream>

#include "SceneParts.h"

namespace parts {

namespace {

constexpr double kTallWidth = 540, kTallHeight = 960;
constexpr double kPanelWidth = 520;
constexpr double kStretch = 1.27;   // 60-unit buttons become 76 units high
constexpr double kFingerSize = 76;  // units: 9 mm at 400 pixels an inch and 2 pixels a unit

J* child_at(J& root, const std::string& path) {
    J* at = &root;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        J* next = nullptr;
        if (at->contains("children"))
            for (J& c : (*at)["children"])
                if (c.value("name", "") == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

bool has(J& o, const std::string& type) { return component_of(o, type) != nullptr; }

// A copy of the object's layout under the portrait type, for the caller to change.
J* portrait_of(J& o) {
    J* own = component_of(o, "UIRectLayout");
    if (!own) return nullptr;
    if (J* tall = component_of(o, "UIPortraitLayout")) return tall;
    J tall = *own;
    tall["type"] = "UIPortraitLayout";
    o["components"].push_back(tall);
    return &o["components"].back();
}

// Positions scale with the panel; buttons and texts take the new width and
// height, pictures keep their shape.
void stretch_children(J& o, double sx, double sy) {
    if (!o.contains("children")) return;
    for (J& c : o["children"]) {
        if (J* tall = portrait_of(c)) {
            J& f = (*tall)["fields"];
            const bool stretched = f["anchor_min"] != f["anchor_max"];
            if (!stretched) {
                f["anchored_position"][0] = r3(f["anchored_position"][0].get<double>() * sx);
                f["anchored_position"][1] = r3(f["anchored_position"][1].get<double>() * sy);
                if (has(c, "UIButton")) {
                    f["size"][0] = r3(f["size"][0].get<double>() * sx);
                    f["size"][1] = r3(std::max(f["size"][1].get<double>() * sy, kFingerSize));
                } else if (has(c, "UIText") && !has(c, "UIImage")) {
                    f["size"][0] = r3(f["size"][0].get<double>() * sx);
                    f["size"][1] = r3(f["size"][1].get<double>() * sy);
                }
            }
        }
        stretch_children(c, sx, sy);
    }
}

void narrow_panel(J& p) {
    J* tall = portrait_of(p);
    if (!tall) return;
    J& f = (*tall)["fields"];
    const double w = f["size"][0].get<double>(), h = f["size"][1].get<double>();
    const double sx = std::min(1.0, kPanelWidth / w);
    f["size"] = J::array({r3(w * sx), r3(h * kStretch)});
    stretch_children(p, sx, kStretch);
}

// In the generator's own convention: y counts upwards from the anchor.
void place(J& canvas, const std::string& path, double ax, double ay, double x, double y, double w, double h) {
    J* o = child_at(canvas, path);
    if (!o) return;  // not every screen has every piece
    J* tall = portrait_of(*o);
    if (!tall) return;
    (*tall)["fields"] = layout(ax, ay, x, y, w, h)["fields"];
}

}  // namespace

void add_portrait(J& canvas) {
    if (J* c = component_of(canvas, "UICanvas")) {
        c->operator[]("fields")["portrait_reference_width"] = kTallWidth;
        c->operator[]("fields")["portrait_reference_height"] = kTallHeight;
    }
    for (J& child : canvas["children"]) {
        const std::string name = child.value("name", "");
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "Panel") == 0) narrow_panel(child);
    }
    // Along the top: the clock on the left, the goal under it all, the buttons on the right.
    place(canvas, "Hud/Timer", 0, 1, 115, -50, 200, 56);
    place(canvas, "Hud/CoinImg", 0, 1, 115, -50, 200, 56);
    place(canvas, "Hud/PauseBtn", 1, 1, -50, -50, 80, 80);
    place(canvas, "Hud/CameraBtn", 1, 1, -148, -50, 100, 80);
    place(canvas, "Hud/Objective", 0.5, 1, 0, -130, 520, 42);
    place(canvas, "Hud/Goal", 0.5, 1, 0, -130, 500, 48);
    for (const char* circle : {"ParkingCirclePlate", "ParkingCircleTrack", "ParkingCircle", "ParkingImage"}) {
        J* o = child_at(canvas, std::string("Hud/") + circle);
        if (!o) continue;
        const J& size = (*component_of(*o, "UIRectLayout"))["fields"]["size"];
        place(canvas, std::string("Hud/") + circle, 1, 1, -90, -250, size[0].get<double>(), size[1].get<double>());
    }
    // The speedometer over the wheel, the pads in the bottom corners.
    place(canvas, "Hud/Speedometer", 0, 0, 105, 305, 170, 110);
    place(canvas, "Controls/WheelGroup/Wheel", 0, 0, 120, 130, 200, 200);
    place(canvas, "Controls/ButtonsGroup/LeftBtn", 0, 0, 75, 95, 110, 110);
    place(canvas, "Controls/ButtonsGroup/RightBtn", 0, 0, 200, 95, 110, 110);
    place(canvas, "Controls/TiltGroup/TiltHint", 0, 0, 130, 60, 220, 40);
    place(canvas, "Controls/Accelerate", 1, 0, -70, 110, 100, 160);
    place(canvas, "Controls/Brake", 1, 0, -185, 95, 100, 130);
    place(canvas, "Controls/Handbrake", 1, 0, -70, 265, 90, 90);
    place(canvas, "Controls/ParkBrake", 1, 0, -185, 255, 80, 80);
}

}  // namespace parts
