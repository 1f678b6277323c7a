#pragma once
// Draws the world as the scene's world camera sees it: the sun's shadow
// maps, then the meshes in batches (one instanced draw per mesh and texture,
// nearest first, flat ground last), then the sky behind them, then the
// particles over both.
//
// Shadows come from a square box around the camera, snapped to a coarse
// grid so that it stands still while the camera moves inside a cell. Things
// that have not moved for a while are drawn into a kept map only when that
// set or the box changes; things that move are drawn into a second map
// every frame. Both are looked up with the same coordinates.
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ParticleRenderer.h"

namespace engine {

class Scene;
class Object;
class MeshView;
class Component;
struct Lens;
struct Model;

struct WorldStats {
    std::size_t meshes = 0;     // instances seen this frame
    std::size_t drawn = 0;      // inside the view
    std::size_t triangles = 0;  // in the view
    std::size_t casters = 0;    // still and moving shadow casters in the box
    std::size_t moving_casters = 0;
    std::size_t draw_calls = 0;
    std::size_t particles = 0;  // drawn, of every emitter
    bool still_shadows_redrawn = false;
    bool camera = false;
};

class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // The textures are shared with the UI and must outlive this renderer.
    // `light` trades looks for speed (see RenderProfile).
    bool init(TextureLibrary& textures, bool light, std::string& error);
    // Into the framebuffer bound now, width x height pixels, which are shown
    // `upscale` times as large on the screen (for the level of detail).
    void draw(const Scene& scene, int width, int height, float upscale = 1.0f);
    bool light() const { return light_; }
    const WorldStats& stats() const { return stats_; }
    int shadow_map_size() const { return shadow_size_; }

private:
    struct Item {
        float distance;
        InstanceData data;
    };
    struct Batch {
        int mesh = 0;
        GLuint texture = 0;
        bool unshadowed = false;  // wholly out of the shadows' reach
        float nearest = 0.0f;
        std::vector<Item> items;
        std::size_t first = 0;                         // in the instance buffer
        std::size_t first_index = 0, index_count = 0;  // in the merged buffer
    };
    // A vertex placed in the world on the processor (the light profile).
    struct MergedVertex {
        float position[3];
        float normal[3];
        float uv[2];
        float color[4];
    };
    struct Planes {
        glm::vec4 p[6];
        bool sees(const Vec3& centre, float radius) const;
        // Whether a sphere moved along `path` (its shadow) passes through.
        bool sees_swept(const Vec3& centre, float radius, const Vec3& path) const;
    };
    struct ShadowMap {
        GLuint texture = 0;
        GLuint fbo = 0;
        bool empty = false;
    };
    struct Motion {
        Mat4 last{1.0f};
        std::uint32_t still_frames = 0;
        std::uint64_t seen = 0;
        bool known = false;  // false: the next look starts it afresh
    };
    // A model's parts as drawn: resolved once, while the registry keeps them.
    struct PartPlan {
        int mesh = -1;
        GLuint texture = 0;
        Mat4 local{1.0f};
    };
    // What a renderer's names stood for when last looked at; checked
    // against the names every frame, so a changed name is resolved again.
    struct Names {
        std::string mesh, texture;
        bool mesh_resolved = false, texture_resolved = false;
        int mesh_index = -1;
        const Model* model = nullptr;
        const std::vector<PartPlan>* parts = nullptr;
        GLuint texture_id = 0;
    };
    struct ViewRecord {
        const MeshView* view = nullptr;
        Motion motion;
        Names names;
        std::uint64_t seen = 0;
        // A model's part matrices, as placed at parts_world.
        const std::vector<PartPlan>* parts_placed = nullptr;
        Mat4 parts_world{0.0f};
        std::vector<Mat4> part_worlds;
    };
    // An object's world matrix and what it was made of, by place in the walk.
    struct Placing {
        Mat4 parent{1.0f};
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        Mat4 world{1.0f};
        bool finite = true;
        bool filled = false;
    };
    struct Light;
    struct Shadows;

    bool make_shadow_map(ShadowMap& map, std::string& error);
    void collect(const Scene& scene, const Vec3& eye, const Planes& view, const Planes* box);
    void walk(const Object& object, const Mat4& parent, const Vec3& eye, const Planes& view, const Planes* box);
    bool still(Motion& motion, const Mat4& world);
    ViewRecord& record_of(const MeshView& renderer);
    const MeshView* as_view(const Component& component);
    void resolve(Names& names, const MeshView& renderer);
    const std::vector<PartPlan>& plan_of(const Model& model);
    void add(int mesh, GLuint texture, const Mat4& world, const Vec3& color, float emission, float tiling, bool casts,
             bool still, bool detail, const Vec3& eye, const Planes& view, const Planes* box);
    void upload(bool with_still_casters);
    void merge(Batch& batch, const Vec3& eye);
    void draw_batch(const Batch& batch) const;
    // Draws the casters into the map, over a copy of `base` when it has any.
    void shadow_pass(ShadowMap& map, const std::vector<Batch>& casters, const Mat4& light_view_proj,
                     const ShadowMap* base = nullptr);
    void main_pass(const Light& light, const Shadows& shadows, const Mat4& view_proj, const Vec3& eye,
                   const Lens& lens);
    void set_world_uniforms(GLuint program, const Light& light, const Shadows& shadows, const Mat4& view_proj,
                            const Vec3& eye, const Lens& lens);
    void sky_pass(const Light& light, const Mat4& rotation_view_proj);
    void forget_old_motion();
    static Planes planes_of(const Mat4& view_proj);

    TextureLibrary* textures_ = nullptr;
    MeshLibrary meshes_;
    ParticleRenderer particles_;
    GLuint instance_buffer_ = 0;
    // World programs by [textured][shadow maps looked up: 0 or 1].
    GLuint world_programs_[2][2] = {};
    GLuint shadow_program_ = 0, sky_program_ = 0;
    GLuint empty_vao_ = 0;
    // Software renderers pay dearly per instance: in the light profile every
    // batch is placed in the world on the processor and drawn as one mesh.
    bool merge_ = false;
    bool light_ = false;
    GLuint merged_vao_ = 0, merged_vertex_buffer_ = 0, merged_index_buffer_ = 0;
    // Where this frame's merged batches are written: the mapped buffers, or
    // these vectors where mapping is not to be had.
    std::vector<MergedVertex> merged_vertices_;
    std::vector<std::uint32_t> merged_indices_;
    // Each mesh's normals told apart, and this item's turned into the world.
    struct MeshNormals {
        std::vector<Vec3> distinct;
        std::vector<std::uint32_t> of_vertex;
    };
    std::vector<MeshNormals> mesh_normals_;
    std::vector<Vec3> turned_;
    MergedVertex* vertex_out_ = nullptr;
    std::uint32_t* index_out_ = nullptr;
    std::size_t vertex_at_ = 0, index_at_ = 0;
    std::size_t merged_vertex_capacity_ = 0, merged_index_capacity_ = 0;  // of the buffers, in items
    Vec3 eye_{0.0f};
    int shadow_size_ = 2048;
    ShadowMap still_map_, moving_map_;
    std::vector<Batch> batches_;
    std::unordered_map<std::uint64_t, std::size_t> batch_index_;
    std::vector<Batch> still_casters_, moving_casters_;  // one batch per mesh
    std::vector<InstanceData> upload_;
    std::unordered_map<const MeshView*, ViewRecord> views_;
    // The records in the order the last walk met them: a walk that meets
    // the same renderers in the same order finds each without hashing.
    std::vector<ViewRecord*> walk_order_;
    std::size_t walk_at_ = 0;
    std::vector<Placing> placings_;
    std::size_t placing_at_ = 0;
    struct ViewType {
        const std::type_info* type = nullptr;
        bool view = false;
    };
    ViewType view_types_[64];
    std::unordered_map<const Model*, std::vector<PartPlan>> plans_;
    std::uint64_t plans_revision_ = 0;
    std::uint64_t frame_ = 0;
    // What the kept map was drawn with; it is drawn again when either changes.
    Mat4 still_matrix_{0.0f};
    std::uint64_t still_signature_ = 0;
    std::uint64_t signature_ = 0;  // of this frame's still casters, built while collecting
    WorldStats stats_;
    float pixels_per_unit_ = 1.0f;  // on screen, at a distance of one unit
    float max_distance_ = 1000.0f;
    Vec3 shadow_path_{0.0f};
    float shadow_reach_ = -1.0f;          // how far from the camera shadows show; below 0 none
    Vec3 towards_sun_{0.0f, 1.0f, 0.0f};  // how far and which way shadows fall, at most
    struct SkyColours {
        Vec3 top, horizon, ground;
        float ambient;
        bool fog;
        float fog_start, fog_end;
    } sky_{};
    std::vector<std::string> unknown_meshes_;
};

}  // namespace engine
