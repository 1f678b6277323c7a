#pragma once
// Draws the live dots of every emitter on an active object as soft round
// quads that face the camera: one draw of one streamed vertex buffer per
// emitter, farthest emitter first and the dots of each far to near, blended
// over the world drawn so far, hidden behind it but hiding nothing (no depth
// writes). The corners are placed on the processor (software renderers pay
// dearly per instance, and four corners are little to upload) and uploaded
// before the frame's first draw: a software renderer finishes every draw
// queued so far before it lets a buffer change.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Gl.h"

namespace engine {

class Scene;
class ParticleEmitter;

class ParticleRenderer {
public:
    struct Drawn {
        std::size_t particles = 0;
        std::size_t draw_calls = 0;
    };

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool init(std::string& error);
    // Places and uploads this frame's dots as `view` sees them; before any draw of the frame.
    void prepare(const Scene& scene, const Mat4& view);
    // Into the framebuffer bound now, after the opaque world and the sky.
    Drawn draw(const Mat4& view_proj);

private:
    struct Corner {
        float position[3];  // in the world
        float corner[2];    // -1..1 across the quad
        float color[4];
    };
    struct Span {
        std::size_t first_quad, quads;
    };
    void order_emitters(const Scene& scene, const Vec3& eye);
    void fill(const ParticleEmitter& emitter, const Vec3& eye, const Vec3& ahead, const Vec3& right, const Vec3& up);
    void index_quads(std::size_t quads);

    GLuint program_ = 0, vao_ = 0, buffer_ = 0, index_buffer_ = 0;
    GLint view_proj_at_ = -1;
    std::size_t indexed_quads_ = 0;
    std::vector<std::pair<float, const ParticleEmitter*>> emitters_;
    std::vector<std::pair<float, std::uint32_t>> depth_order_;
    std::vector<Corner> corners_;  // of every emitter, in drawing order
    std::vector<Span> spans_;      // one per emitter
};

}  // namespace engine
