/*
 * Bounds measured frame times and copies out a window's drawing statistics, keeping no state.
 */
#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/RunningWindow.h"
#include "engine/render/Window.h"

namespace engine {

using window_parts::kMaxFrameTime;
using window_parts::renderer_of;

double clamp_frame_time(double seconds) {
    // NaN would pass both the sign test and std::min; infinity also gives 0, not the maximum.
    if (!std::isfinite(seconds) || seconds < 0.0) return 0.0;
    return std::min(seconds, kMaxFrameTime);
}

bool window_stats(const Runtime& runtime, WorldStats& out) {
    const Renderer* renderer = renderer_of(runtime);
    // `out` stays untouched here.
    if (!renderer) return false;
    out = renderer->world_stats();
    return true;
}

}  // namespace engine
