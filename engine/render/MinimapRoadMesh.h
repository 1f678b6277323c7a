#pragma once
// The road network as the minimap draws it: a quad for every link and a
// round joint at every point a link ends in, in world (x, z). The quads are
// grouped in cells of a grid over the network, each with the box its quads
// cover, so that a frame draws only the cells the map can show: a software
// renderer pays for every triangle it is given, inside the map or not.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class MinimapRoads;

struct MinimapVertex {
    float x, y, u, v;
    float r, g, b, a;
    float shape;  // 0 plain, 1 cut to a disc, 2 a disc in an outline ring, 3 a picture
};

namespace minimap_shape {
constexpr float plain = 0.0f, disc = 1.0f, ringed_disc = 2.0f, picture = 3.0f;
}

struct RoadCell {
    std::size_t first = 0, count = 0;  // vertices
    Vec2 min{0.0f}, max{0.0f};         // what its quads cover, world (x, z)
};

struct RoadMesh {
    std::vector<MinimapVertex> vertices;
    std::vector<RoadCell> cells;  // row by row; empty cells left out
};

// Links with both ends among the points, `width` wide; nothing for a width
// that is not positive. A quad belongs to the cell its centre lies in.
RoadMesh build_road_mesh(const MinimapRoads& roads, int cells_per_side = 8);

// The network as straight stretches of road: links that carry straight on
// through a point joined into one, each pair of points once. An end is
// open where no other road meets it (a dead end) or the road bends there.
struct RoadStretch {
    Vec2 a{0.0f}, b{0.0f};  // world (x, z)
    bool open_a = false, open_b = false;
};
std::vector<RoadStretch> straight_stretches(const MinimapRoads& roads);

// The vertex ranges (first, count) of the cells whose box meets the box
// from `min` to `max`, neighbours in the buffer merged into one range.
void road_ranges_in(const RoadMesh& mesh, Vec2 min, Vec2 max, std::vector<std::pair<std::size_t, std::size_t>>& out);

}  // namespace engine
