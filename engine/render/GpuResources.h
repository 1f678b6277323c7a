#pragma once
// What the renderer keeps on the GPU: the basic meshes, uploaded once with
// their instance attributes wired to a shared per-frame buffer, and the
// generated pictures as textures, uploaded on first use.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Gl.h"
#include "engine/view/MeshShapes.h"

namespace engine {

// One instance of a mesh: 96 bytes, as the world shaders read it.
struct InstanceData {
    float model[16];
    float color[4];   // rgb, emission
    float params[4];  // texture tiling, unused
};

struct GpuMesh {
    std::string name;
    GLuint vao = 0;
    GLuint vertex_buffer = 0;
    GLuint index_buffer = 0;
    GLsizei index_count = 0;
    float radius = 0.0f;
    // One-sided shapes are drawn from both sides.
    bool flat = false;
    bool ground = false;
    // The same shape with fewer triangles, for far away and for shadows; -1 for none.
    int far = -1;
    // Fewer still, for round things only a few pixels thick on screen; -1 for none.
    int tiny = -1;
};

class MeshLibrary {
public:
    MeshLibrary() = default;
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void upload(GLuint instance_buffer);
    std::size_t triangles(int index) const { return static_cast<std::size_t>(mesh(index).index_count / 3); }
    // The shape as built, for placing copies of it on the processor.
    const MeshData& data(int index) const { return data_[static_cast<std::size_t>(index)]; }
    // Index of a basic mesh, or -1.
    int find(const std::string& name) const;
    const GpuMesh& mesh(int index) const { return meshes_[static_cast<std::size_t>(index)]; }
    std::size_t size() const { return meshes_.size(); }
    // Points the mesh's instance attributes at `first` instances into the buffer.
    void bind(int index, std::size_t first) const;

private:
    int add(const std::string& name, int segments);

    std::vector<GpuMesh> meshes_;
    std::vector<MeshData> data_;
    std::unordered_map<std::string, int> by_name_;
    GLuint instance_buffer_ = 0;
};

class TextureLibrary {
public:
    TextureLibrary() = default;
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The texture of a generated picture; an empty or unknown name gives
    // plain white (unknown names are reported once). `known`, when given,
    // tells whether the name had a picture of its own: only then is the
    // answer the same for good.
    GLuint get(std::string_view picture, bool* known = nullptr);
    GLuint white() { return get(""); }
    // The minifying filter of textures made from now on.
    void set_min_filter(GLint filter) { min_filter_ = filter; }

private:
    std::map<std::string, GLuint, std::less<>> textures_;
    std::set<std::string, std::less<>> reported_;
    GLint min_filter_ = GL_LINEAR_MIPMAP_LINEAR;
};

}  // namespace engine
