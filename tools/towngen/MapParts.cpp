// The minimaps in the driving screen. Both sit in the top-left corner when
// the phone is held sideways (the compass strip, the timer and the goal line
// are at the top centre, the buttons at the top right, the controls along
// the bottom), and on the left under the parking progress bar when it is
// held upright. The free-mode map is the larger: it is the player's only
// guide round the circuit.
#include "MapParts.h"

#include <algorithm>
#include <string>

namespace parts {

namespace {

J* top_object(std::vector<J>& top, const std::string& name) {
    for (J& o : top)
        if (o.value("name", "") == name) return &o;
    return nullptr;
}

struct Place {
    double x, y, side;  // from the top-left corner, in the generator's convention (y up)
};

J map_object(const std::string& name, Place wide, Place tall, double range, double marker_size) {
    J o = ui(name, 0, 1, wide.x, wide.y, wide.side, wide.side);
    add_comp(o, portrait(0, 1, tall.x, tall.y, tall.side, tall.side));
    add_comp(o, comp("MinimapController", {{"target", "Buses/Bus0"},
                                           {"target_tag", "Player"},
                                           {"panel", "Canvas/Hud/" + name},
                                           {"roads", "RoadGraph"},
                                           {"range", range},
                                           {"rotate_with_target", true},
                                           {"round", true},
                                           {"marker_size", marker_size},
                                           {"arrow_size", 0.13}}));
    return o;
}

// The in-level settings: the map button shares the more-games row.
void add_setting(J& canvas) {
    J* settings = child_named(canvas, "SettingsPanel");
    if (!settings) return;
    // The panel's portrait scale (Portrait.cpp): narrowed to 520 of 560, stretched 1.27, buttons 76 high.
    const double sx = 520.0 / 560.0, sy = 1.27;
    const auto place = [&](J& o, double x, double y, double w, double h) {
        *component_of(o, "UIRectLayout") = layout(0.5, 0.5, x, y, w, h);
        J* tall = component_of(o, "UIPortraitLayout");
        const J fields = portrait(0.5, 0.5, x * sx, y * sy, w * sx, std::max(h * sy, 76.0))["fields"];
        if (tall)
            (*tall)["fields"] = fields;
        else
            add_comp(o, comp("UIPortraitLayout", fields));
    };
    if (J* more = child_named(*settings, "MoreGamesBtn")) place(*more, -130, -125, 240, 60);
    J button_object = button("MinimapBtn", "Map: turns", "OnClickMinimapTurn", 0, 0, 240, 60,
                             "Canvas/SettingsPanel/MinimapBtn#MinimapTurnButton");
    place(button_object, 130, -125, 240, 60);
    add_comp(button_object, comp("MinimapTurnButton", {{"label", "Canvas/SettingsPanel/MinimapBtn#UIText"}}));
    // Before the close button, so the panel's order reads top to bottom.
    J& children = (*settings)["children"];
    auto at = children.end();
    for (auto it = children.begin(); it != children.end(); ++it)
        if (it->value("name", "") == "CloseBtn") at = it;
    children.insert(at, button_object);
}

}  // namespace

void add_minimaps(std::vector<J>& top, double road_width) {
    if (J* graph = top_object(top, "RoadGraph"))
        if (J* pilot = component_of(*graph, "Autopilot")) {
            const J& f = (*pilot)["fields"];
            add_comp(*graph, comp("MinimapRoads", {{"points", f["points"]},
                                                   {"link_from", f["link_from"]},
                                                   {"link_to", f["link_to"]},
                                                   {"width", road_width}}));
        }
    J* canvas = top_object(top, "Canvas");
    J* hud = canvas ? child_named(*canvas, "Hud") : nullptr;
    if (!hud) return;
    // Shown by the level controller in free mode only.
    J free_map = map_object("Map", {112, -112, 204}, {100, -370, 180}, 170, 0.085);
    free_map["active"] = false;
    add_child(*hud, free_map);
    J level_map = map_object("LevelMap", {85, -85, 150}, {80, -345, 140}, 130, 0.11);
    add_comp(level_map, comp("LevelMapSwitch"));
    add_child(*hud, level_map);
    if (J* manager = top_object(top, "GameManager"))
        if (J* controller = component_of(*manager, "GamePlayPickDrop"))
            (*controller)["fields"]["map"] = "Canvas/Hud/Map";
    add_setting(*canvas);
}

}  // namespace parts
