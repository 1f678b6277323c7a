#pragma once
// How many pixels a page's canvas draws for the size the page gives it: its
// size in CSS pixels times the device pixel ratio, with the ratio capped so
// that a phone's fill rate does not set the frame time.
namespace engine {

struct CanvasPixels {
    int width = 1;
    int height = 1;
    double ratio = 1.0;  // pixels per CSS pixel actually used
};

// Above this ratio the picture gains little and the frame costs much.
inline constexpr double kMaxCanvasRatio = 2.0;
// The longer side of the drawing buffer, whatever the ratio.
inline constexpr double kMaxCanvasSide = 2560.0;

// Sizes below one CSS pixel count as one; a ratio that is not positive and
// finite counts as 1. Each side is at least one pixel.
CanvasPixels canvas_pixels(double css_width, double css_height, double device_ratio);

}  // namespace engine
