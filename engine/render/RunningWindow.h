#pragma once
// What the desktop and the browser windows share: the renderer a runtime
// runs in, kept with the runtime while it runs, and the frame time limits.
#include "engine/core/Runtime.h"

namespace engine {

class Renderer;

namespace window_parts {

constexpr double kMaxFrameTime = 0.1;
constexpr double kFixedFrame = 1.0 / 60.0;

struct RunningWindow {
    Renderer* renderer = nullptr;
    // Time spent in draw_ahead since the last frame began.
    double ahead_seconds = 0.0;
};

inline Renderer* renderer_of(const Runtime& runtime) {
    const RunningWindow* window = runtime.services().find<RunningWindow>();
    return window ? window->renderer : nullptr;
}

}  // namespace window_parts
}  // namespace engine
