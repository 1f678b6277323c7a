#pragma once
// The free-mode course of the pick-and-drop scene: an endless circuit of
// stop pairs over the whole town, the fuel stations, the fuel gauge and the
// refuelling offer. Its stops stand where the levels' stops do, so they use
// the town's shelters.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SceneParts.h"

namespace parts {

// What the course needs to know of the town it runs in.
struct FreeTown {
    double origin = 0;      // world x/z of lattice cell 0
    double cell = 0;        // metres per lattice cell
    double road_width = 0;  // metres
    // A waiting passenger's figure: name, the path its references use, x, z, yaw, look.
    std::function<J(const std::string&, const std::string&, double, double, double, int)> person;
};

// The free-mode pieces of the driving screen (fuel gauge, refuelling offer,
// the pause panel's note); call before the screen gets its portrait layouts.
void add_free_mode_screen(J& canvas);

// The course object, its wiring into the level controller and the buses, and
// its passenger templates (written into `dir`/templates). False when a
// template cannot be written.
bool add_free_course(std::vector<J>& top, const FreeTown& town, const std::filesystem::path& dir);

}  // namespace parts
