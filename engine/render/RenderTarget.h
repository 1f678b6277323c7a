#pragma once
// An off-screen framebuffer with colour and depth, kept while its size and
// sample count stay the same. With one sample its colour is a texture to
// draw from; with several it is a multisampled buffer, resolved by a copy.
#include "engine/render/Gl.h"

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers again when the size or the sample count changed;
    // false when the driver cannot put them together.
    bool ensure(int width, int height, int samples);
    GLuint framebuffer() const { return fbo_; }
    GLuint colour_texture() const { return colour_texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Copies the colour into the framebuffer `into` of the same size: for a
    // multisampled target, this is where its samples are averaged.
    void resolve(GLuint into) const;

private:
    void release();

    GLuint fbo_ = 0, colour_texture_ = 0, colour_buffer_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool complete_ = false;
};

// The most samples a multisampled colour and depth buffer may have here.
int max_samples();

}  // namespace engine
