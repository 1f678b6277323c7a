#include "engine/render/MinimapRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Scene.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapFrame.h"
#include "engine/minimap/MinimapRoads.h"
#include "engine/render/MinimapShaders.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
const glm::vec4 kOutline(0.04f, 0.05f, 0.06f, 0.9f);

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

glm::vec4 rgba(const Vec3& c, float a) {
    return glm::vec4(glm::clamp(c, Vec3(0.0f), Vec3(1.0f)), std::clamp(finite_or(a, 1.0f), 0.0f, 1.0f));
}

using Vertex = MinimapRenderer::Vertex;

constexpr float kPlain = minimap_shape::plain, kDisc = minimap_shape::disc, kBackground = minimap_shape::background;

Vertex vertex(Vec2 p, Vec2 uv, glm::vec4 c, float shape) { return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, shape}; }

}  // namespace

MinimapRenderer::~MinimapRenderer() {
    for (const Program& p : programs_) glDeleteProgram(p.id);
    const GLuint buffers[] = {road_buffer_, buffer_};
    const GLuint arrays[] = {road_vao_, vao_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(2, arrays);
}

void MinimapRenderer::make_vertex_array(GLuint& vao, GLuint& buffer) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    const auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 1, offsetof(Vertex, shape));
    glBindVertexArray(0);
}

bool MinimapRenderer::build(Program& p, bool picture, std::string& error) {
    p.id = gl::build_program("minimap", shaders::kMinimapVertex, shaders::kMinimapFragment, error,
                             std::string("#define PICTURE ") + (picture ? "1" : "0") + "\n");
    if (!p.id) return false;
    glUseProgram(p.id);
    glUniform1i(glGetUniformLocation(p.id, "u_texture"), 0);
    p.transform = glGetUniformLocation(p.id, "u_transform");
    p.screen = glGetUniformLocation(p.id, "u_screen");
    p.tint = glGetUniformLocation(p.id, "u_tint");
    p.clip_centre = glGetUniformLocation(p.id, "u_clip_centre");
    p.clip_radius = glGetUniformLocation(p.id, "u_clip_radius");
    p.clip_round = glGetUniformLocation(p.id, "u_clip_round");
    p.rim = glGetUniformLocation(p.id, "u_rim");
    p.rim_color = glGetUniformLocation(p.id, "u_rim_color");
    return true;
}

bool MinimapRenderer::init(TextureLibrary& textures, std::string& error) {
    textures_ = &textures;
    if (!build(programs_[0], false, error) || !build(programs_[1], true, error)) return false;
    make_vertex_array(road_vao_, road_buffer_);
    make_vertex_array(vao_, buffer_);
    return true;
}

void MinimapRenderer::begin_frame(const Scene& scene) {
    maps_.clear();
    for (const MinimapController* map : scene.index().all_components<MinimapController>(false))
        if (const Object* panel = map->panel.get(); panel && map->active_and_enabled()) maps_.emplace_back(panel, map);
}

const MinimapController* MinimapRenderer::map_of(const Object& panel) const {
    for (const auto& [object, map] : maps_)
        if (object == &panel) return map;
    return nullptr;
}

void MinimapRenderer::upload_roads(const MinimapRoads* roads) {
    const ObjectRef holder(roads ? &roads->object() : nullptr);
    const std::size_t points = roads ? roads->points.size() : 0;
    const std::size_t links = roads ? std::min(roads->link_from.size(), roads->link_to.size()) : 0;
    const float width = roads ? finite_or(roads->width, 0.0f) : 0.0f;
    if (holder == road_holder_ && points == road_points_ && links == road_links_ && width == road_width_) return;
    road_holder_ = holder;
    road_points_ = points;
    road_links_ = links;
    road_width_ = width;
    road_view_ = roads ? build_road_mesh(*roads) : RoadMesh();
    glBindBuffer(GL_ARRAY_BUFFER, road_buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(road_view_.vertices.size() * sizeof(Vertex)),
                 road_view_.vertices.data(), GL_STATIC_DRAW);
    road_count_ = static_cast<GLsizei>(road_view_.vertices.size());
    road_view_.vertices = {};
    ++road_builds_;
}

void MinimapRenderer::open_batch(GLuint texture, float clip) {
    if (batches_.size() > sealed_ && batches_.back().texture == texture && batches_.back().clip_radius == clip) return;
    batches_.push_back({vertices_.size(), 0, texture, clip});
}

void MinimapRenderer::add_quad(Vec2 centre, Vec2 half, glm::vec4 colour, float shape, GLuint texture, float clip) {
    open_batch(texture, clip);
    const Vertex a = vertex(centre + Vec2(-half.x, -half.y), {0, 0}, colour, shape);
    const Vertex b = vertex(centre + Vec2(half.x, -half.y), {1, 0}, colour, shape);
    const Vertex c = vertex(centre + Vec2(half.x, half.y), {1, 1}, colour, shape);
    const Vertex d = vertex(centre + Vec2(-half.x, half.y), {0, 1}, colour, shape);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    batches_.back().count += 6;
}

void MinimapRenderer::add_markers(const MinimapFrame& frame, const MinimapController& map) {
    const float half = std::clamp(finite_or(map.marker_size, 0.0f), 0.0f, 1.0f) * frame.radius;
    if (half < 0.5f) return;
    const float clip = frame.radius;
    const std::vector<MinimapMarker*> markers = map.visible_markers();
    std::vector<std::pair<Vec2, const MinimapMarker*>> pictures;
    // Dots first, then the pictures: a few draws, whatever the order of the markers.
    for (const MinimapMarker* marker : markers) {
        Vec2 at;
        if (!map.marker_place(frame, *marker, half, at)) continue;
        if (!marker->icon.empty()) {
            pictures.emplace_back(at, marker);
            continue;
        }
        add_quad(at, Vec2(half * 1.3f), kOutline, kDisc, 0, clip);
        add_quad(at, Vec2(half), rgba(marker->color, 1.0f), kDisc, 0, clip);
    }
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second->icon < b.second->icon; });
    for (const auto& [at, marker] : pictures)
        add_quad(at, Vec2(half), rgba(marker->color, 1.0f), kPlain, textures_->get(marker->icon), clip);
}

void MinimapRenderer::add_arrow(const MinimapFrame& frame, const MinimapController& map, float size) {
    if (!map.target.get() || size < 1.0f) return;
    const float turn = frame.screen_turn(map.target_yaw()) * kRadiansPerDegree;
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec2 at = frame.to_screen(map.centre());
    // A head pointing up with a notch at its back, turned clockwise on the screen.
    const Vec2 shape[4] = {{0.0f, -1.0f}, {0.75f, 0.85f}, {0.0f, 0.4f}, {-0.75f, 0.85f}};
    const auto place = [&](Vec2 p, float scale) {
        p *= size * scale;
        return at + Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    };
    open_batch(0, frame.radius);
    for (const auto& [scale, colour] : {std::pair{1.35f, kOutline}, std::pair{1.0f, rgba(map.arrow_color, 1.0f)}}) {
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = vertex(place(shape[i], scale), {0.5f, 0.5f}, colour, kPlain);
        vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        batches_.back().count += 6;
    }
}

void MinimapRenderer::draw_batches(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
        const Batch& b = batches_[i];
        const Program& p = programs_[b.texture ? 1 : 0];
        glUseProgram(p.id);
        glUniform1f(p.clip_radius, b.clip_radius);
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
}

void MinimapRenderer::draw_roads(const MinimapFrame& frame, const MinimapController& map, float clip) {
    upload_roads(map.road_network());
    drawn_road_vertices_ = 0;
    if (road_count_ == 0) return;
    const Program& p = programs_[0];
    const std::array<float, 6> m = frame.world_to_screen();
    const float transform[9] = {m[0], m[1], 0.0f, m[2], m[3], 0.0f, m[4], m[5], 1.0f};
    glUseProgram(p.id);
    glUniformMatrix3fv(p.transform, 1, GL_FALSE, transform);
    const glm::vec4 tint = rgba(map.road_color, 1.0f);
    glUniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1f(p.clip_radius, clip);
    glBindVertexArray(road_vao_);
    Vec2 low, high;
    frame.world_box(low, high);
    road_ranges_in(road_view_, low, high, road_ranges_);
    for (const auto& [first, count] : road_ranges_) {
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        drawn_road_vertices_ += count;
    }
    // Back to the identity for what comes in screen pixels.
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix3fv(p.transform, 1, GL_FALSE, identity);
    glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    glBindVertexArray(vao_);
}

void MinimapRenderer::set_frame(const MinimapFrame& frame, const MinimapController& map, float rim, Vec2 screen) {
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const glm::vec4 rim_colour = rgba(map.rim_color, 1.0f);
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniformMatrix3fv(p.transform, 1, GL_FALSE, identity);
        glUniform2f(p.screen, screen.x, screen.y);
        glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform2f(p.clip_centre, frame.centre.x, frame.centre.y);
        glUniform1f(p.clip_round, frame.round ? 1.0f : 0.0f);
        glUniform1f(p.rim, rim);
        glUniform3f(p.rim_color, rim_colour.r, rim_colour.g, rim_colour.b);
    }
}

void MinimapRenderer::draw(const MinimapController& map, const UiRect& rect, Vec2 screen) {
    const float radius = std::floor(std::min(rect.size.x, rect.size.y) * 0.5f);
    if (!(radius >= 4.0f) || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const MinimapFrame frame = map.frame(rect.center(), radius);
    const float rim = std::max(1.5f, radius * 0.035f);
    vertices_.clear();
    batches_.clear();
    sealed_ = 0;
    add_quad(frame.centre, Vec2(radius), rgba(map.background_color, map.background_alpha), kBackground, 0, radius);
    // What comes next is drawn over the roads, so in batches of its own.
    const std::size_t under_roads = sealed_ = batches_.size();
    add_markers(frame, map);
    add_arrow(frame, map, std::clamp(finite_or(map.arrow_size, 0.0f), 0.0f, 1.0f) * radius);

    set_frame(frame, map, rim, screen);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Only the map's box is touched: roads far outside it cost nothing to rasterise.
    const int left = static_cast<int>(std::floor(frame.centre.x - radius));
    const int top = static_cast<int>(std::floor(frame.centre.y - radius));
    const int side = static_cast<int>(std::ceil(2.0f * radius)) + 1;
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, static_cast<int>(screen.y) - top - side, side, side);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    draw_batches(0, under_roads);
    // The roads stay inside the rim.
    draw_roads(frame, map, radius - rim);
    draw_batches(under_roads, batches_.size());
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
