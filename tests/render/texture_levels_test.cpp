/*
 * Reads a texture's whole mipmap chain back from OpenGL and checks it against the picture it was
 * made from. texture_levels() runs a hidden window just long enough for a frame hook to upload the
 * picture and copy out its levels, because GL calls need the window's current context. The test
 * then compares level 0 with the registry's bytes and each smaller level with the one before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/view/Pictures.h"
#include "tests/common/Display.h"

namespace {

using namespace engine;

// Four bytes a pixel with rows packed tightly, so channel c of pixel (x, y) is at (y * width + x)
// * 4 + c.
struct Level {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Every level of the picture's texture as the driver holds it.
std::vector<Level> texture_levels(const std::string& picture) {
    std::vector<Level> levels;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    WindowOptions options;
    options.width = 160;
    options.height = 120;
    options.hidden = true;
    options.hooks.add({.frame_begins = [&](Runtime&) {
        // Local to the hook, so it is destroyed while the window and its GL context still exist.
        TextureLibrary textures;
        glBindTexture(GL_TEXTURE_2D, textures.get(picture));
        // Rows are written without padding, to match the buffer sized below.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int n = 0;; ++n) {
            Level level;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_WIDTH, &level.width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, n, GL_TEXTURE_HEIGHT, &level.height);
            // Asking for a level past the end of the chain gives size 0, which ends the loop; the
            // limit on n ends it even if sizes keep coming.
            if (level.width == 0 || level.height == 0 || n > 16) break;
            level.rgba.resize(static_cast<std::size_t>(level.width) * level.height * 4);
            glGetTexImage(GL_TEXTURE_2D, n, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
            levels.push_back(std::move(level));
        }
        // Returning false stops the window loop, so the hook does its work in a single frame.
        return false;
    }});
    EXPECT_EQ(run_window(runtime, options), 0);
    return levels;
}

// Each level is the mean of two by two of the one above, down to one pixel,
// for square, tall and striped pictures.
TEST(TextureLevels, EachLevelAveragesTheOneAboveDownToOnePixel) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    for (const char* name : {"checker", "pedal", "gradient", "coin"}) {
        const PicturePtr pic = picture_registry().find(name);
        ASSERT_NE(pic, nullptr);
        const std::vector<Level> levels = texture_levels(name);
        ASSERT_FALSE(levels.empty()) << name;
        EXPECT_EQ(levels.front().rgba, pic->rgba) << name;
        EXPECT_EQ(levels.back().width, 1) << name;
        EXPECT_EQ(levels.back().height, 1) << name;
        for (std::size_t n = 1; n < levels.size(); ++n) {
            const Level& big = levels[n - 1];
            const Level& small = levels[n];
            // Sides halve rounding down but stop at 1: 5 gives 2, and a tall picture's width stays
            // 1 while its height goes on shrinking.
            EXPECT_EQ(small.width, std::max(big.width / 2, 1)) << name << " level " << n;
            EXPECT_EQ(small.height, std::max(big.height / 2, 1)) << name << " level " << n;
            int worst = 0;
            for (int y = 0; y < small.height; ++y)
                for (int x = 0; x < small.width; ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx) {
                                // Where a side of the larger level is already 1, both samples fall
                                // on the same column or row, so the sum still has four terms.
                                const int bx = std::min(2 * x + dx, big.width - 1);
                                const int by = std::min(2 * y + dy, big.height - 1);
                                sum += big.rgba[(static_cast<std::size_t>(by) * big.width + bx) * 4 + c];
                            }
                        const int got = small.rgba[(static_cast<std::size_t>(y) * small.width + x) * 4 + c];
                        // Compared at four times the scale to avoid a division. A sum of 10 means
                        // 2.5: a stored 2 gives 8 and a stored 3 gives 12, both off by 2, so
                        // rounding either way passes.
                        worst = std::max(worst, std::abs(got * 4 - sum));
                    }
            EXPECT_LE(worst, 2) << name << " level " << n << ": a pixel is not the mean of the four above it";
        }
    }
}

}  // namespace
