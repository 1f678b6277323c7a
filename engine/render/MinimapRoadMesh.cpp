/*
 * Turns the road links into triangles, six vertices per quad, and into merged centre lines.
 * build_road_mesh gathers the link strips and then the joints, sorts them by grid cell and writes
 * them to one vertex buffer, noting each cell's range and box. road_ranges_in reads those cells
 * and relies on their ranges following one another in the buffer. straight_stretches works from
 * the links alone and shares no state with the mesh.
 */
#include "engine/render/MinimapRoadMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/minimap/MinimapRoads.h"

namespace engine {

namespace {

using Quad = std::array<MinimapVertex, 6>;

MinimapVertex corner(Vec2 p, Vec2 uv, float shape) { return MinimapVertex{p.x, p.y, uv.x, uv.y, 1, 1, 1, 1, shape}; }

Quad quad(const MinimapVertex& a, const MinimapVertex& b, const MinimapVertex& c, const MinimapVertex& d) {
    // Corners a and c are shared by both triangles and land at indices 0 and 2, which centre_of
    // relies on.
    return {a, b, c, a, c, d};
}

// A stretch of road from a to b, `half` wide either side.
bool road(Vec2 a, Vec2 b, float half, Quad& out) {
    const Vec2 along = b - a;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Written as a negation so that a NaN length is refused too; a tiny one would blow up the
    // division below.
    if (!(length >= 1e-4f)) return false;
    // The perpendicular is as long as the link, so the division leaves it `half` long: along (3,
    // 4) with half 1 gives (-0.8, 0.6).
    const Vec2 side = Vec2(-along.y, along.x) * (half / length);
    const Vec2 uv(0.5f);
    using namespace minimap_shape;
    out = quad(corner(a + side, uv, plain), corner(b + side, uv, plain), corner(b - side, uv, plain),
               corner(a - side, uv, plain));
    return true;
}

// A round joint where roads meet, so that turns have no notch.
Quad joint(Vec2 p, float half) {
    using namespace minimap_shape;
    return quad(corner(p + Vec2(-half, -half), {0, 0}, disc), corner(p + Vec2(half, -half), {1, 0}, disc),
                corner(p + Vec2(half, half), {1, 1}, disc), corner(p + Vec2(-half, half), {0, 1}, disc));
}

std::vector<Quad> road_quads(const MinimapRoads& roads) {
    std::vector<Quad> out;
    // A NaN, infinite or negative width becomes 0 and yields no quads.
    const float half = std::isfinite(roads.width) ? std::max(roads.width, 0.0f) * 0.5f : 0.0f;
    if (half <= 0.0f) return out;
    std::vector<bool> joined(roads.points.size(), false);
    const auto ground = [&](std::int32_t i) {
        const Vec3& p = roads.points[static_cast<std::size_t>(i)];
        return Vec2(p.x, p.z);
    };
    const std::size_t links = std::min(roads.link_from.size(), roads.link_to.size());
    Quad q;
    for (std::size_t i = 0; i < links; ++i) {
        // link_usable has to come first, since ground indexes the points unchecked.
        if (!roads.link_usable(i) || !road(ground(roads.link_from[i]), ground(roads.link_to[i]), half, q)) continue;
        out.push_back(q);
        // Only links that gave a quad mark their ends, so a point gets one joint however many
        // links meet there, and an unconnected point gets none.
        joined[static_cast<std::size_t>(roads.link_from[i])] = true;
        joined[static_cast<std::size_t>(roads.link_to[i])] = true;
    }
    for (std::size_t i = 0; i < joined.size(); ++i)
        if (joined[i]) out.push_back(joint(ground(static_cast<std::int32_t>(i)), half));
    return out;
}

// Opposite corners average to the middle: halfway along a link for a strip, the point itself for a
// joint.
Vec2 centre_of(const Quad& q) { return (Vec2(q[0].x, q[0].y) + Vec2(q[2].x, q[2].y)) * 0.5f; }

}  // namespace

RoadMesh build_road_mesh(const MinimapRoads& roads, int cells_per_side) {
    RoadMesh mesh;
    std::vector<Quad> quads = road_quads(roads);
    if (quads.empty()) return mesh;
    const int n = std::clamp(cells_per_side, 1, 64);
    Vec2 low(centre_of(quads[0])), high(low);
    for (const Quad& q : quads) low = glm::min(low, centre_of(q)), high = glm::max(high, centre_of(q));
    // Keeps the division in cell_of from being by zero when all centres share an x or y, as with a
    // single straight road along an axis.
    const Vec2 span = glm::max(high - low, Vec2(1e-3f));
    const auto cell_of = [&](const Quad& q) {
        const Vec2 t = (centre_of(q) - low) / span * static_cast<float>(n);
        // With n = 8 and a span of 80, a centre 25 from the low edge falls in column 2; the
        // farthest gives 8 and is clamped to 7.
        const int cx = std::clamp(static_cast<int>(t.x), 0, n - 1), cy = std::clamp(static_cast<int>(t.y), 0, n - 1);
        return cy * n + cx;
    };
    // Brings each cell's quads together, so the loop below can open a cell whenever the number
    // changes. Stability keeps strips ahead of joints within a cell.
    std::stable_sort(quads.begin(), quads.end(), [&](const Quad& a, const Quad& b) { return cell_of(a) < cell_of(b); });
    int current = -1;
    for (const Quad& q : quads) {
        if (cell_of(q) != current) {
            current = cell_of(q);
            // The box starts at a real corner, because starting from zero would stretch it to the
            // world origin.
            mesh.cells.push_back({mesh.vertices.size(), 0, Vec2(q[0].x, q[0].y), Vec2(q[0].x, q[0].y)});
        }
        RoadCell& cell = mesh.cells.back();
        for (const MinimapVertex& v : q) {
            cell.min = glm::min(cell.min, Vec2(v.x, v.y));
            cell.max = glm::max(cell.max, Vec2(v.x, v.y));
        }
        mesh.vertices.insert(mesh.vertices.end(), q.begin(), q.end());
        cell.count += q.size();
    }
    return mesh;
}

void road_ranges_in(const RoadMesh& mesh, Vec2 min, Vec2 max, std::vector<std::pair<std::size_t, std::size_t>>& out) {
    out.clear();
    for (const RoadCell& cell : mesh.cells) {
        if (cell.max.x < min.x || cell.max.y < min.y || cell.min.x > max.x || cell.min.y > max.y) continue;
        // Ranges (0, 12) and (12, 18) become (0, 30); a skipped cell leaves a gap that starts a
        // new range.
        if (!out.empty() && out.back().first + out.back().second == cell.first)
            out.back().second += cell.count;
        else
            out.emplace_back(cell.first, cell.count);
    }
}

std::vector<RoadStretch> straight_stretches(const MinimapRoads& roads) {
    const std::size_t count = roads.points.size();
    const auto at = [&](std::int32_t i) {
        return Vec2(roads.points[static_cast<std::size_t>(i)].x, roads.points[static_cast<std::size_t>(i)].z);
    };
    // Each pair of points once, whichever ways its links run; none of no length.
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
    for (std::size_t i = 0; i < std::min(roads.link_from.size(), roads.link_to.size()); ++i) {
        if (!roads.link_usable(i)) continue;
        // With the smaller index first, 3 to 7 and 7 to 3 both become (3, 7), and the sort and
        // unique below keep one.
        const std::int32_t a = std::min(roads.link_from[i], roads.link_to[i]),
                           b = std::max(roads.link_from[i], roads.link_to[i]);
        const Vec2 d = at(b) - at(a);
        // Dropping links without length here keeps the later normalize calls from dividing by
        // zero.
        if (std::isfinite(d.x) && std::isfinite(d.y) && glm::length(d) > 1e-4f) links.emplace_back(a, b);
    }
    std::sort(links.begin(), links.end());
    links.erase(std::unique(links.begin(), links.end()), links.end());
    std::vector<std::vector<std::size_t>> at_point(count);
    for (std::size_t l = 0; l < links.size(); ++l) {
        at_point[static_cast<std::size_t>(links[l].first)].push_back(l);
        at_point[static_cast<std::size_t>(links[l].second)].push_back(l);
    }
    const auto other = [&](std::size_t l, std::int32_t p) {
        return links[l].first == p ? links[l].second : links[l].first;
    };
    std::vector<bool> taken(links.size(), false);
    // From point p heading `way`, on along unused links that carry straight on; the last point reached.
    const auto walk = [&](std::int32_t p, Vec2 way) {
        for (bool moved = true; moved;) {
            moved = false;
            for (const std::size_t l : at_point[static_cast<std::size_t>(p)]) {
                if (taken[l]) continue;
                const std::int32_t q = other(l, p);
                // The limit is a turn of about 1.1 degrees, measured against the starting link's
                // heading, not the previous link's. A curve turning 1 degree per link therefore
                // stops at the second turn, instead of being flattened into one line.
                if (glm::dot(glm::normalize(at(q) - at(p)), way) < 0.9998f) continue;
                // Each step uses up a link, so the walk ends even on a closed loop.
                taken[l] = true;
                p = q;
                moved = true;
                // The list being iterated belongs to the old point, so the search restarts from
                // the new one.
                break;
            }
        }
        return p;
    };
    std::vector<RoadStretch> out;
    for (std::size_t l = 0; l < links.size(); ++l) {
        if (taken[l]) continue;
        taken[l] = true;
        const Vec2 way = glm::normalize(at(links[l].second) - at(links[l].first));
        // The first walk goes backward from the link's start and the second forward from its end,
        // so the stretch runs from a to b along `way`.
        const std::int32_t a = walk(links[l].first, -way), b = walk(links[l].second, way);
        // Where other roads meet, they cover the joint; a dead end or a bend needs its own.
        const auto open = [&](std::int32_t p) { return at_point[static_cast<std::size_t>(p)].size() <= 2; };
        // The count is of distinct links: one is a dead end, two a bend, three or more a junction.
        out.push_back({at(a), at(b), open(a), open(b)});
    }
    return out;
}

}  // namespace engine
