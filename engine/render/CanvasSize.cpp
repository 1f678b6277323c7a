/*
 * Turns a canvas's CSS size into drawing-buffer pixels, replacing unusable input first and then
 * limiting the ratio.
 */
#include "engine/render/CanvasSize.h"

#include <algorithm>
#include <cmath>

namespace engine {

CanvasPixels canvas_pixels(double css_width, double css_height, double device_ratio) {
    if (!std::isfinite(device_ratio) || device_ratio <= 0.0) device_ratio = 1.0;
    if (!std::isfinite(css_width) || css_width < 1.0) css_width = 1.0;
    if (!std::isfinite(css_height) || css_height < 1.0) css_height = 1.0;
    double ratio = std::min(device_ratio, kMaxCanvasRatio);
    // Both sides share one ratio, which keeps the shape: 1920 by 1080 at 2 gets 2560 / 1920 =
    // 1.333, so 2560 by 1440.
    ratio = std::min(ratio, kMaxCanvasSide / std::max(css_width, css_height));
    CanvasPixels out;
    out.ratio = ratio;
    out.width = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
    out.height = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
    return out;
}

}  // namespace engine
