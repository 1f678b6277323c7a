#include "engine/render/MinimapRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/minimap/MinimapController.h"
#include "engine/minimap/MinimapFrame.h"
#include "engine/minimap/MinimapRoads.h"
#include "engine/render/MinimapShaders.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
const glm::vec4 kOutline(0.04f, 0.05f, 0.06f, 0.9f);
// A dot's outline ring, as a share of the dot's radius.
constexpr float kOutlineScale = 1.3f;
// The largest road texture: what every phone's GPU takes, 4 MB of one channel.
constexpr int kMaxRoadTexture = 2048;
// Empty texels round the network, so the clamped edge reads as no road.
constexpr int kRoadMargin = 2;
// The coarsest road texture, texels per world unit.
constexpr float kCoarsest = 1.0f / 16.0f;

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

glm::vec4 rgba(const Vec3& c, float a) {
    return glm::vec4(glm::clamp(c, Vec3(0.0f), Vec3(1.0f)), std::clamp(finite_or(a, 1.0f), 0.0f, 1.0f));
}

using Vertex = MinimapRenderer::Vertex;

constexpr float kPlainShape = minimap_shape::plain, kRingedDisc = minimap_shape::ringed_disc,
                kPictureShape = minimap_shape::picture;
// Sides of the polygons a round map is drawn on: enough that the ground
// polygon strays less than a pixel inside its circle, so the ring round it,
// which pays for the cut, stays a few pixels wide; a multiple of four.
int map_sides(float radius) {
    if (!(radius > 2.0f)) return 16;
    const float step = std::acos(1.0f - 1.0f / radius);
    return std::clamp(4 * static_cast<int>(std::ceil(3.14159265f / step / 4.0f)), 16, 128);
}

Vertex vertex(Vec2 p, Vec2 uv, glm::vec4 c, float shape) {
    return Vertex{p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, shape};
}

// Triangles filling a convex polygon, its corners in order: an ear off every
// other corner, again and again on the polygon left. A software renderer
// shades a block of pixels once for every triangle that touches it, so the
// inner edges should be short: these are about three quarters of those of
// a fan from the centre.
void triangulate(std::vector<Vertex> corners, std::vector<Vertex>& into) {
    std::vector<Vertex> left;
    while (corners.size() > 3) {
        const std::size_t n = corners.size();
        left.clear();
        for (std::size_t i = 0; i + 1 < n; i += 2) {
            into.insert(into.end(), {corners[i], corners[i + 1], corners[(i + 2) % n]});
            left.push_back(corners[i]);
        }
        if (n % 2 == 1) left.push_back(corners[n - 1]);
        corners.swap(left);
    }
    if (corners.size() == 3) into.insert(into.end(), corners.begin(), corners.end());
}

// The part of the convex polygon `shape` inside the convex polygon `window`,
// both in order round their insides (either way round).
std::vector<Vec2> clip_convex(std::vector<Vec2> shape, const std::vector<Vec2>& window, Vec2 inside_point) {
    const auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < window.size() && !shape.empty(); ++i) {
        const Vec2 a = window[i], edge = window[(i + 1) % window.size()] - a;
        const float side = cross(edge, inside_point - a) >= 0.0f ? 1.0f : -1.0f;
        const auto in = [&](Vec2 p) { return side * cross(edge, p - a) >= 0.0f; };
        out.clear();
        for (std::size_t j = 0; j < shape.size(); ++j) {
            const Vec2 p = shape[j], q = shape[(j + 1) % shape.size()];
            const bool p_in = in(p), q_in = in(q);
            if (p_in) out.push_back(p);
            if (p_in != q_in) {
                const float dp = cross(edge, p - a), dq = cross(edge, q - a);
                out.push_back(p + (q - p) * (dp / (dp - dq)));
            }
        }
        shape.swap(out);
    }
    return shape;
}

// The texture's detail for a map of this many pixels per world unit: the
// next power of two up, so a texel is never larger than a pixel and at
// most two of them fall on one.
float detail_for(float pixels_per_unit) {
    if (!(pixels_per_unit > kCoarsest)) return kCoarsest;
    return std::exp2(std::ceil(std::log2(std::min(pixels_per_unit, 64.0f))));
}

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

}  // namespace

MinimapRenderer::~MinimapRenderer() {
    for (const Program& p : programs_) glDeleteProgram(p.id);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &road_texture_.texture);
    glDeleteFramebuffers(1, &road_texture_.framebuffer);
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

bool MinimapRenderer::build(Program& p, Kind kind, std::string& error) {
    const auto define = [](const char* name, bool on) {
        return std::string("#define ") + name + (on ? " 1\n" : " 0\n");
    };
    const std::string defines = define("GROUND", kind == kGround) + define("ROADS", kind == kRoads) +
                                define("EDGE", kind == kEdge) + define("PICTURE", kind == kPicture) +
                                "#define OUTLINE_INNER " + std::to_string(1.0f / kOutlineScale) + "\n";
    p.id = gl::build_program("minimap", shaders::kMinimapVertex, shaders::kMinimapFragment, error, defines);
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
    p.background = glGetUniformLocation(p.id, "u_background");
    glUniform4f(glGetUniformLocation(p.id, "u_outline"), kOutline.r, kOutline.g, kOutline.b, kOutline.a);
    glUniformMatrix3fv(p.transform, 1, GL_FALSE, kIdentity);
    glUniform4f(p.tint, 1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

bool MinimapRenderer::init(TextureLibrary& textures, std::string& error) {
    textures_ = &textures;
    for (const Kind kind : {kFlat, kGround, kRoads, kEdge, kPicture})
        if (!build(programs_[kind], kind, error)) return false;
    make_vertex_array(vao_, buffer_);
    glGenTextures(1, &road_texture_.texture);
    glGenFramebuffers(1, &road_texture_.framebuffer);
    return true;
}

void MinimapRenderer::begin_frame(const Scene& scene) {
    wanted_before_ = wanted_now_;
    wanted_now_ = 0.0f;
    maps_.clear();
    for (const MinimapController* map : scene.index().all_components<MinimapController>(false))
        if (const Object* panel = map->panel.get(); panel && map->active_and_enabled()) maps_.emplace_back(panel, map);
}

const MinimapController* MinimapRenderer::map_of(const Object& panel) const {
    for (const auto& [object, map] : maps_)
        if (object == &panel) return map;
    return nullptr;
}

void MinimapRenderer::prepare_roads(const MinimapRoads* roads, float pixels_per_unit) {
    const float wanted = detail_for(pixels_per_unit);
    wanted_now_ = std::max(wanted_now_, wanted);
    const ObjectRef holder(roads ? &roads->object() : nullptr);
    const std::size_t points = roads ? roads->points.size() : 0;
    const std::size_t links = roads ? std::min(roads->link_from.size(), roads->link_to.size()) : 0;
    const float width = roads ? finite_or(roads->width, 0.0f) : 0.0f;
    const bool same_network =
        road_drawn_ && holder == road_holder_ && points == road_points_ && links == road_links_ && width == road_width_;
    // Finer when this map needs it (unless the texture is as large as it
    // gets), coarser only when no map of this frame or the last needs more.
    const float have = road_texture_.texels_per_unit;
    const bool at_largest = std::max(road_texture_.width, road_texture_.height) >= kMaxRoadTexture;
    const bool finer = wanted > have && !at_largest;
    const bool coarser = std::max({wanted, wanted_now_, wanted_before_}) < have;
    if (same_network && !finer && !coarser) return;
    road_holder_ = holder;
    road_points_ = points;
    road_links_ = links;
    road_width_ = width;
    road_drawn_ = true;
    stretches_ = roads ? straight_stretches(*roads) : std::vector<RoadStretch>();
    RoadMesh mesh = roads ? build_road_mesh(*roads, 1) : RoadMesh();
    road_triangles_ = mesh.vertices.size() / 3;
    Vec2 low(0.0f), high(0.0f);
    if (!mesh.cells.empty()) low = mesh.cells[0].min, high = mesh.cells[0].max;
    for (const RoadCell& cell : mesh.cells) low = glm::min(low, cell.min), high = glm::max(high, cell.max);
    draw_road_texture(mesh, low, high, std::max({wanted, wanted_now_, wanted_before_}));
    ++road_builds_;
}

void MinimapRenderer::draw_road_texture(const RoadMesh& mesh, Vec2 low, Vec2 high, float texels_per_unit) {
    RoadTexture& t = road_texture_;
    const Vec2 span = glm::max(high - low, Vec2(0.0f));
    // As fine as asked, halved until the texture fits.
    float detail = texels_per_unit;
    const auto side = [&](float extent) { return static_cast<int>(std::ceil(extent * detail)) + 2 * kRoadMargin; };
    while (detail > kCoarsest && std::max(side(span.x), side(span.y)) > kMaxRoadTexture) detail *= 0.5f;
    t.width = std::min(side(span.x), kMaxRoadTexture);
    t.height = std::min(side(span.y), kMaxRoadTexture);
    t.texels_per_unit = detail;
    t.min = low - Vec2(static_cast<float>(kRoadMargin) / detail);
    t.size = Vec2(static_cast<float>(t.width), static_cast<float>(t.height)) / detail;

    GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width, t.height, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) Log::error("RENDER: the minimap's road texture cannot be drawn into; the map shows no roads");
    glViewport(0, 0, t.width, t.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!mesh.vertices.empty() && complete) {
        // World (x, z) to texels, z growing up the texture, as the map reads it.
        const float d = detail;
        const float transform[9] = {
            d, 0.0f, 0.0f, 0.0f, -d, 0.0f, -t.min.x * d, static_cast<float>(t.height) + t.min.y * d, 1.0f};
        const Program& p = programs_[kFlat];
        glUseProgram(p.id);
        glUniformMatrix3fv(p.transform, 1, GL_FALSE, transform);
        glUniform2f(p.screen, static_cast<float>(t.width), static_cast<float>(t.height));
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.vertices.size()));
        glUniformMatrix3fv(p.transform, 1, GL_FALSE, kIdentity);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void MinimapRenderer::add_quad(std::vector<Vertex>& into, Vec2 centre, Vec2 half, glm::vec4 colour, float shape) {
    const Vertex a = vertex(centre + Vec2(-half.x, -half.y), {0, 0}, colour, shape);
    const Vertex b = vertex(centre + Vec2(half.x, -half.y), {1, 0}, colour, shape);
    const Vertex c = vertex(centre + Vec2(half.x, half.y), {1, 1}, colour, shape);
    const Vertex d = vertex(centre + Vec2(-half.x, half.y), {0, 1}, colour, shape);
    into.insert(into.end(), {a, b, c, a, c, d});
}

// The map's disc or square in three parts, every vertex knowing the spot of
// the road texture at the ground beneath it: the plain ground well inside
// the rim, the strips of road over it, then the thin ring round them that
// holds the rim and the soft edge, the only pixels that pay for the cut.
void MinimapRenderer::add_map_shape(const MinimapFrame& frame, float rim, const MinimapRoads* roads) {
    const auto corner = [&](Vec2 at) {
        Vec2 ground;
        // A map that shows no ground reads a spot far outside the texture: no road.
        const Vec2 uv = frame.to_ground(at, ground) ? (ground - road_texture_.min) / road_texture_.size : Vec2(-1.0f);
        return vertex(at, uv, glm::vec4(1.0f), kPlainShape);
    };
    // Every ground pixel lies inside the rim's own soft edge; the ring's
    // outside is a pixel beyond the soft outer edge.
    const float inner = std::max(frame.radius - rim - 0.5f, 0.0f);
    const float outer = frame.radius + 1.0f;
    std::vector<Vertex> ground, ring;
    const int sides = frame.round ? map_sides(frame.radius) : 4;
    // A square's corners are where a disc's polygon has its vertices.
    const float turn = frame.round ? 0.0f : 0.25f;
    const float outward = 1.0f / std::cos(3.14159265f / static_cast<float>(sides));
    const auto at = [&](int i, float reach) {
        const float a = 2.0f * 3.14159265f * (static_cast<float>(i) / static_cast<float>(sides) + turn / 2.0f);
        return corner(frame.centre + reach * Vec2(std::cos(a), std::sin(a)));
    };
    const float inner_reach = frame.round ? inner : inner * outward, outer_reach = outer * outward;
    std::vector<Vertex> rim_inside;
    Vertex in_before = at(0, inner_reach), out_before = at(0, outer_reach);
    for (int i = 1; i <= sides; ++i) {
        const Vertex in_next = at(i, inner_reach), out_next = at(i, outer_reach);
        rim_inside.push_back(in_before);
        ring.insert(ring.end(), {in_before, out_before, out_next, in_before, out_next, in_next});
        in_before = in_next;
        out_before = out_next;
    }
    std::vector<Vec2> window;
    for (const Vertex& v : rim_inside) window.emplace_back(v.x, v.y);
    if (inner > 0.0f) triangulate(std::move(rim_inside), ground);
    vertices_.insert(vertices_.end(), ground.begin(), ground.end());
    ground_vertices_ = vertices_.size();
    if (inner > 0.0f && roads) add_road_strips(frame, *roads, window, corner);
    roads_vertices_ = vertices_.size();
    vertices_.insert(vertices_.end(), ring.begin(), ring.end());
    map_vertices_ = vertices_.size();
}

// Over the plain ground, a strip along each road in view, a little wider
// and longer than the road so that its soft edges and round joints are on
// it, cut to the ground polygon: only these pixels read the road texture.
template <class Corner>
void MinimapRenderer::add_road_strips(const MinimapFrame& frame, const MinimapRoads& roads,
                                      const std::vector<Vec2>& window, const Corner& corner) {
    const float width = finite_or(roads.width, 0.0f);
    const float scale = frame.scale();
    if (!(width > 0.0f) || !(scale > 0.0f) || road_texture_.texels_per_unit <= 0.0f) return;
    // Two pixels or two texels beyond the road's edge, whichever is wider.
    const float margin = std::max(2.0f / scale, 2.0f / road_texture_.texels_per_unit);
    const float half = 0.5f * width + margin;
    Vec2 low, high;
    frame.world_box(low, high);
    low -= Vec2(half), high += Vec2(half);
    for (const RoadStretch& r : stretches_) {
        const Vec2 a = r.a, b = r.b;
        if (std::max(a.x, b.x) < low.x || std::min(a.x, b.x) > high.x || std::max(a.y, b.y) < low.y ||
            std::min(a.y, b.y) > high.y)
            continue;
        const Vec2 way = glm::normalize(b - a);
        const Vec2 across = Vec2(-way.y, way.x) * half;
        // Past an open end by the joint's round cap; elsewhere the road met there covers it.
        const Vec2 start = a - way * (r.open_a ? half : margin), end = b + way * (r.open_b ? half : margin);
        std::vector<Vec2> strip;
        for (const Vec2 p : {start - across, end - across, end + across, start + across})
            strip.push_back(frame.to_screen(Vec3(p.x, 0.0f, p.y)));
        const std::vector<Vec2> cut = clip_convex(std::move(strip), window, frame.centre);
        for (std::size_t k = 1; k + 1 < cut.size(); ++k)
            vertices_.insert(vertices_.end(), {corner(cut[0]), corner(cut[k]), corner(cut[k + 1])});
    }
}

void MinimapRenderer::add_markers(const MinimapFrame& frame, const MinimapController& map) {
    const float half = std::clamp(finite_or(map.marker_size, 0.0f), 0.0f, 1.0f) * frame.radius;
    std::vector<std::pair<Vec2, const MinimapMarker*>> pictures;
    std::vector<Vertex> dots;
    if (half >= 0.5f)
        for (const MinimapMarker* marker : map.visible_markers()) {
            Vec2 at;
            if (!marker->icon.empty()) {
                // A picture's corners are clear, what it shows lies within half of it.
                if (map.marker_place(frame, *marker, half, at)) pictures.emplace_back(at, marker);
                continue;
            }
            // Nothing is cut to the disc here: a dot and its outline are kept inside the rim.
            const float outline = half * kOutlineScale;
            if (map.marker_place(frame, *marker, outline, at))
                add_quad(dots, at, Vec2(outline), rgba(marker->color, 1.0f), kRingedDisc);
        }
    // A draw for each picture, then the dots and the arrow in one, as they read no texture.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const auto& a, const auto& b) { return a.second->icon < b.second->icon; });
    const std::string* icon = nullptr;
    for (const auto& [at, marker] : pictures) {
        if (!icon || *icon != marker->icon) {
            marks_.push_back({vertices_.size(), 0, textures_->get(marker->icon)});
            icon = &marker->icon;
        }
        add_quad(vertices_, at, Vec2(half), rgba(marker->color, 1.0f), kPictureShape);
        marks_.back().count += 6;
    }
    marks_.push_back({vertices_.size(), 0, 0});
    vertices_.insert(vertices_.end(), dots.begin(), dots.end());
    marks_.back().count += dots.size();
}

void MinimapRenderer::add_arrow(const MinimapFrame& frame, const MinimapController& map, float size) {
    if (!map.followed() || size < 1.0f) return;
    const float turn = frame.screen_turn(map.target_yaw()) * kRadiansPerDegree;
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec2 at = frame.to_screen(map.centre());
    // A head pointing up with a notch at its back, turned clockwise on the screen.
    const Vec2 shape[4] = {{0.0f, -1.0f}, {0.75f, 0.85f}, {0.0f, 0.4f}, {-0.75f, 0.85f}};
    const auto place = [&](Vec2 p, float scale) {
        p *= size * scale;
        return at + Vec2(p.x * c - p.y * s, p.x * s + p.y * c);
    };
    for (const auto& [scale, colour] : {std::pair{1.35f, kOutline}, std::pair{1.0f, rgba(map.arrow_color, 1.0f)}}) {
        Vertex v[4];
        for (int i = 0; i < 4; ++i) v[i] = vertex(place(shape[i], scale), {0.5f, 0.5f}, colour, kPlainShape);
        vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
        marks_.back().count += 6;
    }
}

void MinimapRenderer::use(const Program& p, const MinimapFrame& frame, float rim, Vec2 screen) {
    glUseProgram(p.id);
    glUniform2f(p.screen, screen.x, screen.y);
    glUniform2f(p.clip_centre, frame.centre.x, frame.centre.y);
    glUniform1f(p.clip_radius, frame.radius);
    glUniform1f(p.clip_round, frame.round ? 1.0f : 0.0f);
    glUniform1f(p.rim, rim);
}

void MinimapRenderer::draw_range(std::size_t first, std::size_t count) {
    if (count == 0) return;
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++draw_calls_;
}

void MinimapRenderer::draw(const MinimapController& map, const UiRect& rect, Vec2 screen) {
    draw_calls_ = 0;
    const float radius = std::floor(std::min(rect.size.x, rect.size.y) * 0.5f);
    if (!(radius >= 4.0f) || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const MinimapFrame frame = map.frame(rect.center(), radius);
    const float rim = std::max(1.5f, radius * 0.035f);
    prepare_roads(map.road_network(), frame.scale());
    vertices_.clear();
    marks_.clear();
    add_map_shape(frame, rim, map.road_network());
    add_markers(frame, map);
    add_arrow(frame, map, std::clamp(finite_or(map.arrow_size, 0.0f), 0.0f, 1.0f) * radius);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    const glm::vec4 road = rgba(map.road_color, 1.0f), rim_colour = rgba(map.rim_color, 1.0f);
    const glm::vec4 background = rgba(map.background_color, map.background_alpha);
    glBindTexture(GL_TEXTURE_2D, road_texture_.texture);
    // The plain ground, the roads over it, then the ring round them.
    const std::size_t ends[] = {0, ground_vertices_, roads_vertices_, map_vertices_};
    for (const Kind kind : {kGround, kRoads, kEdge}) {
        const std::size_t part = kind == kGround ? 0 : kind == kRoads ? 1 : 2;
        if (ends[part + 1] == ends[part]) continue;
        const Program& m = programs_[kind];
        use(m, frame, rim, screen);
        glUniform4f(m.tint, road.r, road.g, road.b, road.a);
        glUniform4f(m.background, background.r, background.g, background.b, background.a);
        glUniform3f(m.rim_color, rim_colour.r, rim_colour.g, rim_colour.b);
        draw_range(ends[part], ends[part + 1] - ends[part]);
    }
    // The pictures' batches, then the plain shapes' one, which reads no texture.
    GLuint current = 0;
    for (const Batch& b : marks_) {
        if (b.count == 0) continue;
        const GLuint program = programs_[b.texture ? kPicture : kFlat].id;
        if (program != current) {
            glUseProgram(current = program);
            glUniform2f(b.texture ? programs_[kPicture].screen : programs_[kFlat].screen, screen.x, screen.y);
        }
        if (b.texture) glBindTexture(GL_TEXTURE_2D, b.texture);
        draw_range(b.first, b.count);
    }
}

}  // namespace engine
