// The minimap's road geometry: what is built from a road network, and
// which of it a frame hands to the renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/minimap/MinimapRoads.h"
#include "engine/render/MinimapRoadMesh.h"

namespace {

using namespace engine;

// An n x n grid of crossings `step` m apart, every neighbour linked.
MinimapRoads grid(int n, float step) {
    MinimapRoads roads;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            roads.points.emplace_back(step * static_cast<float>(j), 0.0f, step * static_cast<float>(i));
            if (j + 1 < n) roads.link_from.push_back(i * n + j), roads.link_to.push_back(i * n + j + 1);
            if (i + 1 < n) roads.link_from.push_back(i * n + j), roads.link_to.push_back((i + 1) * n + j);
        }
    roads.width = 8.0f;
    return roads;
}

TEST(MinimapRoadMesh, AQuadForEveryUsableLinkAndAJointWhereLinksEnd) {
    MinimapRoads roads;
    roads.points = {Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(100, 0, 50), Vec3(500, 0, 500), Vec3(100, 0, 0)};
    // The last three: an end that is no point, a link to itself, a link of no length.
    roads.link_from = {0, 1, 2, 3, 1};
    roads.link_to = {1, 2, 9, 3, 4};
    roads.width = 10.0f;
    const RoadMesh mesh = build_road_mesh(roads);
    // Two roads and the three points they end in; point 3 is on no road, and neither is 4.
    EXPECT_EQ(mesh.vertices.size(), (2u + 3u) * 6u);
    std::size_t discs = 0;
    for (const MinimapVertex& v : mesh.vertices) discs += v.shape == minimap_shape::disc ? 1 : 0;
    EXPECT_EQ(discs, 3u * 6u);
    roads.width = 0.0f;
    EXPECT_TRUE(build_road_mesh(roads).vertices.empty());
}

TEST(MinimapRoadMesh, ARoadIsAsWideAsTheNetworkSays) {
    MinimapRoads roads;
    roads.points = {Vec3(0, 0, 0), Vec3(0, 0, 40)};
    roads.link_from = {0};
    roads.link_to = {1};
    roads.width = 12.0f;
    const RoadMesh mesh = build_road_mesh(roads);
    ASSERT_FALSE(mesh.cells.empty());
    Vec2 low(1e9f), high(-1e9f);
    for (const RoadCell& cell : mesh.cells) low = glm::min(low, cell.min), high = glm::max(high, cell.max);
    EXPECT_FLOAT_EQ(low.x, -6.0f);
    EXPECT_FLOAT_EQ(high.x, 6.0f);
    // The joints reach half a width past the ends.
    EXPECT_FLOAT_EQ(low.y, -6.0f);
    EXPECT_FLOAT_EQ(high.y, 46.0f);
}

TEST(MinimapRoadMesh, AFrameIsGivenEveryRoadInViewAndFewOutOfIt) {
    const MinimapRoads roads = grid(20, 20.0f);  // 380 m square
    const RoadMesh mesh = build_road_mesh(roads);
    std::size_t in_cells = 0;
    for (const RoadCell& cell : mesh.cells) in_cells += cell.count;
    EXPECT_EQ(in_cells, mesh.vertices.size());

    // A view on one corner of the town.
    const Vec2 low(-30.0f, -30.0f), high(90.0f, 90.0f);
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    road_ranges_in(mesh, low, high, ranges);
    std::vector<bool> given(mesh.vertices.size(), false);
    std::size_t count = 0;
    for (const auto& [first, n] : ranges)
        for (std::size_t i = first; i < first + n; ++i) given[i] = true, ++count;
    EXPECT_LT(count, mesh.vertices.size() / 4);
    for (std::size_t q = 0; q < mesh.vertices.size(); q += 6) {
        Vec2 a(1e9f), b(-1e9f);
        for (std::size_t i = q; i < q + 6; ++i)
            a = glm::min(a, Vec2(mesh.vertices[i].x, mesh.vertices[i].y)),
            b = glm::max(b, Vec2(mesh.vertices[i].x, mesh.vertices[i].y));
        const bool in_view = !(b.x < low.x || b.y < low.y || a.x > high.x || a.y > high.y);
        if (in_view) {
            EXPECT_TRUE(given[q]) << "a quad in view at " << a.x << "," << a.y << " is left out";
        }
    }

    // A view over everything is one range.
    road_ranges_in(mesh, Vec2(-1000.0f), Vec2(1000.0f), ranges);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0], std::make_pair(std::size_t{0}, mesh.vertices.size()));
    road_ranges_in(mesh, Vec2(2000.0f), Vec2(2100.0f), ranges);
    EXPECT_TRUE(ranges.empty());
}

// Stretches as (a, b, open_a, open_b), each the way round the first of its links runs.
struct Stretch {
    Vec2 a, b;
    bool open_a, open_b;
};

void expect_stretches(const MinimapRoads& roads, std::vector<Stretch> expected, const char* what) {
    std::vector<RoadStretch> got = straight_stretches(roads);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (const Stretch& e : expected) {
        const auto same = [&](const RoadStretch& g) {
            const bool forward = glm::length(g.a - e.a) < 1e-3f && glm::length(g.b - e.b) < 1e-3f;
            const bool backward = glm::length(g.a - e.b) < 1e-3f && glm::length(g.b - e.a) < 1e-3f;
            return (forward && g.open_a == e.open_a && g.open_b == e.open_b) ||
                   (backward && g.open_a == e.open_b && g.open_b == e.open_a);
        };
        EXPECT_EQ(std::count_if(got.begin(), got.end(), same), 1)
            << what << ": " << e.a.x << "," << e.a.y << " to " << e.b.x << "," << e.b.y;
    }
}

TEST(MinimapRoadMesh, StraightStretchesJoinLinksThatCarryStraightOnAndEachRoadIsOne) {
    MinimapRoads line;
    line.points = {Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(40, 0, 0), Vec3(60, 0, 0)};
    // Both ways, as a road graph for driving has them, and out of order.
    line.link_from = {2, 0, 1, 1, 3};
    line.link_to = {3, 1, 2, 0, 2};
    expect_stretches(line, {{Vec2(0, 0), Vec2(60, 0), true, true}}, "a straight road of three links");

    MinimapRoads bend = line;
    bend.points[3] = Vec3(40, 0, 20);
    expect_stretches(bend, {{Vec2(0, 0), Vec2(40, 0), true, true}, {Vec2(40, 0), Vec2(40, 20), true, true}},
                     "a bend: two stretches, both open where they meet");

    // A crossing at (20, 0) and a road ending at it from the south (a T).
    MinimapRoads crossing;
    crossing.points = {Vec3(0, 0, 0), Vec3(20, 0, 0), Vec3(40, 0, 0), Vec3(20, 0, 20), Vec3(20, 0, -20)};
    crossing.link_from = {0, 1, 1, 4};
    crossing.link_to = {1, 2, 3, 1};
    expect_stretches(crossing, {{Vec2(0, 0), Vec2(40, 0), true, true}, {Vec2(20, -20), Vec2(20, 20), true, true}},
                     "a crossing: each road straight through it");
    crossing.link_from.pop_back(), crossing.link_to.pop_back();
    expect_stretches(crossing, {{Vec2(0, 0), Vec2(40, 0), true, true}, {Vec2(20, 0), Vec2(20, 20), false, true}},
                     "a T: the road that ends there is closed, the other covers the joint");

    MinimapRoads bad;
    bad.points = {Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(10, 0, 0)};
    bad.link_from = {0, 0, 2};
    bad.link_to = {1, 7, 2};
    expect_stretches(bad, {}, "links of no length, to no point, to themselves");
}

}  // namespace
