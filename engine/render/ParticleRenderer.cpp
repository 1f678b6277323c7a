#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/view/ParticleEmitter.h"

namespace engine {

namespace {

const char* const kPointVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in float a_pixels;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_proj;
flat out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_view_proj * vec4(a_position, 1.0);
    gl_PointSize = a_pixels;
}
)";

const char* const kQuadVertex = R"(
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

// A soft disc: full in the middle, fading to nothing at the rim. Both kinds
// share it, so a dot looks the same whichever way it is drawn.
#define PARTICLE_DISC \
    "layout(location = 0) out vec4 o_color;\n" \
    "vec4 disc(vec2 corner, vec4 color) {\n" \
    "    return vec4(color.rgb, color.a * clamp((1.0 - dot(corner, corner)) * 2.5, 0.0, 1.0));\n" \
    "}\n"

const char* const kPointFragment = PARTICLE_DISC R"(
flat in vec4 v_color;
void main() { o_color = disc(gl_PointCoord * 2.0 - 1.0, v_color); }
)";

const char* const kQuadFragment = PARTICLE_DISC R"(
in vec2 v_corner;
flat in vec4 v_color;
void main() { o_color = disc(v_corner, v_color); }
)";

#undef PARTICLE_DISC

// Core profiles ask for the point size range under its plain name, ES under the aliased one.
float driver_largest_point() {
    GLfloat range[2] = {1.0f, 1.0f};
    glGetFloatv(gl::desktop_gl() ? GL_POINT_SIZE_RANGE : GL_ALIASED_POINT_SIZE_RANGE, range);
    if (glGetError() != GL_NO_ERROR || !std::isfinite(range[1])) return 1.0f;
    return std::max(range[1], 1.0f);
}

}  // namespace

ParticleRenderer::~ParticleRenderer() {
    glDeleteProgram(point_program_);
    glDeleteProgram(quad_program_);
    const GLuint arrays[] = {point_vao_, quad_vao_};
    glDeleteVertexArrays(2, arrays);
    const GLuint buffers[] = {point_buffer_, quad_buffer_, index_buffer_};
    glDeleteBuffers(3, buffers);
}

bool ParticleRenderer::init(std::string& error) {
    point_program_ = gl::build_program("particle points", kPointVertex, kPointFragment, error);
    if (!point_program_) return false;
    quad_program_ = gl::build_program("particle quads", kQuadVertex, kQuadFragment, error);
    if (!quad_program_) return false;
    point_view_proj_at_ = glGetUniformLocation(point_program_, "u_view_proj");
    quad_view_proj_at_ = glGetUniformLocation(quad_program_, "u_view_proj");
    largest_point_ = driver_largest_point();

    glGenVertexArrays(1, &point_vao_);
    glGenBuffers(1, &point_buffer_);
    glBindVertexArray(point_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, point_buffer_);
    const auto point_stride = static_cast<GLsizei>(sizeof(Point));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, point_stride, reinterpret_cast<void*>(offsetof(Point, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, point_stride, reinterpret_cast<void*>(offsetof(Point, pixels)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, point_stride,
                          reinterpret_cast<void*>(offsetof(Point, color)));

    glGenVertexArrays(1, &quad_vao_);
    glGenBuffers(1, &quad_buffer_);
    glGenBuffers(1, &index_buffer_);
    glBindVertexArray(quad_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffer_);
    const auto quad_stride = static_cast<GLsizei>(sizeof(Corner));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, quad_stride, reinterpret_cast<void*>(offsetof(Corner, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, quad_stride, reinterpret_cast<void*>(offsetof(Corner, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, quad_stride, reinterpret_cast<void*>(offsetof(Corner, color)));
    glBindVertexArray(0);
    return true;
}

// Two triangles per quad; the list only grows, to the most quads seen at once.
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

// Appends the emitter's dots, far to near, to the points or (at the edge of
// the view or too large for a point) to the quads.
void ParticleRenderer::fill(const ParticleEmitter& emitter, const Mat4& view_proj, const Vec3& eye,
                            const Vec3& ahead, const Vec3& right, const Vec3& up, const Vec2& half,
                            float pixels_per_unit) {
    const auto& dots = emitter.particles();
    // Far to near by one integer sort: a positive float's bits order as the
    // float does, and the dot's place rides in the low half. Dots behind the
    // camera are left out first. Dots of one colour need no order: laying
    // one colour over another by cover a and then b leaves the same as b
    // then a (what shows through is (1 - a)(1 - b) either way), and a burst
    // whose dots were all born together, or an emitter that keeps one
    // colour, is one colour.
    const ParticleEmitter::Particle* first = dots.empty() ? nullptr : &dots.front();
    const bool same_age = std::all_of(dots.begin(), dots.end(),
                                      [&](const ParticleEmitter::Particle& p) { return p.age == first->age; });
    const bool one_colour = same_age || emitter.color_start == emitter.color_end;
    // Born together, they look alike: one look for all.
    const ParticleEmitter::Look shared = first && same_age ? emitter.look_of(*first) : ParticleEmitter::Look{};
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const auto place = [&](const ParticleEmitter::Particle& p) {
        const ParticleEmitter::Look look = same_age ? shared : emitter.look_of(p);
        if (look.size <= 0.0f || look.alpha <= 0.0f) return;
        const glm::vec4 clip = view_proj * glm::vec4(p.position, 1.0f);
        // Behind the camera.
        if (!(clip.w > 0.0f)) return;
        // A dot faces the camera, so all of it lies at its centre's depth.
        if (clip.z < -clip.w || clip.z > clip.w) return;
        const float reach_x = half.x * look.size, reach_y = half.y * look.size;
        if (std::abs(clip.x) > clip.w + reach_x || std::abs(clip.y) > clip.w + reach_y) return;  // off the picture
        const float pixels = look.size * pixels_per_unit / clip.w;
        const bool centre_inside = std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
        if (centre_inside && pixels <= largest_point_) {
            // Under a pixel, a point still fills one: fade it by what it would have covered.
            const float cover = pixels < 1.0f ? pixels * pixels : 1.0f;
            points_.push_back({{p.position.x, p.position.y, p.position.z},
                               std::max(pixels, 1.0f),
                               {byte(look.color.r), byte(look.color.g), byte(look.color.b), byte(look.alpha * cover)}});
            return;
        }
        const Vec3 across = right * (0.5f * look.size), along = up * (0.5f * look.size);
        for (const Vec2 c : {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(-1.0f, 1.0f), Vec2(1.0f, 1.0f)}) {
            const Vec3 at = p.position + across * c.x + along * c.y;
            corners_.push_back({{at.x, at.y, at.z}, {c.x, c.y}, {look.color.r, look.color.g, look.color.b, look.alpha}});
        }
    };
    if (one_colour) {
        for (const ParticleEmitter::Particle& p : dots) place(p);
        return;
    }
    depth_order_.clear();
    for (std::size_t i = 0; i < dots.size(); ++i) {
        const float depth = glm::dot(dots[i].position - eye, ahead);
        if (!(depth > 0.0f)) continue;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &depth, sizeof bits);
        depth_order_.push_back(static_cast<std::uint64_t>(~bits) << 32 | static_cast<std::uint32_t>(i));
    }
    std::sort(depth_order_.begin(), depth_order_.end());
    for (const std::uint64_t key : depth_order_) place(dots[static_cast<std::uint32_t>(key)]);
}

void ParticleRenderer::prepare(const Scene& scene, const Mat4& view, const Mat4& proj, int height) {
    points_.clear();
    corners_.clear();
    spans_.clear();
    const Vec3 eye(glm::inverse(view)[3]);
    order_emitters(scene, eye);
    if (emitters_.empty()) return;
    const Mat4 view_proj = proj * view;
    // The view's rows are the camera's right, up and backward in the world.
    const Vec3 right(view[0][0], view[1][0], view[2][0]);
    const Vec3 up(view[0][1], view[1][1], view[2][1]);
    const Vec3 ahead = -Vec3(view[0][2], view[1][2], view[2][2]);
    // A unit across at depth w is this many pixels tall, divided by w.
    const float pixels_per_unit = std::abs(proj[1][1]) * 0.5f * static_cast<float>(std::max(height, 1));
    // Half a dot's reach across and up the picture, in clip units per unit of size.
    const Vec2 half(0.5f * std::abs(proj[0][0]), 0.5f * std::abs(proj[1][1]));
    for (const auto& [distance, emitter] : emitters_) {
        const std::size_t first_point = points_.size(), first_quad = corners_.size() / 4;
        fill(*emitter, view_proj, eye, ahead, right, up, half, pixels_per_unit);
        const std::size_t points = points_.size() - first_point, quads = corners_.size() / 4 - first_quad;
        if (points + quads > 0) spans_.push_back({first_point, points, first_quad, quads});
    }
    if (!points_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, point_buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points_.size() * sizeof(Point)), points_.data(),
                     GL_STREAM_DRAW);
    }
    if (!corners_.empty()) {
        // The index buffer is part of the vertex array's state: bind that first.
        glBindVertexArray(quad_vao_);
        index_quads(corners_.size() / 4);
        glBindBuffer(GL_ARRAY_BUFFER, quad_buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(Corner)), corners_.data(),
                     GL_STREAM_DRAW);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ParticleRenderer::Drawn ParticleRenderer::draw(const Mat4& view_proj) {
    Drawn drawn;
    if (spans_.empty()) return drawn;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Desktop profiles take the point size from the shader only when asked; ES always does.
    const bool desktop = gl::desktop_gl();
    if (desktop) glEnable(GL_PROGRAM_POINT_SIZE);
    GLuint bound = 0;
    for (const Span& span : spans_) {
        if (span.points > 0) {
            if (bound != point_program_) {
                glUseProgram(point_program_);
                glUniformMatrix4fv(point_view_proj_at_, 1, GL_FALSE, &view_proj[0][0]);
                glBindVertexArray(point_vao_);
                bound = point_program_;
            }
            glDrawArrays(GL_POINTS, static_cast<GLint>(span.first_point), static_cast<GLsizei>(span.points));
            ++drawn.draw_calls;
        }
        if (span.quads > 0) {
            if (bound != quad_program_) {
                glUseProgram(quad_program_);
                glUniformMatrix4fv(quad_view_proj_at_, 1, GL_FALSE, &view_proj[0][0]);
                glBindVertexArray(quad_vao_);
                bound = quad_program_;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(span.first_quad * 6 * sizeof(std::uint32_t)));
            ++drawn.draw_calls;
        }
        drawn.particles += span.points + span.quads;
        drawn.as_quads += span.quads;
    }
    glBindVertexArray(0);
    if (desktop) glDisable(GL_PROGRAM_POINT_SIZE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawn;
}

}  // namespace engine
