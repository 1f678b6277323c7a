/*
 * Fills a fresh registry with the town's and the game's pictures before each test, then checks the
 * number of names, seamless tiling and the outline of UI shapes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/art/GameArt.h"
#include "tests/common/PictureChecks.h"

namespace {

using engine::PicturePtr;
using engine::Vec3;

using testkit::pixel;

class GamePictures : public ::testing::Test {
protected:
    void SetUp() override {
        game::add_town_pictures(pictures);
        game::add_game_pictures(pictures);
    }
    engine::PictureRegistry pictures;
};

TEST_F(GamePictures, EveryNameGivesAWholePictureOnceAndForAll) {
    EXPECT_EQ(pictures.names().size(), 11u);
    testkit::expect_whole_and_kept(pictures);
}

// A repeating texture must not show a seam where its right edge meets its left one.
TEST_F(GamePictures, WorldTexturesTileWithoutSeams) {
    for (const char* name : {"road", "road_markings", "grass", "windows"}) {
        const PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(pic->repeat);
        float across = 0.0f, usual = 0.0f;
        for (int y = 0; y < pic->height; ++y) {
            // One jump per row, from the last column round to the first. The inner loop adds the
            // row's mean step between neighbours, so both sums cover the same rows and compare
            // directly; the wrap may be at most 1.5 times as rough as the picture itself.
            across += glm::length(Vec3(pixel(*pic, pic->width - 1, y) - pixel(*pic, 0, y)));
            for (int x = 1; x < pic->width; ++x)
                usual += glm::length(Vec3(pixel(*pic, x, y) - pixel(*pic, x - 1, y))) / (pic->width - 1);
        }
        EXPECT_LE(across, usual * 1.5f) << name;
    }
}

TEST_F(GamePictures, UiShapesAreOpaqueInsideAndClearAtTheCorners) {
    for (const char* name : {"steering_wheel", "coin", "pedal"}) testkit::expect_ui_shape(pictures, name);
}

}  // namespace
