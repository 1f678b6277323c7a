#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/view/ParticleEmitter.h"

namespace engine {

namespace {

// The four corners come from the vertex number, so only the dots are uploaded.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 a_centre_size;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_proj;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
flat out vec4 v_color;
void main() {
    v_corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 offset = (u_right * v_corner.x + u_up * v_corner.y) * (0.5 * a_centre_size.w);
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_centre_size.xyz + offset, 1.0);
}
)";

// A soft disc: full in the middle, fading to nothing at the rim.
const char* const kParticleFragment = R"(
in vec2 v_corner;
flat in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    float alpha = v_color.a * clamp((1.0 - dot(v_corner, v_corner)) * 2.5, 0.0, 1.0);
    if (alpha < 0.004) discard;
    o_color = vec4(v_color.rgb, alpha);
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

bool ParticleRenderer::init(std::string& error) {
    program_ = gl::build_program("particles", kParticleVertex, kParticleFragment, error);
    if (!program_) return false;
    view_proj_at_ = glGetUniformLocation(program_, "u_view_proj");
    right_at_ = glGetUniformLocation(program_, "u_right");
    up_at_ = glGetUniformLocation(program_, "u_up");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(Instance), nullptr, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, centre_size)));
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::order_emitters(const Scene& scene, const Vec3& eye) {
    emitters_.clear();
    for (const ParticleEmitter* e : scene.index().all_components<ParticleEmitter>(false)) {
        if (!e->enabled() || e->live_count() == 0) continue;
        const Vec3 d = e->object().position() - eye;
        emitters_.push_back({glm::dot(d, d), e});
    }
    // Blending needs the far ones first.
    std::sort(emitters_.begin(), emitters_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
}

void ParticleRenderer::fill(const ParticleEmitter& emitter, const Vec3& eye, const Vec3& ahead) {
    const auto& dots = emitter.particles();
    depth_order_.clear();
    for (std::size_t i = 0; i < dots.size(); ++i)
        depth_order_.push_back({glm::dot(dots[i].position - eye, ahead), static_cast<std::uint32_t>(i)});
    std::sort(depth_order_.begin(), depth_order_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.clear();
    for (const auto& [depth, i] : depth_order_) {
        if (depth <= 0.0f) break;  // the rest are behind the camera
        const ParticleEmitter::Particle& p = dots[i];
        const ParticleEmitter::Look look = emitter.look_of(p);
        if (look.size <= 0.0f || look.alpha <= 0.0f) continue;
        instances_.push_back({{p.position.x, p.position.y, p.position.z, look.size},
                              {look.color.r, look.color.g, look.color.b, look.alpha}});
    }
}

ParticleRenderer::Drawn ParticleRenderer::draw(const Scene& scene, const Mat4& view_proj, const Mat4& view) {
    Drawn drawn;
    const Mat4 camera = glm::inverse(view);
    const Vec3 eye(camera[3]);
    order_emitters(scene, eye);
    if (emitters_.empty()) return drawn;
    // The view's rows are the camera's right, up and backward in the world.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    const Vec3 ahead = -Vec3(view[0][2], view[1][2], view[2][2]);
    glUseProgram(program_);
    glUniformMatrix4fv(view_proj_at_, 1, GL_FALSE, &view_proj[0][0]);
    glUniform3f(right_at_, right.x, right.y, right.z);
    glUniform3f(up_at_, up.x, up.y, up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    for (const auto& [distance, emitter] : emitters_) {
        fill(*emitter, eye, ahead);
        if (instances_.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                     instances_.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
        drawn.particles += instances_.size();
        ++drawn.draw_calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace engine
