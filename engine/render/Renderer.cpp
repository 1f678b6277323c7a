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
    glDeleteFramebuffers(1, &world_fbo_);
    glDeleteTextures(1, &world_colour_);
    glDeleteRenderbuffers(1, &world_depth_);
}

bool Renderer::world_target(int width, int height) {
    if (world_fbo_ && width == world_width_ && height == world_height_) return true;
    if (!world_fbo_) {
        glGenFramebuffers(1, &world_fbo_);
        glGenTextures(1, &world_colour_);
        glGenRenderbuffers(1, &world_depth_);
    }
    glBindTexture(GL_TEXTURE_2D, world_colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, world_depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, world_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, world_colour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, world_depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    world_width_ = width;
    world_height_ = height;
    return complete;
}

bool Renderer::init(std::string& error, RenderProfile profile) {
    if (profile == RenderProfile::automatic) {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        const bool software =
            renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
        profile = software ? RenderProfile::light : RenderProfile::full;
    }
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
    set_world_scale(0.0f);
    return true;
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
    if (std::abs(factor - std::round(factor)) >= 0.01f) {
        // Uneven enlargements look better blended.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, world_fbo_);
        glBlitFramebuffer(0, 0, world_width, world_height, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Whole-number ones just repeat pixels, several times cheaper for software renderers.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(present_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, world_colour_);
    glBindVertexArray(present_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void Renderer::clear() {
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
    if (finish_each_pass_) glFinish();
    times_.world_ms = ms_since(start);
    start = std::chrono::steady_clock::now();
    ui_.draw(scene, width_, height_);
    if (finish_each_pass_) glFinish();
    times_.ui_ms = ms_since(start);
}

void Renderer::draw_world(const Scene& scene) {
    const int ww = std::max(1, static_cast<int>(std::lround(width_ * world_scale_)));
    const int wh = std::max(1, static_cast<int>(std::lround(height_ * world_scale_)));
    if (world_scale_ < 1.0f && world_target(ww, wh)) {
        glBindFramebuffer(GL_FRAMEBUFFER, world_fbo_);
        world_.draw(scene, ww, wh, 1.0f / world_scale_);
        present(ww, wh);
    } else {
        world_.draw(scene, width_, height_);
    }
}

bool Renderer::read_pixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!ready_) return false;
    width = width_;
    height = height_;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL rows start at the bottom; pictures start at the top.
    rgba.resize(flipped.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &flipped[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return gl::take_error().empty();
}

}  // namespace engine
