#pragma once
// The minimaps of the pick-and-drop scene and their setting.
#include <vector>

#include "SceneParts.h"

namespace parts {

// Gives the scene's road graph ("RoadGraph") the map's road data, `road_width`
// wide; puts the free-mode map (the level controller's `map`) and the
// smaller map of the levels in the driving screen's corner, in both
// orientations; and adds the map button to the in-level settings panel.
void add_minimaps(std::vector<J>& top, double road_width);

}  // namespace parts
