#pragma once
// A hidden window with an OpenGL 3.3 context, current on this thread while
// the object lives: for benchmarks and tools that draw with a part of the
// renderer without the game's loop.
#include <string>

namespace engine {

class HiddenGlContext {
public:
    HiddenGlContext() = default;
    ~HiddenGlContext();
    HiddenGlContext(const HiddenGlContext&) = delete;
    HiddenGlContext& operator=(const HiddenGlContext&) = delete;

    // False with a reason when no window or no suitable context can be had.
    bool open(int width, int height, std::string& error);
    // The drawable's size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Clears the framebuffer to a colour.
    void clear(float r, float g, float b);
    // Waits until everything drawn so far is done: what a measurement needs.
    void finish();

private:
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool started_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
