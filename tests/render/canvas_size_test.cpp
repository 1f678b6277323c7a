// The page's canvas size: CSS pixels times the device's ratio, capped.
#include <gtest/gtest.h>

#include <limits>

#include "engine/render/CanvasSize.h"

namespace {

TEST(CanvasSize, FollowsTheRatioUpToTheCap) {
    const struct {
        double w, h, ratio;
        int want_w, want_h;
    } cases[] = {
        {360, 640, 1.0, 360, 640},     // a plain screen
        {360, 640, 2.0, 720, 1280},    // a phone at 2x
        {412, 915, 2.625, 824, 1830},  // a phone at 2.625x is drawn at 2x
        {393, 852, 3.0, 786, 1704},    // 3x too
        {640, 360, 2.0, 1280, 720},    // turned on its side
        {360, 640, 1.5, 540, 960},     // below the cap the ratio stays
    };
    for (const auto& c : cases) {
        const engine::CanvasPixels p = engine::canvas_pixels(c.w, c.h, c.ratio);
        EXPECT_EQ(p.width, c.want_w) << c.w << "x" << c.h << " at " << c.ratio;
        EXPECT_EQ(p.height, c.want_h) << c.w << "x" << c.h << " at " << c.ratio;
    }
}

TEST(CanvasSize, TheLongerSideStaysWithinTheLimit) {
    const engine::CanvasPixels p = engine::canvas_pixels(2560, 1440, 2.0);
    EXPECT_EQ(p.width, 2560);
    EXPECT_EQ(p.height, 1440);
    EXPECT_DOUBLE_EQ(p.ratio, 1.0);
    const engine::CanvasPixels big = engine::canvas_pixels(1920, 1080, 2.0);
    EXPECT_LE(big.width, static_cast<int>(engine::kMaxCanvasSide));
    // The shape is kept.
    EXPECT_NEAR(static_cast<double>(big.width) / big.height, 1920.0 / 1080.0, 0.01);
}

TEST(CanvasSize, OddSizesAndRatiosGiveAUsableCanvas) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double w, h, ratio;
    } cases[] = {{0, 0, 1},       {-5, 100, 1},  {100, 100, 0}, {100, 100, -2},
                 {100, 100, nan}, {nan, 100, 1}, {100, inf, 1}, {0.3, 0.3, 3}};
    for (const auto& c : cases) {
        const engine::CanvasPixels p = engine::canvas_pixels(c.w, c.h, c.ratio);
        EXPECT_GE(p.width, 1);
        EXPECT_GE(p.height, 1);
        EXPECT_LE(p.width, static_cast<int>(engine::kMaxCanvasSide));
        EXPECT_LE(p.height, static_cast<int>(engine::kMaxCanvasSide));
        EXPECT_GT(p.ratio, 0.0);
    }
    EXPECT_EQ(engine::canvas_pixels(100, 50, nan).width, 100);
}

}  // namespace
