/*
 * Uploads the basic meshes and the pictures to the GPU and owns the GL objects made for them.
 * MeshLibrary::upload runs once, after the instance buffer exists; it builds each mesh, and round
 * ones again with fewer segments, and bind then points a mesh at its place in the shared instance
 * buffer before a draw. TextureLibrary creates a texture the first time its picture is asked for
 * and returns the same one afterwards. Both destructors delete GL objects, so the context must
 * still be current then.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/view/MeshShapes.h"
#include "engine/view/Pictures.h"

namespace engine {

namespace {

// Slots 0 to 2 hold position, normal and uv, so the instance data takes 3 to 8. The shaders must
// use the same numbers.
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;  // four matrix columns, colour, params
constexpr int kTinyMeshSegments = 4;

// The next smaller level of an RGBA picture: each pixel the mean of the two
// by two it covers (one row or column where the larger level has only one).
std::vector<std::uint8_t> half_level(const std::uint8_t* rgba, int width, int height, int& out_width, int& out_height) {
    // Odd sizes round down: a width of 5 gives 2, and the last column of the larger level is not
    // read.
    out_width = std::max(width / 2, 1);
    out_height = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(out_width) * out_height * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c]);
    };
    for (int y = 0; y < out_height; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < out_width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            // Adding 2 before the division rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44
            // / 4 gives 11 where 42 / 4 would give 10.
            for (int c = 0; c < 4; ++c)
                out[(static_cast<std::size_t>(y) * out_width + x) * 4 + c] =
                    static_cast<std::uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    }
    return out;
}

}  // namespace

MeshLibrary::~MeshLibrary() {
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertex_buffer);
        glDeleteBuffers(1, &m.index_buffer);
    }
}

void MeshLibrary::upload(GLuint instance_buffer) {
    instance_buffer_ = instance_buffer;
    const std::vector<std::string>& names = basic_mesh_names();
    // The plain meshes go in first, in the order of names, so the index i below is also the mesh's
    // index in meshes_. This holds only if the library was empty before.
    for (const auto& name : names) add(name, kMeshSegments);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (is_round_mesh(names[i])) {
            const int far = add(names[i] + "@far", kFarMeshSegments);
            const int tiny = add(names[i] + "@tiny", kTinyMeshSegments);
            // All three versions get the same links, so the far and tiny ones can be reached from
            // whichever index the caller holds.
            for (const int m : {static_cast<int>(i), far, tiny}) {
                meshes_[static_cast<std::size_t>(m)].far = far;
                meshes_[static_cast<std::size_t>(m)].tiny = tiny;
            }
        }
    // Unbinds the last mesh, so that a later index-buffer binding does not change its vertex
    // array.
    glBindVertexArray(0);
}

int MeshLibrary::add(const std::string& name, int segments) {
    // The part from '@' on only names the version, so it is cut off to find the shape. Without an
    // '@' find gives npos and the whole name is used.
    const MeshData data = build_basic_mesh(name.substr(0, name.find('@')), segments);
    GpuMesh m;
    m.name = name;
    m.index_count = static_cast<GLsizei>(data.indices.size());
    m.radius = data.bounding_radius();
    m.flat = name == "plane" || name == "quad";
    m.ground = name == "plane";
    glGenVertexArrays(1, &m.vao);
    // Bound before the buffers, because the vertex array records the attribute setup and the index
    // buffer made below.
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.index_buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    for (GLuint a = 0; a < kInstanceAttributes; ++a) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + a);
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        // Their pointers are set by bind.
        glVertexAttribDivisor(kFirstInstanceAttribute + a, 1);
    }
    meshes_.push_back(m);
    data_.push_back(data);
    const int index = static_cast<int>(meshes_.size() - 1);
    by_name_.emplace(name, index);
    // Comes after the push_back, since bind looks the mesh up by its index.
    bind(index, 0);
    return index;
}

int MeshLibrary::find(const std::string& name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}

// Leaves the mesh's vertex array bound, with instance number first as the one a draw starts from.
// OpenGL ES 3.0 has no draw call with a base instance, so the start is put into the pointers
// instead.
void MeshLibrary::bind(int index, std::size_t first) const {
    glBindVertexArray(mesh(index).vao);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    const std::size_t base = first * sizeof(InstanceData);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // Each attribute is four floats, 16 bytes, so the last one (a = 5) starts 80 bytes into the
    // instance. InstanceData must begin with these 24 floats in this order.
    for (GLuint a = 0; a < kInstanceAttributes; ++a)
        glVertexAttribPointer(kFirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
}

TextureLibrary::~TextureLibrary() {
    for (auto& t : textures_) glDeleteTextures(1, &t.second);
}

// An empty name means "white". known, if given, turns false only for a name the registry lacks. A
// newly made texture is left bound, while one found in the cache is not bound.
GLuint TextureLibrary::get(std::string_view picture, bool* known) {
    const std::string_view key = picture.empty() ? std::string_view("white") : picture;
    if (known) *known = true;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    PicturePtr pic = picture_registry().find(std::string(key));
    if (!pic) {
        if (known) *known = false;
        // Each unknown name is warned about once, not at every draw. It is not cached as a
        // texture, so a picture registered later is still found.
        if (reported_.find(key) == reported_.end()) {
            reported_.emplace(key);
            Log::warning("RENDER: unknown picture '" + std::string(key) + "', drawn plain");
        }
        return white();
    }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Sets the unpack state this upload relies on, whatever was set before: rows are tightly
    // packed, and RGBA rows are multiples of 4 bytes anyway.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic->rgba.data());
    // The smaller levels are made here: a software renderer compiles a shader
    // for glGenerateMipmap, which costs it a tenth of a second the first time.
    std::vector<std::uint8_t> level;
    const std::uint8_t* larger = pic->rgba.data();
    // Runs down to 1 by 1, for example 8 by 2, 4 by 1, 2 by 1, 1 by 1. A mipmapped filter needs
    // the full chain, or the texture counts as incomplete.
    for (int n = 1, w = pic->width, h = pic->height; w > 1 || h > 1; ++n) {
        int lw = 0, lh = 0;
        // half_level has finished reading larger, which may point into level, before the
        // assignment replaces level's contents.
        level = half_level(larger, w, h, lw, lh);
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        larger = level.data();
        w = lw;
        h = lh;
    }
    const GLint wrap = pic->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    textures_.emplace(std::string(key), tex);
    return tex;
}

}  // namespace engine
