/*
 * Generates the basic meshes by name. build_basic_mesh() picks a shape function, which feeds flat
 * faces, grids and discs into a Builder and ends with take(). The Builder collects vertices and
 * triangle indices, turns triangles to agree with their vertex normals and finally drops those
 * without area. Shape functions can therefore list corners in either direction, but their normals
 * must point outwards. A new shape needs its name in basic_mesh_names() and a branch in
 * build_basic_mesh(), and one in is_round_mesh() if segments change it.
 */
#include "engine/view/MeshShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        // Rounding noise (sin of a full turn) would keep poles and seams apart.
        for (int i = 0; i < 3; ++i)
            if (std::abs(p[i]) < 1e-6f) p[i] = 0.0f;
        // Vertices are never merged: corners at the same place may need different normals or
        // texture coordinates, and the returned index belongs to this one alone.
        mesh_.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    // Winds the triangle so that it faces the way its vertex normals point.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_.vertices;
        const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const Vec3 normals = v[a].normal + v[b].normal + v[c].normal;
        // A triangle without area has a zero cross product, so it passes unswapped and is left for
        // drop_degenerate().
        if (glm::dot(face, normals) < 0.0f) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // The corners must follow each other around the face, since the two triangles share the
    // diagonal from a to c. In any crossing order they would overlap and leave a gap.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A flat face from four corners in order around it (top-left first).
    void flat(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
        // C++ may run these four vertex() calls in any order. That does no harm, as each index
        // still arrives at its own corner's place.
        quad(vertex(p0, n, {0, 0}), vertex(p1, n, {1, 0}), vertex(p2, n, {1, 1}), vertex(p3, n, {0, 1}));
    }
    // Rows of vertices from a function of (u, v) in [0, 1]; rows x columns cells.
    template <class F>
    void grid(int columns, int rows, F&& at) {
        // The grid may follow other parts in the same mesh, so its indices count from here.
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        // There is one more vertex than cells each way. The last column repeats the first one's
        // positions with u = 1 instead of 0; sharing them would squeeze the whole picture
        // backwards into the last cell. A cylinder side of 20 segments has 21 x 2 = 42 vertices.
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const Vec2 uv(static_cast<float>(c) / columns, static_cast<float>(r) / rows);
                Vec3 p, n;
                at(uv, p, n);
                vertex(p, n, uv);
            }
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const std::uint32_t i = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                // Cells that shrink to a point (poles, tips) give one real triangle.
                quad(i, i + 1, i + stride + 1, i + stride);
            }
    }
    // A flat disc at height y facing n (up or down).
    void disc(float y, float radius, Vec3 n, int segments) {
        // The disc has vertices of its own even where its rim meets a side, so the edge between
        // them is shaded sharp. The rim closes with a repeated vertex, as in grid().
        const std::uint32_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
        std::uint32_t previous = 0;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * s / segments;
            const Vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
            const std::uint32_t i = vertex(p, n, {0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a)});
            if (s > 0) triangle(centre, previous, i);
            previous = i;
        }
    }
    // Moves the mesh out, so it must be the last call on a Builder.
    MeshData take() {
        drop_degenerate();
        return std::move(mesh_);
    }

private:
    // Removes indices but no vertices, so the remaining indices stay valid without renumbering.
    void drop_degenerate() {
        std::vector<std::uint32_t> kept;
        kept.reserve(mesh_.indices.size());
        const auto& v = mesh_.vertices;
        for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
            const std::uint32_t a = mesh_.indices[t], b = mesh_.indices[t + 1], c = mesh_.indices[t + 2];
            const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
            // The length is twice the triangle's area. The limit has to stay below the thinnest
            // real triangles: at a sphere's pole with 256 segments the length is about 3.7e-6.
            if (glm::length(face) > 1e-6f) kept.insert(kept.end(), {a, b, c});
        }
        mesh_.indices = std::move(kept);
    }
    MeshData mesh_;
};

// Six faces with four vertices each make 24, because a corner needs a different normal on each of
// its three faces.
MeshData box() {
    Builder b;
    const float h = 0.5f;
    b.flat({-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}, {0, 0, -1});
    b.flat({h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}, {0, 0, 1});
    b.flat({-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}, {-1, 0, 0});
    b.flat({h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}, {1, 0, 0});
    b.flat({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    b.flat({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return b.take();
}

MeshData plane() {
    Builder b;
    b.flat({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return b.take();
}

MeshData quad() {
    Builder b;
    b.flat({-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {0, 0, -1});
    return b.take();
}

MeshData cylinder(int segments) {
    Builder b;
    b.grid(segments, 1, [](Vec2 uv, Vec3& p, Vec3& n) {
        const float a = 2.0f * kPi * uv.x;
        n = Vec3(std::sin(a), 0, std::cos(a));
        p = Vec3(n.x * 0.5f, 0.5f - uv.y, n.z * 0.5f);
    });
    b.disc(0.5f, 0.5f, {0, 1, 0}, segments);
    b.disc(-0.5f, 0.5f, {0, -1, 0}, segments);
    return b.take();
}

MeshData cone(int segments) {
    Builder b;
    // The side leans outwards by the slope: height 1 over radius 0.5.
    const float ny = 0.5f / std::sqrt(1.25f), nr = 1.0f / std::sqrt(1.25f);
    // Row 0 lies wholly at the tip, yet its vertices keep separate normals, so the shading runs
    // around the cone up to the point.
    b.grid(segments, 1, [&](Vec2 uv, Vec3& p, Vec3& n) {
        const float a = 2.0f * kPi * uv.x;
        const float r = 0.5f * uv.y;
        p = Vec3(std::sin(a) * r, 0.5f - uv.y, std::cos(a) * r);
        n = Vec3(std::sin(a) * nr, ny, std::cos(a) * nr);
    });
    b.disc(-0.5f, 0.5f, {0, -1, 0}, segments);
    return b.take();
}

MeshData sphere(int segments) {
    Builder b;
    // The polar angle covers half a turn, so half as many rows keep the cells even: 20 segments
    // give 10 rows of 18 degrees.
    b.grid(segments, segments / 2, [](Vec2 uv, Vec3& p, Vec3& n) {
        const float a = 2.0f * kPi * uv.x, polar = kPi * uv.y;
        n = Vec3(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
        p = n * 0.5f;
    });
    return b.take();
}

MeshData capsule(int segments) {
    Builder b;
    // Rows run from the top pole to the bottom one; the middle rows are the straight part.
    const int cap_rows = std::max(segments / 4, 2);
    b.grid(segments, 2 * cap_rows + 1, [cap_rows](Vec2 uv, Vec3& p, Vec3& n) {
        // Recovers the row number from its fraction. Plain truncation could land one row too low
        // where the division rounded down.
        const int row = static_cast<int>(std::lround(uv.y * (2 * cap_rows + 1)));
        const float a = 2.0f * kPi * uv.x;
        const bool top = row <= cap_rows;
        const float polar =
            top ? 0.5f * kPi * row / cap_rows : 0.5f * kPi * (1.0f + float(row - cap_rows - 1) / cap_rows);
        n = Vec3(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
        p = n * 0.5f + Vec3(0, top ? 0.5f : -0.5f, 0);
    });
    return b.take();
}

MeshData wedge() {
    Builder b;
    const float h = 0.5f;
    // The ramp falls 1 over a depth of 1, so its normal leans equally towards +y and +z.
    const Vec3 slope = glm::normalize(Vec3(0, 1, 1));
    b.flat({-h, h, -h}, {h, h, -h}, {h, -h, h}, {-h, -h, h}, slope);
    b.flat({-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}, {0, 0, -1});
    b.flat({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    for (float x : {-h, h}) {
        const Vec3 n(x > 0 ? 1.0f : -1.0f, 0, 0);
        b.triangle(b.vertex({x, h, -h}, n, {0, 0}), b.vertex({x, -h, -h}, n, {0, 1}), b.vertex({x, -h, h}, n, {1, 1}));
    }
    return b.take();
}

}  // namespace

// Measured from the origin, not from the mesh's middle: about 0.866 for the box, 1 for the capsule
// and 0 for an empty mesh.
float MeshData::bounding_radius() const {
    float r = 0.0f;
    for (const auto& v : vertices) r = std::max(r, glm::length(v.position));
    return r;
}

const std::vector<std::string>& basic_mesh_names() {
    static const std::vector<std::string> names = {"box",  "plane",  "quad",    "cylinder",
                                                   "cone", "sphere", "capsule", "wedge"};
    return names;
}

bool is_basic_mesh(const std::string& name) {
    const auto& names = basic_mesh_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

MeshData build_basic_mesh(const std::string& name, int segments) {
    // The lower bound keeps shapes solid: a sphere of 2 segments would have a single row from pole
    // to pole, and all its triangles would collapse.
    segments = std::clamp(segments, 4, 256);
    if (name == "box") return box();
    if (name == "plane") return plane();
    if (name == "quad") return quad();
    if (name == "cylinder") return cylinder(segments);
    if (name == "cone") return cone(segments);
    if (name == "sphere") return sphere(segments);
    if (name == "capsule") return capsule(segments);
    if (name == "wedge") return wedge();
    return {};
}

bool is_round_mesh(const std::string& name) {
    return name == "cylinder" || name == "cone" || name == "sphere" || name == "capsule";
}

}  // namespace engine
