#pragma once
// The render system: at the render point of every frame it draws the world
// through the scene's world camera and the UI over it, into the window's
// framebuffer. Needs a current OpenGL 3.3 (or ES 3.0) context.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/GpuResources.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

// How the world is drawn. Full: instanced meshes, a 2048 shadow map with
// four filtered lookups, trilinear textures. Light, for software renderers
// whose every pixel and every instance costs processor time: meshes merged
// on the processor, a 1024 shadow map with one filtered lookup, the world at
// half resolution under a full-resolution interface. Automatic picks light
// on software renderers.
enum class RenderProfile { automatic, full, light };

// Processor time of the last frame's drawing, by pass. The driver may still
// be drawing when a pass returns, unless each pass is finished (measurements).
struct DrawTimes {
    double world_ms = 0.0;  // the world, with its enlargement onto the screen
    double ui_ms = 0.0;
};

class Renderer : public System {
public:
    Renderer() = default;
    ~Renderer() override;

    // False with a reason (shaders, framebuffers) when the context cannot do it.
    bool init(std::string& error, RenderProfile profile = RenderProfile::automatic);
    bool light_profile() const { return world_.light(); }
    // The framebuffer size in pixels.
    void set_size(int width, int height);
    // The world's resolution relative to the framebuffer, 0.25 to 1 (the
    // interface is always drawn at full resolution); 0 chooses by profile:
    // 1 for full, kLightWorldScale for light.
    static constexpr float kLightWorldScale = 0.5f;
    void set_world_scale(float scale);
    float world_scale() const { return world_scale_; }
    // Edge smoothing of the world: samples per pixel, 1 for none, at most
    // what the driver offers; below 0 chooses by profile. The interface is
    // drawn after the world's samples are averaged, so it stays sharp.
    // Software renderers shade every sample: 4 of them nearly double the
    // frame (docs/performance.md), so the light profile goes without.
    static constexpr int kFullSamples = 4;
    static constexpr int kLightSamples = 1;
    void set_multisample(int samples);
    int multisample() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void render(Runtime& runtime) override { draw(runtime); }
    // Draws the current scene: nothing but a clear without one, or for one
    // that has not run its first frame (its start work would still change
    // what shows).
    void draw(const Runtime& runtime);
    // Draws the current scene even before its first frame, to prepare what
    // drawing it needs (the picture is not meant to be shown).
    void draw_to_prepare(const Runtime& runtime);
    // The framebuffer as RGBA rows from the top down.
    bool read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    const WorldStats& world_stats() const { return world_.stats(); }
    const DrawTimes& draw_times() const { return times_; }
    // Waits for the driver at the end of each pass, so that each pass's time
    // is its own and not the next one's (for measurements; it costs overlap).
    void set_finish_each_pass(bool finish) { finish_each_pass_ = finish; }
    std::size_t ui_quads() const { return ui_.quads(); }

private:
    void clear();
    void draw_scene(const Scene& scene);
    void draw_world(const Scene& scene);
    // Puts the world, drawn at a lower resolution, on the whole screen.
    void present(int world_width, int world_height);

    TextureLibrary textures_;
    WorldRenderer world_;
    UiRenderer ui_;
    int width_ = 1;
    int height_ = 1;
    bool ready_ = false;
    bool finish_each_pass_ = false;
    DrawTimes times_;
    float world_scale_ = 1.0f;
    int samples_ = 1;
    RenderTarget small_;         // the world at a lower resolution, to enlarge
    RenderTarget multisampled_;  // the world with edge smoothing, to resolve
    GLuint present_program_ = 0, present_vao_ = 0;
};

}  // namespace engine
