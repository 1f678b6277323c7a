#pragma once
// Draws the live dots of every emitter on an active object as soft round
// quads that face the camera: one instanced draw per emitter, farthest
// emitter first and the dots of each far to near, blended over the world
// drawn so far, hidden behind it but hiding nothing (no depth writes).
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
    // Into the framebuffer bound now, after the opaque world and the sky.
    Drawn draw(const Scene& scene, const Mat4& view_proj, const Mat4& view);

private:
    struct Instance {
        float centre_size[4];  // world position, diameter
        float color[4];
    };
    void order_emitters(const Scene& scene, const Vec3& eye);
    void fill(const ParticleEmitter& emitter, const Vec3& eye, const Vec3& ahead);

    GLuint program_ = 0, vao_ = 0, buffer_ = 0;
    GLint view_proj_at_ = -1, right_at_ = -1, up_at_ = -1;
    std::vector<std::pair<float, const ParticleEmitter*>> emitters_;
    std::vector<std::pair<float, std::uint32_t>> depth_order_;
    std::vector<Instance> instances_;
};

}  // namespace engine
