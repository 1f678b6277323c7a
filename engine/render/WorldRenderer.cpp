#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Shaders.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"
#include "engine/view/Models.h"

namespace engine {

namespace {

// Added to the near side of the light's box in draw, so a tall thing outside the box on the sun's
// side still gets into the map.
constexpr float kShadowReach = 150.0f;    // casters this far towards the sun still shade the box
constexpr float kSmallestPixels = 0.75f;  // radius on screen below which a mesh is left out
constexpr float kFarMeshPixels = 24.0f;   // radius on screen below which the far mesh is used
// Round things are judged by their thickness: a post far away is a line,
// however tall it is.
constexpr float kTinyMeshPixels = 4.0f;     // thickness on screen below which the tiny mesh is used
constexpr float kThinnestPixels = 0.4f;     // thickness on screen below which a round mesh is left out
constexpr std::uint32_t kStillFrames = 30;  // unmoved this long, a caster goes into the kept map
constexpr float kSunShare = 0.75f;          // the sun's part of the light on a surface facing it

// The columns of the matrix hold the scaled axes, so their lengths are the scales: scale (1, 3, 2)
// gives 3. Comparing squares needs just one root. Growing a radius by the largest keeps the
// bounding sphere around an unevenly scaled mesh.
float largest_scale(const Mat4& m) {
    return std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// Comparisons with NaN are false, so Planes::sees would let a NaN position through and it would
// join the casters. Walk drops such matrices before they get that far.
bool finite_matrix(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// Bit 63 holds the shadow flag, the bits from 32 up the mesh, the low 32 the texture: mesh 3 with
// texture 7 gives 0x0000000300000007. The mesh must not be negative, or its sign would spill into
// the flag; walk checks this before calling add.
std::uint64_t batch_key(int mesh, GLuint texture, bool unshadowed) {
    return (static_cast<std::uint64_t>(unshadowed) << 63) | (static_cast<std::uint64_t>(mesh) << 32) | texture;
}

// The result depends on order as well as values. The same casters visited in another order give
// another signature, which costs a redraw of the kept map.
std::uint64_t mix_hash(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// A name the linked program does not use gives -1, and GL ignores uniform writes to -1, so the
// setters work for every program variant.
GLint at(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

// GLM stores matrices by column as GL expects, hence no transpose.
void set(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(at(program, name), 1, GL_FALSE, &m[0][0]);
}
void set(GLuint program, const char* name, const Vec3& v) { glUniform3f(at(program, name), v.x, v.y, v.z); }

}  // namespace

// The defaults for colour, distance and strength stand when the scene has no directional light;
// draw then sets a fixed direction and turns the shadows on.
struct WorldRenderer::Light {
    Vec3 towards_sun{0.0f, 1.0f, 0.0f};
    Vec3 color{1.0f};
    bool shadows = false;
    float distance = 60.0f;  // shadows are drawn within this far of the camera
    float strength = 0.85f;
};

// The shadow box of this frame: centred near the camera, whole cells only.
struct WorldRenderer::Shadows {
    // Also the second index into world_programs_, so it must stay 0 or 1.
    int maps = 0;  // looked up: none or one (the kept map, or its copy with the moving casters over it)
    GLuint first_map = 0;
    Mat4 light_view_proj{1.0f};
    float half_size = 1.0f;
    // Where the camera falls in the map, 0.5 being the middle. It drifts from there because the
    // box moves in steps while the camera moves freely.
    Vec2 eye_in_map{0.5f};
};

// GL ignores the name 0 in these calls, so this also works after an init that stopped halfway. The
// GL context must still be current.
WorldRenderer::~WorldRenderer() {
    for (auto& row : world_programs_)
        for (GLuint program : row) glDeleteProgram(program);
    glDeleteProgram(shadow_program_);
    glDeleteProgram(sky_program_);
    glDeleteBuffers(1, &instance_buffer_);
    for (ShadowMap* map : {&still_map_, &moving_map_}) {
        glDeleteTextures(1, &map->texture);
        glDeleteFramebuffers(1, &map->fbo);
    }
    glDeleteVertexArrays(1, &empty_vao_);
    glDeleteVertexArrays(1, &merged_vao_);
    glDeleteBuffers(1, &merged_vertex_buffer_);
    glDeleteBuffers(1, &merged_index_buffer_);
}

// Makes a depth texture that is sampled by comparison, and a framebuffer that writes to it. The
// map starts cleared and marked empty. Framebuffer 0 is bound on return, whatever was bound
// before.
bool WorldRenderer::make_shadow_map(ShadowMap& map, std::string& error) {
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    // 16 bits are plenty over the depth of an orthographic box, and half the work of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadow_size_, shadow_size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // With comparison on, linear filtering lets GL blend the results of neighbouring texels, which
    // softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Lookups past the edge repeat the outermost texel. That works together with the border
    // shadow_pass leaves cleared: the repeated value is the far depth, which shades nothing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup compares its reference depth with the stored one and passes when it is nearer the
    // sun or equal, that is, when no caster stands before it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    // There is no colour attachment, so drawing and reading colour are switched off; some GL
    // versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glClear(GL_DEPTH_BUFFER_BIT);
    map.empty = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "RENDER: the shadow map framebuffer is not complete";
    return complete;
}

bool WorldRenderer::init(TextureLibrary& textures, bool light, std::string& error) {
    textures_ = &textures;
    light_ = light;
    shadow_size_ = light ? 1024 : 2048;
    merge_ = light;
    if (light) textures.set_min_filter(GL_LINEAR_MIPMAP_NEAREST);
    const std::string merged = std::string("#define MERGED ") + (merge_ ? "1" : "0") + "\n";
    const std::string taps = "#define SHADOW_TAPS " + std::to_string(light ? 1 : 4) + "\n";
    for (int textured = 0; textured < 2; ++textured)
        for (int maps = 0; maps < 2; ++maps) {
            const std::string defines = merged + taps + "#define TEXTURED " + std::to_string(textured) +
                                        "\n#define SHADOW_MAPS " + std::to_string(maps) + "\n";
            GLuint& program = world_programs_[textured][maps];
            program = gl::build_program("world", shaders::kWorldVertex, shaders::kWorldFragment, error, defines);
            if (!program) return false;
            glUseProgram(program);
            glUniform1i(at(program, "u_albedo"), 0);
            glUniform1i(at(program, "u_shadow_map"), 1);
        }
    shadow_program_ = gl::build_program("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error, merged);
    if (!shadow_program_) return false;
    sky_program_ = gl::build_program("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky_program_) return false;
    if (!particles_.init(error)) return false;

    glGenBuffers(1, &instance_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(InstanceData), nullptr, GL_STREAM_DRAW);
    meshes_.upload(instance_buffer_);
    mesh_normals_.resize(meshes_.size());
    for (std::size_t m = 0; m < meshes_.size(); ++m) {
        MeshNormals& normals = mesh_normals_[m];
        for (const MeshVertex& v : meshes_.data(static_cast<int>(m)).vertices) {
            // The same bits, the same turned normal.
            const auto same = [&](const Vec3& n) { return std::memcmp(&n, &v.normal, sizeof n) == 0; };
            auto it = std::find_if(normals.distinct.begin(), normals.distinct.end(), same);
            if (it == normals.distinct.end()) it = normals.distinct.insert(normals.distinct.end(), v.normal);
            normals.of_vertex.push_back(static_cast<std::uint32_t>(it - normals.distinct.begin()));
        }
    }
    glGenVertexArrays(1, &empty_vao_);
    glGenVertexArrays(1, &merged_vao_);
    glBindVertexArray(merged_vao_);
    glGenBuffers(1, &merged_vertex_buffer_);
    glGenBuffers(1, &merged_index_buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, merged_vertex_buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged_index_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(MergedVertex));
    const auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(MergedVertex, position));
    attribute(1, 3, offsetof(MergedVertex, normal));
    attribute(2, 2, offsetof(MergedVertex, uv));
    attribute(7, 4, offsetof(MergedVertex, color));
    glBindVertexArray(0);
    return make_shadow_map(still_map_, error) && make_shadow_map(moving_map_, error);
}

// The planes face inwards and have unit normals, so each product is a distance in world units. A
// sphere is rejected once it lies wholly behind one plane. Near a corner a sphere outside can
// still pass, which costs a needless draw but loses nothing visible.
bool WorldRenderer::Planes::sees(const Vec3& c, float r) const {
    for (const auto& plane : p)
        if (glm::dot(Vec3(plane), c) + plane.w < -r) return false;
    return true;
}

// Distance to a plane changes evenly along a straight path, so its greatest value is at one of the
// two ends. With a start 5 behind the plane, a radius of 1 and a path that gains 10, the far end
// is 5 inside and this plane does not reject it.
bool WorldRenderer::Planes::sees_swept(const Vec3& c, float r, const Vec3& path) const {
    for (const auto& plane : p) {
        const float d0 = glm::dot(Vec3(plane), c) + plane.w;
        if (std::max(d0, d0 + glm::dot(Vec3(plane), path)) < -r) return false;
    }
    return true;
}

// A point is inside when its clip x, y and z lie between -w and w, and each of those six
// conditions is a sum or difference of matrix rows. GLM indexes by column first, so the rows are
// gathered by hand.
WorldRenderer::Planes WorldRenderer::planes_of(const Mat4& m) {
    Planes out;
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) {
        const float len = glm::length(Vec3(raw[i]));
        out.p[i] = len > 0.0f ? raw[i] / len : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    return out;
}

bool WorldRenderer::still(Motion& m, const Mat4& world) {
    // Most of a scene stands still from its first frame: counted as moving
    // until proven still, all of it would be drawn into the moving map every
    // frame for the first kStillFrames frames of every scene.
    if (!m.known) {
        m.known = true;
        m.last = world;
        m.still_frames = kStillFrames;
    } else if (m.last != world) {
        m.last = world;
        m.still_frames = 0;
    } else if (m.still_frames < kStillFrames) {
        ++m.still_frames;
    }
    m.seen = frame_;
    return m.still_frames >= kStillFrames;
}

const MeshView* WorldRenderer::as_view(const Component& c) {
    // Whether a component is a mesh renderer follows from its type alone:
    // asked once per type, not once per component.
    const std::type_info* type = &typeid(c);
    ViewType& slot = view_types_[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(view_types_)];
    if (slot.type != type) {
        slot.type = type;
        slot.view = dynamic_cast<const MeshView*>(&c) != nullptr;
    }
    return slot.view ? static_cast<const MeshView*>(&c) : nullptr;
}

WorldRenderer::ViewRecord& WorldRenderer::record_of(const MeshView& r) {
    const std::size_t at = walk_at_++;
    if (at < walk_order_.size() && walk_order_[at]->view == &r) return *walk_order_[at];
    ViewRecord& record = views_[&r];
    record.view = &r;
    if (at < walk_order_.size())
        walk_order_[at] = &record;
    else
        walk_order_.push_back(&record);
    return record;
}

const std::vector<WorldRenderer::PartPlan>& WorldRenderer::plan_of(const Model& model) {
    auto [it, added] = plans_.try_emplace(&model);
    if (added) {
        it->second.reserve(model.parts.size());
        for (const ModelPart& part : model.parts) {
            PartPlan plan;
            plan.mesh = meshes_.find(part.mesh);
            if (plan.mesh >= 0) {
                plan.texture = textures_->get(part.texture);
                plan.local = glm::translate(Mat4(1.0f), part.position) *
                             glm::mat4_cast(rotation_from_euler(part.euler)) * glm::scale(Mat4(1.0f), part.scale);
            }
            it->second.push_back(plan);
        }
    }
    return it->second;
}

void WorldRenderer::resolve(Names& names, const MeshView& r) {
    if (!names.mesh_resolved || names.mesh != r.mesh.name) {
        names.mesh = r.mesh.name;
        names.mesh_resolved = true;
        names.mesh_index = meshes_.find(names.mesh);
        names.model = names.mesh_index >= 0 ? nullptr : model_registry().find(names.mesh);
        names.parts = nullptr;
        // The texture goes unasked for a model: it is fetched when the mesh is basic again.
        names.texture_resolved = false;
    }
    if (names.model && !names.parts) names.parts = &plan_of(*names.model);
    if (names.mesh_index < 0) return;
    if (!names.texture_resolved || names.texture != r.texture.name) {
        bool known = false;
        names.texture_id = textures_->get(r.texture.name, &known);
        // An unknown name is asked again next time, as a picture may yet come.
        names.texture_resolved = known;
        names.texture = r.texture.name;
    }
}

// Decides separately whether a mesh is seen and whether it casts, so one outside the view can
// still throw a shadow into it. Sizes on screen are size * pixels_per_unit_ / distance, written as
// products so that an eye at the very centre causes no division by zero.
void WorldRenderer::add(int mesh, GLuint texture, const Mat4& world, const Vec3& color, float emission, float tiling,
                        bool casts, bool is_still, bool detail, const Vec3& eye, const Planes& view,
                        const Planes* box) {
    ++stats_.meshes;
    const GpuMesh& shape = meshes_.mesh(mesh);
    const Vec3 centre(world[3]);
    const float radius = shape.radius * largest_scale(world);
    const float distance = glm::length(centre - eye);
    // Out of sight: outside the view, lost in the fog, or smaller than a pixel.
    const float smallest = detail ? kFarMeshPixels : kSmallestPixels;
    // Half the thinner of the round axes: the unit shapes are one across.
    const float thickness = shape.tiny >= 0 ? 0.5f * std::sqrt(std::min(glm::dot(Vec3(world[0]), Vec3(world[0])),
                                                                        glm::dot(Vec3(world[2]), Vec3(world[2]))))
                                            : radius;
    // With a radius of 0.5, 1000 pixels per unit and a distance of 100, the mesh covers 5 pixels:
    // an ordinary mesh stays, a detail part is left out because it needs 24. The fog test uses the
    // nearest point of the sphere, so a big mesh whose centre is past the limit stays while its
    // front shows.
    const bool visible = view.sees(centre, radius) && distance - radius < max_distance_ &&
                         radius * pixels_per_unit_ >= smallest * distance &&
                         thickness * pixels_per_unit_ >= kThinnestPixels * distance;
    // Ground planes only shade what is under the ground: they never cast.
    // Moving casters whose shadow cannot reach the view are left out; still
    // ones are kept whatever the view, so that turning the camera keeps the map.
    const bool caster = casts && box && !shape.ground && box->sees(centre, radius) &&
                        (is_still || view.sees_swept(centre, radius, shadow_path_));
    if (!visible && !caster) return;
    Item item;
    std::copy(&world[0][0], &world[0][0] + 16, item.data.model);
    item.data.color[0] = color.r;
    item.data.color[1] = color.g;
    item.data.color[2] = color.b;
    // The fourth colour value carries the emission, not opacity.
    item.data.color[3] = std::clamp(emission, 0.0f, 1.0f);
    // Zero means the mesh's own texture coordinates are used; merge tests for the same.
    item.data.params[0] = std::max(tiling, 0.0f);
    item.data.params[1] = shape.flat ? 1.0f : 0.0f;
    item.data.params[2] = item.data.params[3] = 0.0f;
    item.distance = distance;
    // Shadows and small things on screen make do with fewer triangles.
    const int far = shape.far >= 0 ? shape.far : mesh;
    // Casters take the far mesh at any distance. If the choice followed the camera, the signature
    // would change as it moved and the kept map would be redrawn.
    if (caster) {
        auto& casters = is_still ? still_casters_ : moving_casters_;
        // The lists have one slot for each mesh, in mesh order, so the mesh number is the index.
        // Collect must have sized them for this frame.
        casters[static_cast<std::size_t>(far)].items.push_back(item);
        if (is_still) {
            // The kept map is right while the same still things stand in the same places.
            signature_ = mix_hash(signature_, static_cast<std::uint64_t>(far));
            for (float v : item.data.model) {
                std::uint32_t bits = 0;
                // Hashing the exact bits means that even the smallest change of a matrix redraws
                // the map.
                std::memcpy(&bits, &v, sizeof bits);
                signature_ = mix_hash(signature_, bits);
            }
        }
    }
    if (!visible) return;
    // Wholly past the reach of the shadows (measured across the sun's rays,
    // as the shadows fade out), a mesh is drawn without looking them up.
    bool unshadowed = false;
    // Taking away the part of v along the sun leaves the distance across its rays; towards_sun_
    // must have unit length for that. With a reach of 60, a mesh 70 away across the rays with
    // radius 5 has its near edge at 65, beyond 61, and skips the lookup.
    if (shadow_reach_ > 0.0f) {
        const Vec3 v = centre - eye;
        unshadowed = glm::length(v - glm::dot(v, towards_sun_) * towards_sun_) - radius > shadow_reach_ + 1.0f;
    }
    // Thickness is tested before radius. A post 0.1 thick with radius 3, seen from 50 away at 1000
    // pixels per unit, is 2 pixels thick and gets the tiny mesh, although its radius covers 60
    // pixels.
    if (shape.tiny >= 0 && thickness * pixels_per_unit_ < kTinyMeshPixels * distance)
        mesh = shape.tiny;
    else if (radius * pixels_per_unit_ < kFarMeshPixels * distance)
        mesh = far;
    // The key is made after the detail choice, so near and far copies of one mesh go to different
    // batches. Entries in batch_index_ are positions in batches_; appending leaves the older ones
    // valid.
    const std::uint64_t key = batch_key(mesh, texture, unshadowed);
    auto it = batch_index_.find(key);
    if (it == batch_index_.end()) {
        it = batch_index_.emplace(key, batches_.size()).first;
        batches_.push_back(Batch{mesh, texture, unshadowed, 0.0f, {}, 0});
    }
    batches_[it->second].items.push_back(item);
}

void WorldRenderer::walk(const Object& object, const Mat4& parent, const Vec3& eye, const Planes& view,
                         const Planes* box) {
    if (!object.active_self()) return;
    // The reads settle late poses (a walker's limbs) as drawing always has.
    const Vec3& position = object.local_position();
    const Quat& rotation = object.local_rotation();
    const Vec3& scale = object.local_scale();
    const MeshView* first = nullptr;
    for (const auto& c : object.components())
        if (c && (first = as_view(*c))) break;
    // Nothing shown here or below: the matrix would go unused.
    if (!first && object.children().empty()) return;
    // The same numbers give the same matrix: most of a town stands still.
    const std::size_t at = placing_at_++;
    if (at == placings_.size()) placings_.emplace_back();
    Placing& memo = placings_[at];
    if (!memo.filled || std::memcmp(&memo.parent, &parent, sizeof parent) != 0 ||
        std::memcmp(&memo.position, &position, sizeof position) != 0 ||
        std::memcmp(&memo.rotation, &rotation, sizeof rotation) != 0 ||
        std::memcmp(&memo.scale, &scale, sizeof scale) != 0) {
        memo.filled = true;
        memo.parent = parent;
        memo.position = position;
        memo.rotation = rotation;
        memo.scale = scale;
        memo.world = parent * (glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) *
                               glm::scale(Mat4(1.0f), scale));
        memo.finite = finite_matrix(memo.world);
    }
    // Copied: the walk below may move the memos.
    const Mat4 world = memo.world;
    if (first && memo.finite) {
        if (plans_revision_ != model_registry().revision()) {
            // Models were added or replaced: every model name is resolved again.
            plans_revision_ = model_registry().revision();
            plans_.clear();
            for (auto& [_, record] : views_) {
                record.names.mesh_resolved = false;
                record.parts_placed = nullptr;
            }
        }
        bool past_first = false;
        for (const auto& c : object.components()) {
            const MeshView* r = nullptr;
            if (!past_first) {
                if (c.get() != first) continue;
                past_first = true;
                r = first;
            } else {
                r = c ? as_view(*c) : nullptr;
            }
            if (!r || !r->enabled()) continue;
            ViewRecord& record = record_of(*r);
            record.seen = frame_;
            const bool is_still = box && r->cast_shadows && still(record.motion, world);
            Names& names = record.names;
            resolve(names, *r);
            if (names.mesh_index >= 0) {
                add(names.mesh_index, names.texture_id, world, r->color, r->emission, r->texture_tiling,
                    r->cast_shadows, is_still, false, eye, view, box);
                continue;
            }
            if (!names.model) {
                if (std::find(unknown_meshes_.begin(), unknown_meshes_.end(), r->mesh.name) == unknown_meshes_.end()) {
                    unknown_meshes_.push_back(r->mesh.name);
                    Log::warning("RENDER: '" + object.path() + "' shows an unknown mesh '" + r->mesh.name + "'");
                }
                continue;
            }
            const std::vector<ModelPart>& parts = names.model->parts;
            // The parts' matrices are kept while the model stands where it stood.
            if (record.parts_placed != names.parts ||
                std::memcmp(&record.parts_world, &world, sizeof world) != 0) {
                record.parts_placed = names.parts;
                record.parts_world = world;
                record.part_worlds.resize(parts.size());
                for (std::size_t i = 0; i < parts.size(); ++i)
                    if ((*names.parts)[i].mesh >= 0) record.part_worlds[i] = world * (*names.parts)[i].local;
            }
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const ModelPart& part = parts[i];
                const PartPlan& plan = (*names.parts)[i];
                if (plan.mesh < 0) continue;
                const Vec3 colour = part.tinted ? part.color * r->color : part.color;
                add(plan.mesh, plan.texture, record.part_worlds[i], colour, std::max(part.emission, r->emission),
                    part.texture_tiling, r->cast_shadows && part.casts, is_still, part.detail, eye, view, box);
            }
        }
    }
    for (const auto& child : object.children()) walk(*child, world, eye, view, box);
}

void WorldRenderer::forget_old_motion() {
    // Renderers not seen for a while are gone (or hidden): let them go.
    if (frame_ % 60 != 0) return;
    for (auto it = views_.begin(); it != views_.end();) {
        Motion& m = it->second.motion;
        if (m.known && frame_ - m.seen > 120) m = Motion{};
        if (frame_ - it->second.seen > 120) {
            it = views_.erase(it);
            walk_order_.clear();  // it may hold the record let go
        } else {
            ++it;
        }
    }
}

void WorldRenderer::collect(const Scene& scene, const Vec3& eye, const Planes& view, const Planes* box) {
    for (auto& b : batches_) b.items.clear();
    for (auto* list : {&still_casters_, &moving_casters_}) {
        list->resize(meshes_.size());
        for (std::size_t m = 0; m < meshes_.size(); ++m) {
            (*list)[m].mesh = static_cast<int>(m);
            (*list)[m].items.clear();
        }
    }
    signature_ = 0;
    walk_at_ = 0;
    placing_at_ = 0;
    for (const auto& root : scene.roots()) walk(*root, Mat4(1.0f), eye, view, box);
    placings_.resize(std::min(placings_.size(), placing_at_));
    walk_order_.resize(std::min(walk_order_.size(), walk_at_));
    forget_old_motion();
    // Drop batches that went empty so the list does not grow with old textures.
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.items.empty(); }),
                   batches_.end());
    for (auto& b : batches_) {
        // Nearest first, so the depth test saves shading of what is hidden.
        std::sort(b.items.begin(), b.items.end(), [](const Item& x, const Item& y) { return x.distance < y.distance; });
        b.nearest = b.items.front().distance;
    }
    std::sort(batches_.begin(), batches_.end(), [&](const Batch& x, const Batch& y) {
        // Flat ground is drawn last: it lies under everything else.
        const bool fx = meshes_.mesh(x.mesh).flat, fy = meshes_.mesh(y.mesh).flat;
        if (fx != fy) return fy;
        return x.nearest < y.nearest;
    });
    batch_index_.clear();
    for (std::size_t i = 0; i < batches_.size(); ++i)
        batch_index_[batch_key(batches_[i].mesh, batches_[i].texture, batches_[i].unshadowed)] = i;
}

void WorldRenderer::merge(Batch& batch, const Vec3& eye) {
    const MeshData& data = meshes_.data(batch.mesh);
    const MeshNormals& normals = mesh_normals_[static_cast<std::size_t>(batch.mesh)];
    const bool flat = meshes_.mesh(batch.mesh).flat;
    batch.first_index = index_at_;
    // Placing every item afresh is cheaper than keeping what did not move:
    // the copy of kept vertices costs more memory traffic than the arithmetic.
    MergedVertex* out = vertex_out_ + vertex_at_;
    std::uint32_t* indices = index_out_ + index_at_;
    for (const Item& item : batch.items) {
        Mat4 model;
        std::memcpy(&model[0][0], item.data.model, sizeof item.data.model);
        const Vec3 s(glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2])));
        const glm::mat3 rotation_scale(model);
        const Vec3 inverse_square = 1.0f / glm::max(s * s, Vec3(1e-8f));
        const float tiling = item.data.params[0];
        // One-sided shapes are lit on the side that faces the camera.
        float side = 1.0f;
        if (flat && !data.vertices.empty() &&
            glm::dot(rotation_scale * (data.vertices[0].normal * inverse_square), eye - Vec3(model[3])) < 0.0f)
            side = -1.0f;
        // Faces share normals: each is turned once per item, not once per vertex.
        turned_.clear();
        for (const Vec3& normal : normals.distinct)
            turned_.push_back(glm::normalize(rotation_scale * (normal * inverse_square)) * side);
        const auto base = static_cast<std::uint32_t>(vertex_at_);
        const std::uint32_t* normal_of = normals.of_vertex.data();
        for (const MeshVertex& v : data.vertices) {
            const Vec3 p = Vec3(model * glm::vec4(v.position, 1.0f));
            const Vec3 n = turned_[*normal_of++];
            Vec2 uv = v.uv;
            if (tiling > 0.0f) {
                // Tiles measured on the scaled object, from the face's top-left corner.
                const Vec3 t = Vec3(v.position.x + 0.5f, 0.5f - v.position.y, v.position.z + 0.5f) * s / tiling;
                const Vec3 a = glm::abs(v.normal);
                uv = a.y >= std::max(a.x, a.z) ? Vec2(t.x, t.z) : a.x >= a.z ? Vec2(t.z, t.y) : Vec2(t.x, t.y);
            }
            *out++ = {{p.x, p.y, p.z},
                      {n.x, n.y, n.z},
                      {uv.x, uv.y},
                      {item.data.color[0], item.data.color[1], item.data.color[2], item.data.color[3]}};
        }
        vertex_at_ += data.vertices.size();
        for (std::uint32_t i : data.indices) *indices++ = base + i;
        index_at_ += data.indices.size();
    }
    batch.index_count = index_at_ - batch.first_index;
}

namespace {

// Room for `count` items of a stream buffer bound to `target`, written in
// place rather than copied in; nullptr where the buffer cannot be mapped.
template <class T>
T* map_for_writing(GLenum target, std::size_t count) {
#ifdef __EMSCRIPTEN__
    (void)target;
    (void)count;
    return nullptr;
#else
    if (count == 0) return nullptr;
    return static_cast<T*>(glMapBufferRange(target, 0, static_cast<GLsizeiptr>(count * sizeof(T)),
                                            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
#endif
}

}  // namespace

void WorldRenderer::upload(bool with_still_casters) {
    upload_.clear();
    std::vector<Batch>* lists[] = {&batches_, &moving_casters_, with_still_casters ? &still_casters_ : nullptr};
    stats_.drawn = 0;
    stats_.triangles = 0;
    for (const auto& b : batches_) {
        stats_.drawn += b.items.size();
        stats_.triangles += meshes_.triangles(b.mesh) * b.items.size();
    }
    stats_.moving_casters = 0;
    for (const auto& b : moving_casters_) stats_.moving_casters += b.items.size();
    stats_.casters = stats_.moving_casters;
    for (const auto& b : still_casters_) stats_.casters += b.items.size();
    if (!merge_) {
        for (auto* list : lists)
            if (list)
                for (auto& b : *list) {
                    b.first = upload_.size();
                    for (const auto& item : b.items) upload_.push_back(item.data);
                }
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(std::max<std::size_t>(upload_.size(), 1) * sizeof(InstanceData)),
                     upload_.empty() ? nullptr : upload_.data(), GL_STREAM_DRAW);
        return;
    }
    // Every batch placed in the world, written straight into the buffers.
    std::size_t vertices = 0, indices = 0;
    for (auto* list : lists)
        if (list)
            for (const auto& b : *list) {
                const MeshData& data = meshes_.data(b.mesh);
                vertices += data.vertices.size() * b.items.size();
                indices += data.indices.size() * b.items.size();
            }
    // The index buffer is part of the vertex array's state: bind that first.
    // The buffers keep their storage while it is large enough: made afresh
    // every frame, the driver would allocate and clear megabytes each time.
    const auto room = [](GLenum target, std::size_t needed, std::size_t item, std::size_t& capacity) {
        if (needed <= capacity && capacity > 0) return;
        capacity = std::max<std::size_t>(needed + needed / 4, 1024);
        glBufferData(target, static_cast<GLsizeiptr>(capacity * item), nullptr, GL_STREAM_DRAW);
    };
    glBindVertexArray(merged_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, merged_vertex_buffer_);
    room(GL_ARRAY_BUFFER, vertices, sizeof(MergedVertex), merged_vertex_capacity_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, merged_index_buffer_);
    room(GL_ELEMENT_ARRAY_BUFFER, indices, sizeof(std::uint32_t), merged_index_capacity_);
    const auto merge_all = [&] {
        vertex_at_ = index_at_ = 0;
        for (auto* list : lists)
            if (list)
                for (auto& b : *list) merge(b, eye_);
    };
    vertex_out_ = map_for_writing<MergedVertex>(GL_ARRAY_BUFFER, vertices);
    index_out_ = vertex_out_ ? map_for_writing<std::uint32_t>(GL_ELEMENT_ARRAY_BUFFER, indices) : nullptr;
    bool written = false;
    if (vertex_out_ && index_out_) {
        merge_all();
        // False when the contents were lost while mapped (a mode switch, say): written again below.
        const bool indices_kept = glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER) == GL_TRUE;
        written = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE && indices_kept;
    } else if (vertex_out_) {
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
    if (!written) {
        merged_vertices_.resize(vertices);
        merged_indices_.resize(indices);
        vertex_out_ = merged_vertices_.data();
        index_out_ = merged_indices_.data();
        merge_all();
    }
    if (!written && vertices > 0) {
        glBindBuffer(GL_ARRAY_BUFFER, merged_vertex_buffer_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices * sizeof(MergedVertex)),
                        merged_vertices_.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices * sizeof(std::uint32_t)),
                        merged_indices_.data());
    }
    vertex_out_ = nullptr;
    index_out_ = nullptr;
}

// Expects the right program in use and the ranges from this frame's upload. In merged form the
// offset is in bytes: first_index 36 starts at byte 144.
void WorldRenderer::draw_batch(const Batch& b) const {
    if (merge_) {
        glBindVertexArray(merged_vao_);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.first_index * sizeof(std::uint32_t)));
        return;
    }
    meshes_.bind(b.mesh, b.first);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_.mesh(b.mesh).index_count, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.items.size()));
}

// Leaves this map's framebuffer bound, so draw has to restore its target afterwards. The sun's box
// must be the same for the map and its base, or the copied depths would not line up with the new
// ones.
void WorldRenderer::shadow_pass(ShadowMap& map, const std::vector<Batch>& casters, const Mat4& light_view_proj,
                                const ShadowMap* base) {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, shadow_size_, shadow_size_);
    // Both the clear and the copy obey the scissor, and the clear obeys the depth mask too, so
    // these states are set before either.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    const bool on_base = base && !base->empty;
    // A depth copy requires matching depth formats and nearest filtering; both maps come from
    // make_shadow_map and have the same size.
    if (on_base) {
        // Moving casters go over a copy of the kept map, so that the world looks up one map, not two.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, base->fbo);
        glBlitFramebuffer(0, 0, shadow_size_, shadow_size_, 0, 0, shadow_size_, shadow_size_, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    bool none = true;
    for (const auto& b : casters) none = none && b.items.empty();
    // An empty map tells draw to use the programs without a lookup. A map with copied depths is
    // not empty even when no moving caster is drawn over it.
    map.empty = none && !on_base;
    if (none) return;
    // The border stays cleared, so lookups outside the box find no caster.
    glEnable(GL_SCISSOR_TEST);
    // Leaves a border one texel wide: a map of 1024 is drawn into from 1 to 1022.
    glScissor(1, 1, shadow_size_ - 2, shadow_size_ - 2);
    // Surfaces cast whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on steep surfaces, so that a lit
    // surface does not shade itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadow_program_);
    set(shadow_program_, "u_light_view_proj", light_view_proj);
    for (const auto& b : casters) {
        if (b.items.empty()) continue;
        draw_batch(b);
        ++stats_.draw_calls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Left on, the scissor would also cut the clear and the drawing of the main picture.
    glDisable(GL_SCISSOR_TEST);
}

// Uniforms belong to a program, so this runs for each variant the frame may use. It leaves that
// program in use.
void WorldRenderer::set_world_uniforms(GLuint program, const Light& light, const Shadows& shadows,
                                       const Mat4& view_proj, const Vec3& eye, const Lens& lens) {
    glUseProgram(program);
    set(program, "u_view_proj", view_proj);
    set(program, "u_light_view_proj", shadows.light_view_proj);
    set(program, "u_camera", eye);
    set(program, "u_sun_dir", light.towards_sun);
    set(program, "u_sun_color", light.color * kSunShare);
    set(program, "u_sky_ambient", glm::mix(Vec3(1.0f), sky_.top, 0.5f) * sky_.ambient);
    set(program, "u_ground_ambient", sky_.ground * sky_.ambient);
    set(program, "u_fog_color", sky_.horizon);
    // Keeps the division below finite when the fog starts and ends at the same distance.
    const float fog_span = std::max(sky_.fog_end - sky_.fog_start, 0.001f);
    glUniform3f(at(program, "u_fog"), sky_.fog_start, 1.0f / fog_span, sky_.fog ? 1.0f : 0.0f);
    const float n = lens.near_clip, f = lens.far_clip;
    // With a and b for the two values, a / (b - d) turns a depth d from 0 to 1 into a distance: 0
    // gives the near plane, 1 the far plane.
    glUniform2f(at(program, "u_depth"), f * n / (f - n), f / (f - n));
    const float map_units = 0.5f / shadows.half_size;  // world units to map units
    // One and a half shadow texels in world units: a half size of 72 on a map of 2048 gives about
    // 0.105. It grows with the texels, as the error it has to cover does.
    glUniform1f(at(program, "u_normal_offset"), 1.5f * 2.0f * shadows.half_size / shadow_size_);
    // Shadows fade out over the last fifth of their distance.
    glUniform4f(at(program, "u_shadow"), 1.0f / shadow_size_, light.strength, light.distance * 0.8f * map_units,
                1.0f / std::max(light.distance * 0.2f * map_units, 1e-6f));
    glUniform2f(at(program, "u_shadow_eye"), shadows.eye_in_map.x, shadows.eye_in_map.y);
}

void WorldRenderer::main_pass(const Light& light, const Shadows& shadows, const Mat4& view_proj, const Vec3& eye,
                              const Lens& lens) {
    for (auto& row : world_programs_)
        for (int maps = 0; maps <= shadows.maps; ++maps)
            set_world_uniforms(row[maps], light, shadows, view_proj, eye, lens);
    // The map stays on unit 1 for the whole pass. Unit 0 is made active again because the loop
    // binds each batch's texture to the active unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows.first_map);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Our world is left-handed, so the view flips the winding of front faces.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const GLuint white = textures_->white();
    GLuint current = 0;
    for (const auto& b : batches_) {
        const GpuMesh& mesh = meshes_.mesh(b.mesh);
        // Flat shapes are seen from both sides, so none of their faces may be culled.
        if (mesh.flat)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Plain colours skip the texture lookup, the dearest part of a pixel.
        const GLuint program = world_programs_[b.texture != white ? 1 : 0][b.unshadowed ? 0 : shadows.maps];
        // Switches programs when the variant changes. Starting from 0 makes the first batch set
        // its own, whatever the uniform setup left in use.
        if (program != current) glUseProgram(current = program);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        draw_batch(b);
        ++stats_.draw_calls;
    }
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void WorldRenderer::sky_pass(const Light& light, const Mat4& rotation_view_proj) {
    // Drawn last at the far plane: only pixels nothing else covered are shaded.
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the depth the buffer was cleared to, so a strict less would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_program_);
    set(sky_program_, "u_inverse_view_proj", glm::inverse(rotation_view_proj));
    set(sky_program_, "u_top", sky_.top);
    set(sky_program_, "u_horizon", sky_.horizon);
    set(sky_program_, "u_ground", glm::mix(sky_.horizon, sky_.ground, 0.45f));
    set(sky_program_, "u_sun_dir", light.towards_sun);
    set(sky_program_, "u_sun_color", glm::min(light.color, Vec3(1.0f)));
    // No buffers are read; the vertex shader has to make the one covering triangle from the vertex
    // number.
    glBindVertexArray(empty_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The depth mask also governs glClear, so it has to be on again before the next depth clear.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats_.draw_calls;
}

void WorldRenderer::draw(const Scene& scene, int width, int height, float upscale) {
    stats_ = WorldStats{};
    ++frame_;
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const Camera* camera = world_camera(scene);
    if (!camera || width <= 0 || height <= 0) {
        glViewport(0, 0, std::max(width, 1), std::max(height, 1));
        glClearColor(0.08f, 0.09f, 0.11f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats_.camera = true;
    const SkySettings defaults;
    const SkySettings* sky = world_sky(scene);
    if (!sky) sky = &defaults;
    sky_ = {sky->top_color,
            sky->horizon_color,
            sky->ground_color,
            std::max(sky->ambient_intensity, 0.0f),
            sky->fog,
            sky->fog_start,
            std::max(sky->fog_end, sky->fog_start)};

    Light light;
    if (const DirectionalLight* sun = world_light(scene)) {
        light.towards_sun = -glm::normalize(sun->object().forward());
        light.color = sun->color * std::max(sun->intensity, 0.0f);
        light.shadows = sun->shadows && sun->shadow_distance > 0.0f;
        light.distance = std::clamp(sun->shadow_distance, 1.0f, 1000.0f);
        light.strength = std::clamp(sun->shadow_strength, 0.0f, 1.0f);
    } else {
        light.towards_sun = glm::normalize(Vec3(-0.35f, 0.8f, -0.45f));
        light.shadows = true;
    }
    if (!std::isfinite(light.towards_sun.x)) light.towards_sun = kUp;

    const Object& cam = camera->object();
    const Lens lens = lens_of(*camera);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const Mat4 view = view_matrix(cam);
    const Mat4 proj = projection_matrix(*camera, aspect);
    const Mat4 view_proj = proj * view;
    const Vec3 eye = cam.position();
    eye_ = eye;
    pixels_per_unit_ = static_cast<float>(height) * std::max(upscale, 1.0f) * 0.5f /
                       std::tan(glm::radians(vertical_field_of_view(*camera, aspect)) * 0.5f);
    max_distance_ = sky_.fog ? std::min(lens.far_clip, sky_.fog_end) : lens.far_clip;

    Shadows shadows;
    if (light.shadows) {
        // A box a little wider than the shadow circle, moved a quarter circle at a time.
        shadows.half_size = light.distance * 1.2f;
        const float texel = 2.0f * shadows.half_size / shadow_size_;
        const float step = std::max(std::round(light.distance * 0.25f / texel), 1.0f) * texel;
        const Vec3 up = std::abs(light.towards_sun.y) > 0.99f ? kForward : kUp;
        const Mat4 light_view = glm::lookAt(Vec3(0.0f), -light.towards_sun, up);
        Vec3 c = Vec3(light_view * glm::vec4(eye, 1.0f));
        const Vec3 cell = glm::round(c / step) * step;
        const float h = shadows.half_size, depth = -cell.z;
        const Mat4 light_proj =
            glm::ortho(cell.x - h, cell.x + h, cell.y - h, cell.y + h, depth - h - kShadowReach, depth + h);
        shadows.light_view_proj = light_proj * light_view;
        shadows.eye_in_map = (Vec2(c.x, c.y) - Vec2(cell.x, cell.y)) / (2.0f * h) + Vec2(0.5f);
        shadow_path_ = -light.towards_sun * light.distance;
    }
    shadow_reach_ = light.shadows ? light.distance : -1.0f;
    towards_sun_ = light.towards_sun;
    const Planes view_planes = planes_of(view_proj);
    const Planes box_planes = planes_of(shadows.light_view_proj);
    collect(scene, eye, view_planes, light.shadows ? &box_planes : nullptr);
    const bool redraw_still =
        light.shadows && (shadows.light_view_proj != still_matrix_ || signature_ != still_signature_);
    upload(redraw_still);
    particles_.prepare(scene, view, proj, height);
    if (light.shadows) {
        if (redraw_still) {
            shadow_pass(still_map_, still_casters_, shadows.light_view_proj);
            still_matrix_ = shadows.light_view_proj;
            still_signature_ = signature_;
            stats_.still_shadows_redrawn = true;
        }
        const bool moving = stats_.moving_casters > 0;
        if (moving) shadow_pass(moving_map_, moving_casters_, shadows.light_view_proj, &still_map_);
        const ShadowMap& map = moving ? moving_map_ : still_map_;
        shadows.maps = map.empty ? 0 : 1;
        shadows.first_map = map.texture;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    const Vec3 clear = camera->sky ? sky_.horizon : camera->clear_color;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    main_pass(light, shadows, view_proj, eye, lens);
    if (camera->sky) sky_pass(light, proj * Mat4(glm::mat3(view)));
    const ParticleRenderer::Drawn dots = particles_.draw(view_proj);
    stats_.particles = dots.particles;
    stats_.draw_calls += dots.draw_calls;
}

}  // namespace engine
