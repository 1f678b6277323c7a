#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/view/ParticleEmitter.h"

namespace engine {

namespace {

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
out vec2 v_corner;
flat out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// A soft disc: full in the middle, fading to nothing at the rim.
const char* const kParticleFragment = R"(
in vec2 v_corner;
flat in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    float alpha = v_color.a * clamp((1.0 - dot(v_corner, v_corner)) * 2.5, 0.0, 1.0);
    o_color = vec4(v_color.rgb, alpha);
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
    glDeleteBuffers(1, &index_buffer_);
}

bool ParticleRenderer::init(std::string& error) {
    program_ = gl::build_program("particles", kParticleVertex, kParticleFragment, error);
    if (!program_) return false;
    view_proj_at_ = glGetUniformLocation(program_, "u_view_proj");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Corner));
    const auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Corner, position));
    attribute(1, 2, offsetof(Corner, corner));
    attribute(2, 4, offsetof(Corner, color));
    glBindVertexArray(0);
    return true;
}

// Two triangles per quad; the list only grows, to the most dots seen at once.
void ParticleRenderer::index_quads(std::size_t quads) {
    if (quads <= indexed_quads_) return;
    std::vector<std::uint32_t> indices;
    indices.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q)
        for (std::uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    indexed_quads_ = quads;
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

// Appends the emitter's dots to the corners, far to near.
void ParticleRenderer::fill(const ParticleEmitter& emitter, const Vec3& eye, const Vec3& ahead, const Vec3& right,
                            const Vec3& up) {
    const auto& dots = emitter.particles();
    depth_order_.clear();
    for (std::size_t i = 0; i < dots.size(); ++i)
        depth_order_.push_back({glm::dot(dots[i].position - eye, ahead), static_cast<std::uint32_t>(i)});
    std::sort(depth_order_.begin(), depth_order_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, i] : depth_order_) {
        if (depth <= 0.0f) break;  // the rest are behind the camera
        const ParticleEmitter::Particle& p = dots[i];
        const ParticleEmitter::Look look = emitter.look_of(p);
        if (look.size <= 0.0f || look.alpha <= 0.0f) continue;
        const Vec3 across = right * (0.5f * look.size), along = up * (0.5f * look.size);
        for (const Vec2 c : {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(-1.0f, 1.0f), Vec2(1.0f, 1.0f)}) {
            const Vec3 at = p.position + across * c.x + along * c.y;
            corners_.push_back({{at.x, at.y, at.z}, {c.x, c.y}, {look.color.r, look.color.g, look.color.b, look.alpha}});
        }
    }
}

void ParticleRenderer::prepare(const Scene& scene, const Mat4& view) {
    corners_.clear();
    spans_.clear();
    const Vec3 eye(glm::inverse(view)[3]);
    order_emitters(scene, eye);
    if (emitters_.empty()) return;
    // The view's rows are the camera's right, up and backward in the world.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    const Vec3 ahead = -Vec3(view[0][2], view[1][2], view[2][2]);
    for (const auto& [distance, emitter] : emitters_) {
        const std::size_t first = corners_.size() / 4;
        fill(*emitter, eye, ahead, right, up);
        if (corners_.size() / 4 > first) spans_.push_back({first, corners_.size() / 4 - first});
    }
    if (corners_.empty()) return;
    // The index buffer is part of the vertex array's state: bind that first.
    glBindVertexArray(vao_);
    index_quads(corners_.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner)), corners_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(0);
}

ParticleRenderer::Drawn ParticleRenderer::draw(const Mat4& view_proj) {
    Drawn drawn;
    if (spans_.empty()) return drawn;
    glUseProgram(program_);
    glUniformMatrix4fv(view_proj_at_, 1, GL_FALSE, &view_proj[0][0]);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(vao_);
    for (const Span& span : spans_) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(span.first_quad * 6 * sizeof(std::uint32_t)));
        drawn.particles += span.quads;
        ++drawn.draw_calls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace engine
