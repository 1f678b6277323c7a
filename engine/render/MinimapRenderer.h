#pragma once
// Draws the minimaps of a scene into the rectangles of their panels, as
// part of the interface pass: a rim and a background, the roads, the shown
// markers (dots, or their pictures tinted with their colour) and the
// followed object as an arrow turned to its heading, all cut to the map's
// disc or square. The road network is put on the GPU once and only moved
// each frame; it is built again when the network's object, its point or
// link count or its width changes.
#include <cstddef>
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
    // Triangles of the road network on the GPU, those drawn in the last
    // frame, and how often the network was built.
    std::size_t road_triangles() const { return static_cast<std::size_t>(road_count_ / 3); }
    std::size_t drawn_road_triangles() const { return drawn_road_vertices_ / 3; }
    std::size_t road_builds() const { return road_builds_; }

    using Vertex = MinimapVertex;

private:
    struct Batch {
        std::size_t first, count;
        GLuint texture;  // 0 for plain colours
        float clip_radius;
    };
    // The two programs: plain colours and shapes, or pictures.
    struct Program {
        GLuint id = 0;
        GLint transform = -1, screen = -1, tint = -1, clip_centre = -1, clip_radius = -1, clip_round = -1, rim = -1,
              rim_color = -1;
    };
    bool build(Program& program, bool picture, std::string& error);
    // Uniforms both programs share for one map.
    void set_frame(const MinimapFrame& frame, const MinimapController& map, float rim, Vec2 screen);
    void make_vertex_array(GLuint& vao, GLuint& buffer);
    void upload_roads(const MinimapRoads* roads);
    // Continues the last batch when it has the same texture and cut and is not sealed.
    void open_batch(GLuint texture, float clip);
    void add_quad(Vec2 centre, Vec2 half, glm::vec4 colour, float shape, GLuint texture, float clip);
    void add_arrow(const MinimapFrame& frame, const MinimapController& map, float size);
    void add_markers(const MinimapFrame& frame, const MinimapController& map);
    void draw_batches(std::size_t first, std::size_t last);
    void draw_roads(const MinimapFrame& frame, const MinimapController& map, float clip);

    TextureLibrary* textures_ = nullptr;
    Program programs_[2];
    GLuint road_vao_ = 0, road_buffer_ = 0;
    GLsizei road_count_ = 0;
    RoadMesh road_view_;  // the cells only, to pick the ones in view
    std::vector<std::pair<std::size_t, std::size_t>> road_ranges_;
    std::size_t drawn_road_vertices_ = 0;
    std::size_t road_builds_ = 0;
    // What the roads on the GPU were built from.
    ObjectRef road_holder_;
    std::size_t road_points_ = 0, road_links_ = 0;
    float road_width_ = -1.0f;
    GLuint vao_ = 0, buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::size_t sealed_ = 0;  // batches before this one take no more quads
    std::vector<std::pair<const Object*, const MinimapController*>> maps_;
};

}  // namespace engine
