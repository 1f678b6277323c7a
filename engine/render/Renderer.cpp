/*
 * Draws a frame in two timed passes, the world and then the interface over it. The world may pass
 * through two off-screen targets on its way to the window: multisampled_ is resolved into small_
 * or the window, and small_ is then enlarged by present(). When a target cannot be made, its step
 * is left out and the world is still drawn. init() has to succeed first, because drawing and
 * reading back do nothing until ready_ is set.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/render/Shaders.h"

namespace engine {

Renderer::~Renderer() {
    glDeleteProgram(present_program_);
    glDeleteVertexArrays(1, &present_vao_);
}

bool Renderer::init(std::string& error, RenderProfile profile) {
    if (profile == RenderProfile::automatic) {
        // glGetString may return null, and a std::string cannot be built from that; an empty name
        // selects the full profile.
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        const bool software =
            renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
        profile = software ? RenderProfile::light : RenderProfile::full;
    }
    // The world comes first: the defaults chosen at the end of init() ask world_.light() for the
    // profile.
    if (!world_.init(textures_, profile == RenderProfile::light, error)) return false;
    if (!ui_.init(textures_, error)) return false;
    present_program_ = gl::build_program("present", shaders::kPresentVertex, shaders::kPresentFragment, error);
    if (!present_program_) return false;
    glUseProgram(present_program_);
    glUniform1i(glGetUniformLocation(present_program_, "u_world"), 0);
    glGenVertexArrays(1, &present_vao_);
    if (const std::string gl_error = gl::take_error(); !gl_error.empty()) {
        error = "RENDER: set-up failed: " + gl_error;
        return false;
    }
    ready_ = true;
    // Zero and -1 stand for the profile's defaults: scale 0.5 with 1 sample for light, scale 1
    // with up to 4 samples for full. Values set before init() are replaced here.
    set_world_scale(0.0f);
    set_multisample(-1);
    return true;
}

void Renderer::set_multisample(int samples) {
    if (samples < 0) samples = world_.light() ? kLightSamples : kFullSamples;
    // max_samples() asks the driver, so a current context is needed; a request for 8 where 4 is
    // the limit gives 4.
    samples_ = std::clamp(samples, 1, max_samples());
}

void Renderer::set_world_scale(float scale) {
    if (!std::isfinite(scale) || scale <= 0.0f) scale = world_.light() ? kLightWorldScale : 1.0f;
    world_scale_ = std::clamp(scale, 0.25f, 1.0f);
}

void Renderer::set_size(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void Renderer::present(int world_width, int world_height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    const float factor = 1.0f / world_scale_;
    // A scale of 0.5 gives factor 2 and goes on to the pixel-repeating path; 0.75 gives 1.333,
    // which is 0.333 from a whole number, and is blended by the blit. The tolerance absorbs float
    // rounding in the division.
    if (std::abs(factor - std::round(factor)) >= 0.01f) {
        // Uneven enlargements look better blended.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, small_.framebuffer());
        glBlitFramebuffer(0, 0, world_width, world_height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Whole-number ones just repeat pixels, several times cheaper for software renderers.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(present_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, small_.colour_texture());
    // The vertex shader makes its three corners from gl_VertexID, so the vertex array has no
    // attributes, but a core context still needs one bound to draw.
    glBindVertexArray(present_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Renderer::clear() {
    // Without a scene there are no passes to time, so the previous scene's figures must not
    // linger.
    times_ = DrawTimes{};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const Runtime& runtime) {
    if (!ready_) return;
    const Scene* scene = runtime.scene();
    if (scene && scene->ran_first_frame())
        draw_scene(*scene);
    else
        clear();
}

void Renderer::draw_to_prepare(const Runtime& runtime) {
    if (!ready_) return;
    if (const Scene* scene = runtime.scene())
        draw_scene(*scene);
    else
        clear();
}

namespace {

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void Renderer::draw_scene(const Scene& scene) {
    auto start = std::chrono::steady_clock::now();
    draw_world(scene);
    // Without the wait, the time covers little more than handing the commands over to the driver.
    if (finish_each_pass_) glFinish();
    times_.world_ms = ms_since(start);
    start = std::chrono::steady_clock::now();
    ui_.draw(scene, width_, height_);
    if (finish_each_pass_) glFinish();
    times_.ui_ms = ms_since(start);
}

// Lower resolutions are drawn off the screen and enlarged onto it; with
// edge smoothing the world is drawn multisampled and resolved first, either
// way before the interface, which stays sharp.
void Renderer::draw_world(const Scene& scene) {
    const int ww = std::max(1, static_cast<int>(std::lround(width_ * world_scale_)));
    const int wh = std::max(1, static_cast<int>(std::lround(height_ * world_scale_)));
    // If the small target fails, the world is drawn at full size straight for the window. At 1280
    // by 720 and scale 0.5, the target is 640 by 360.
    const bool smaller = world_scale_ < 1.0f && small_.ensure(ww, wh, 1);
    const int w = smaller ? ww : width_, h = smaller ? wh : height_;
    const GLuint shown = smaller ? small_.framebuffer() : 0;
    const bool smoothed = samples_ > 1 && multisampled_.ensure(w, h, samples_);
    glBindFramebuffer(GL_FRAMEBUFFER, smoothed ? multisampled_.framebuffer() : shown);
    world_.draw(scene, w, h, smaller ? 1.0f / world_scale_ : 1.0f);
    // Resolving comes before enlarging, since present() reads small_. Either way the window's
    // framebuffer ends up bound, where the interface is drawn next.
    if (smoothed) multisampled_.resolve(shown);
    if (smaller) present(ww, wh);
}

bool Renderer::read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!ready_) return false;
    width = width_;
    height = height_;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    // Four-byte pixels fill whole aligned rows, so GL adds no padding and `row` is the exact
    // distance between rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL rows start at the bottom; pictures start at the top.
    rgba.resize(flipped.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &flipped[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    // The window's alpha is left over from blending; the picture is made opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return gl::take_error().empty();
}

}  // namespace engine
