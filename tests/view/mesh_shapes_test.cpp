/*
 * Checks the geometry of the built-in meshes, building each one by name and examining its raw
 * vertices and indices. A table of shapes supplies the expected size and whether the surface is
 * closed, and the parameterised tests run once for each row. They cover extent, winding and
 * normals, and how triangles share edges; two plain tests then cover name lookup and the bounding
 * radius.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <tuple>

#include "engine/view/MeshShapes.h"

namespace {

using namespace engine;

struct ShapeCase {
    const char* name;
    Vec3 half_extent;  // the documented size, halved
    bool closed;       // a solid: every edge is shared by exactly two triangles
};

// The plane has no height and the quad no depth, so their extent on that axis is 0. The capsule is
// the only one 2 units high.
const ShapeCase kShapes[] = {
    {"box", {0.5f, 0.5f, 0.5f}, true},      {"plane", {0.5f, 0.0f, 0.5f}, false}, {"quad", {0.5f, 0.5f, 0.0f}, false},
    {"cylinder", {0.5f, 0.5f, 0.5f}, true}, {"cone", {0.5f, 0.5f, 0.5f}, true},   {"sphere", {0.5f, 0.5f, 0.5f}, true},
    {"capsule", {0.5f, 1.0f, 0.5f}, true},  {"wedge", {0.5f, 0.5f, 0.5f}, true},
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as ShapeCase.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, FillsItsDocumentedBoxExactly) {
    const MeshData mesh = build_basic_mesh(GetParam().name);
    ASSERT_FALSE(mesh.vertices.empty());
    // The bounds start inside out, so the first vertex replaces both.
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const Vec3 e = GetParam().half_extent;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], -e[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], e[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(MeshShapes, TrianglesFaceTheWayTheirNormalsPointAndNormalsPointOut) {
    const MeshData mesh = build_basic_mesh(GetParam().name);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    ASSERT_FALSE(mesh.indices.empty());
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        // Indices are checked before they are used, as one beyond the vertices would read outside
        // the array.
        for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        // The direction of the cross product depends on the winding and its length is twice the
        // area, so a collapsed triangle gives zero.
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f) << "degenerate triangle " << t / 3;
        // The three normals are added because on round shapes each one differs a little from the
        // flat face.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3 << " winds inwards";
        // Every shape is convex around its origin, so outward normals point away from it.
        const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
        // Plane and quad pass through the origin, so their product is 0. The small negative limit
        // lets them pass despite rounding.
        EXPECT_GE(glm::dot(glm::normalize(face), centre), -1e-4f) << "triangle " << t / 3 << " faces inwards";
    }
    for (const auto& v : mesh.vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
    }
}

TEST_P(MeshShapes, SolidsAreClosedAndFlatShapesAreOneQuad) {
    const MeshData mesh = build_basic_mesh(GetParam().name);
    // Weld by position: seams repeat vertices with other normals or uvs.
    const auto key = [](Vec3 p) {
        // Rounding to steps of 0.0001 turns 0.5 into 5000, so corners that differ only by float
        // noise get equal keys and can be looked up in the map.
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    using Key = decltype(key(Vec3()));
    std::map<std::pair<Key, Key>, int> directed;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const Key from = key(mesh.vertices[mesh.indices[t + k]].position);
            // The remainder closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
            const Key to = key(mesh.vertices[mesh.indices[t + (k + 1) % 3]].position);
            ++directed[{from, to}];
        }
    // A consistently wound surface uses an inner edge once in each direction;
    // edges without their reverse are the rim.
    int rim = 0;
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "an edge is used twice in the same direction";
        if (!directed.count({edge.second, edge.first})) ++rim;
    }
    // A flat shape of two triangles has six directed edges. The diagonal appears once each way and
    // cancels, leaving the four sides as the rim.
    EXPECT_EQ(rim, GetParam().closed ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(All, MeshShapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshShapeNames, EveryNameBuildsAndOthersBuildNothing) {
    for (const auto& name : basic_mesh_names()) {
        EXPECT_TRUE(is_basic_mesh(name));
        EXPECT_FALSE(build_basic_mesh(name).indices.empty()) << name;
    }
    // Names must match exactly: a capital letter or a trailing blank is enough to make one
    // unknown, and an unknown name gives an empty mesh rather than a substitute.
    for (const char* name : {"", "Box", "bus", "box "}) {
        EXPECT_FALSE(is_basic_mesh(name)) << name;
        EXPECT_TRUE(build_basic_mesh(name).vertices.empty()) << name;
    }
}

TEST(MeshShapeNames, BoundingRadiusReachesTheFarthestCorner) {
    // The corner at (0.5, 0.5, 0.5) is the root of 3 times 0.25 away, about 0.866. For the capsule
    // the farthest points are its ends, 1 from the centre.
    EXPECT_NEAR(build_basic_mesh("box").bounding_radius(), std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(build_basic_mesh("sphere").bounding_radius(), 0.5f, 1e-4f);
    EXPECT_NEAR(build_basic_mesh("capsule").bounding_radius(), 1.0f, 1e-4f);
}

}  // namespace
