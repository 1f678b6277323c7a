#pragma once
// Draws the minimaps of a scene into the rectangles of their panels, as
// part of the interface pass: a rim and a background, the roads, the shown
// markers (dots, or their pictures tinted with their colour) and the
// followed object as an arrow turned to its heading, all cut to the map's
// disc or square.
//
// The road network never changes while it is driven on, so it is drawn once
// into a one-channel texture of the whole town (how much road covers each
// texel). Each frame a map is a plain polygon of ground inside its rim, a
// strip along each straight stretch of road in view that reads the road
// texture, the thin ring of the rim round them (the only pixels cut to the
// disc or square), then its markers and its arrow: five draws, one more for
// each further kind of marker picture. A software renderer pays for every
// pixel it shades, and more for each texture read and each sum a pixel
// does, so the geometry does the cutting and only the roads' own pixels
// read the texture. The texture and the stretches are made again when the
// network's object, its point or link count or its width changes, or when a
// map needs finer detail than the texture has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/GpuResources.h"
#include "engine/render/MinimapRoadMesh.h"
#include "engine/ui/Layout.h"

namespace engine {

class Scene;
class Object;
class MinimapController;
class MinimapRoads;
struct MinimapFrame;

class MinimapRenderer {
public:
    MinimapRenderer() = default;
    ~MinimapRenderer();
    MinimapRenderer(const MinimapRenderer&) = delete;
    MinimapRenderer& operator=(const MinimapRenderer&) = delete;

    bool init(TextureLibrary& textures, std::string& error);
    // Notes the maps to be drawn this frame: enabled controllers on active objects with a panel.
    void begin_frame(const Scene& scene);
    // The map drawn into this object's rectangle, if any.
    const MinimapController* map_of(const Object& panel) const;
    // Draws one map into `rect` on a screen of `screen` pixels, blending
    // over what is there. Leaves its own program and vertex array bound.
    void draw(const MinimapController& map, const UiRect& rect, Vec2 screen);

    // Triangles of the road network drawn into the texture, how often the
    // texture was drawn, its side in texels, and the draws of the last map.
    std::size_t road_triangles() const { return road_triangles_; }
    std::size_t road_builds() const { return road_builds_; }
    int road_texture_size() const { return road_texture_.width; }
    std::size_t last_draw_calls() const { return draw_calls_; }

    using Vertex = MinimapVertex;

private:
    struct Program {
        GLuint id = 0;
        GLint transform = -1, screen = -1, tint = -1, clip_centre = -1, clip_radius = -1, clip_round = -1, rim = -1,
              rim_color = -1, background = -1;
    };
    enum Kind { kFlat = 0, kGround = 1, kRoads = 2, kEdge = 3, kPicture = 4 };
    struct Batch {
        std::size_t first, count;
        GLuint texture;  // the picture of a marker batch; none for the plain shapes
    };
    // Where the road texture lies on the ground, and how fine it is.
    struct RoadTexture {
        GLuint texture = 0, framebuffer = 0;
        int width = 0, height = 0;
        float texels_per_unit = 0.0f;
        Vec2 min{0.0f}, size{1.0f};  // world (x, z) of texel (0, 0), and the span
    };

    bool build(Program& program, Kind kind, std::string& error);
    void make_vertex_array(GLuint& vao, GLuint& buffer);
    // Keeps the road texture fit for a map of `pixels_per_unit` over this network.
    void prepare_roads(const MinimapRoads* roads, float pixels_per_unit);
    void draw_road_texture(const RoadMesh& mesh, Vec2 low, Vec2 high, float texels_per_unit);
    void add_quad(std::vector<Vertex>& into, Vec2 centre, Vec2 half, glm::vec4 colour, float shape);
    void add_map_shape(const MinimapFrame& frame, float rim, const MinimapRoads* roads);
    template <class Corner>
    void add_road_strips(const MinimapFrame& frame, const MinimapRoads& roads, const std::vector<Vec2>& window,
                         const Corner& corner);
    void add_arrow(const MinimapFrame& frame, const MinimapController& map, float size);
    void add_markers(const MinimapFrame& frame, const MinimapController& map);
    void use(const Program& p, const MinimapFrame& frame, float rim, Vec2 screen);
    void draw_range(std::size_t first, std::size_t count);

    TextureLibrary* textures_ = nullptr;
    Program programs_[5];
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<Vertex> vertices_;
    // The map comes first: its ground, the roads on it, then the ring round them.
    std::size_t ground_vertices_ = 0, roads_vertices_ = 0, map_vertices_ = 0;
    std::vector<Batch> marks_;  // then what lies on it, a draw for each picture
    std::size_t draw_calls_ = 0;

    RoadTexture road_texture_;
    std::size_t road_triangles_ = 0, road_builds_ = 0;
    // What the road texture was drawn from.
    ObjectRef road_holder_;
    std::size_t road_points_ = 0, road_links_ = 0;
    float road_width_ = -1.0f;
    // What the road strips are drawn along.
    std::vector<RoadStretch> stretches_;
    bool road_drawn_ = false;
    // The finest detail the maps asked for this frame and the last: a texture
    // is made coarser only when no map of the last frame needed it finer.
    float wanted_now_ = 0.0f, wanted_before_ = 0.0f;
    std::vector<std::pair<const Object*, const MinimapController*>> maps_;
};

}  // namespace engine
