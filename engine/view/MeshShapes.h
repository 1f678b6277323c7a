#pragma once
// The basic meshes, generated in code. Every shape is centred on its
// object's origin and sized by the object's scale:
//   box       1 x 1 x 1
//   plane     1 x 1 on x and z, facing up (+y), y = 0
//   quad      1 x 1 on x and y, facing back (-z), z = 0
//   cylinder  diameter 1, height 1, along y
//   cone      base diameter 1 at y = -0.5, tip at y = 0.5
//   sphere    diameter 1
//   capsule   diameter 1, height 2, along y
//   wedge     a 1 x 1 x 1 ramp: full height at -z, down to nothing at +z
// Triangles wind counter-clockwise seen from the side their normal points to
// (cross(b - a, c - a) points out). Texture v grows downwards on side faces,
// so pictures stand upright.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles

    // The smallest sphere around the origin that holds every vertex.
    float bounding_radius() const;
};

const std::vector<std::string>& basic_mesh_names();
bool is_basic_mesh(const std::string& name);
// Round shapes are made of this many segments around (clamped to 4..256);
// fewer suit things far away.
constexpr int kMeshSegments = 20;
constexpr int kFarMeshSegments = 8;

// The shape of that name; empty for a name that is not a basic mesh.
MeshData build_basic_mesh(const std::string& name, int segments = kMeshSegments);
// Cylinder, cone, sphere and capsule: the shapes that segments change.
bool is_round_mesh(const std::string& name);

}  // namespace engine
