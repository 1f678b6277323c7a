/*
 * Builds an off-screen framebuffer on demand and copies its colour into another. ensure() comes
 * before framebuffer() or resolve(): it keeps the GL objects while size and sample count match,
 * and otherwise has release() free them before making a new set. The sample count decides whether
 * colour goes into a texture or a renderbuffer. The destructor calls GL too, so the context must
 * still be current then.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>

namespace engine {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &colour_texture_);
    glDeleteRenderbuffers(1, &colour_buffer_);
    glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a repeated release() harmless, since GL ignores name 0, and a zero fbo_
    // tells ensure() to build.
    fbo_ = colour_texture_ = colour_buffer_ = depth_ = 0;
}

bool RenderTarget::ensure(int width, int height, int samples) {
    samples = std::max(samples, 1);
    // A failed combination is remembered as well: the same arguments return false again without a
    // rebuild.
    if (fbo_ && width == width_ && height == height_ && samples == samples_) return complete_;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    if (samples > 1) {
        glGenRenderbuffers(1, &colour_buffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_buffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_buffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth needs the same sample count as the colour, or the framebuffer would be incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    } else {
        glGenTextures(1, &colour_texture_);
        glBindTexture(GL_TEXTURE_2D, colour_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and this texture has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_texture_, 0);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete_;
}

void RenderTarget::resolve(GLuint into) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
    // GL does not scale while it resolves samples, so both rectangles have the same size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, into);
}

int max_samples() {
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return std::max(samples, 1);
}

}  // namespace engine
