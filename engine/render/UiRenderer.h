#pragma once
// Draws every canvas over the world, in scene order (what comes later in the
// scene is drawn on top, as the hit test expects): images with their fill,
// raw images with their texture window, sliders, buttons with a pressed
// look, and text centred in its rectangle; an object turned in the screen's
// plane (the on-screen wheel) has them turned about its rectangle's centre.
// A shown modal panel hides what lies beneath it and dims the world.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuResources.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Layout.h"

namespace engine {

class Scene;
class Object;
class ModalPanel;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(TextureLibrary& textures, std::string& error);
    void draw(const Scene& scene, int width, int height);
    std::size_t quads() const { return quads_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly;          // from the quad's centre, pixels
        float hw, hh, radius;  // half size, corner radius
    };
    void walk(const Object& object, bool in_canvas, Vec2 screen);
    void cover_below(const ModalPanel& modal, Vec2 screen);
    // An object's pictures and text, turned with the object about the centre
    // of its rectangle (the rectangle itself, for layout and touches, stays upright).
    void draw_object(const Object& object, const UiRect& rect, float scale);
    void draw_graphics(const Object& object, const UiRect& rect, float scale);
    // Turns the vertices added since `first` about `centre`.
    void turn_since(std::size_t first, Vec2 centre, float radians);
    void quad(const UiRect& rect, Vec2 uv0, Vec2 uv1, glm::vec4 colour, GLuint texture, float radius = 0.0f);
    void text(const Object& object, const UiRect& rect, float scale);
    // Closes the run of quads that share a texture and a program.
    void end_run();
    void draw_runs();

    TextureLibrary* textures_ = nullptr;
    TextCache text_cache_;
    bool text_ok_ = false;
    // Square and rounded quads; every pixel of a rounded one costs more.
    GLuint programs_[2] = {};
    GLuint vao_ = 0, buffer_ = 0;
    GLuint texture_ = 0;
    bool rounded_ = false;
    Vec2 screen_{1.0f};
    // The whole interface is uploaded once per frame and then drawn run by
    // run: changing a buffer the driver is still drawing from would stall it.
    struct Run {
        std::size_t first, count;
        GLuint texture;
        bool rounded;
        // A minimap drawn at this point, between the quads before and after it.
        const MinimapController* map;
        UiRect map_rect;
    };
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::size_t run_start_ = 0;
    std::size_t quads_ = 0;
    MinimapRenderer minimap_;
};

}  // namespace engine
