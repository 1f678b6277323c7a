#pragma once
// Draws the live dots of every emitter on an active object as soft round
// squares that face the camera, farthest emitter first and the dots of each
// far to near, blended over the world drawn so far, hidden behind it but
// hiding nothing (no depth writes).
//
// A dot is one vertex drawn as a sized point: a software renderer pays for
// every vertex and triangle it sets up far more than for the pixels of a
// small dot, and a point is one vertex and one primitive where a quad is
// four and two. A point is dropped whole when its centre leaves the view
// and may not exceed the driver's largest size, so the few dots that
// straddle the edge of the picture or grow larger than that near the camera
// are drawn as quads instead, after the points of their emitter (both kinds
// are far to near). Everything is placed on the processor and uploaded
// before the frame's first draw: a software renderer finishes every draw
// queued so far before it lets a buffer change. One draw per kind per
// emitter. A dot is 20 bytes (its colour in four bytes), and the dots of an
// emitter that are all of one colour, as a burst's are, are not ordered:
// that blend gives the same picture in any order.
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
        std::size_t as_quads = 0;  // of the particles, those drawn as quads
    };

    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool init(std::string& error);
    // Places and uploads this frame's dots as the camera (`view`, `proj`,
    // a target `height` pixels tall) sees them; before any draw of the frame.
    void prepare(const Scene& scene, const Mat4& view, const Mat4& proj, int height);
    // Into the framebuffer bound now, after the opaque world and the sky.
    Drawn draw(const Mat4& view_proj);

private:
    struct Point {
        float position[3];      // in the world
        float pixels;           // side on the screen
        std::uint8_t color[4];  // 0..255
    };
    struct Corner {
        float position[3];  // in the world
        float corner[2];    // -1..1 across the quad
        float color[4];
    };
    struct Span {
        std::size_t first_point, points, first_quad, quads;
    };
    void order_emitters(const Scene& scene, const Vec3& eye);
    void fill(const ParticleEmitter& emitter, const Mat4& view_proj, const Vec3& eye, const Vec3& ahead,
              const Vec3& right, const Vec3& up, const Vec2& half, float pixels_per_unit);
    void index_quads(std::size_t quads);

    GLuint point_program_ = 0, quad_program_ = 0;
    GLuint point_vao_ = 0, quad_vao_ = 0, point_buffer_ = 0, quad_buffer_ = 0, index_buffer_ = 0;
    GLint point_view_proj_at_ = -1, quad_view_proj_at_ = -1;
    float largest_point_ = 1.0f;  // the driver's largest point side, pixels
    std::size_t indexed_quads_ = 0;
    std::vector<std::pair<float, const ParticleEmitter*>> emitters_;
    std::vector<std::uint64_t> depth_order_;  // far to near: depth bits, then the dot's place
    std::vector<Point> points_;    // of every emitter, in drawing order
    std::vector<Corner> corners_;  // likewise, four per quad
    std::vector<Span> spans_;      // one per emitter
};

}  // namespace engine
