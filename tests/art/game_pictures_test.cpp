/*
 * Tests the pictures that the game paints in code. Each test starts with a registry filled by the
 * town and the game picture functions, finds pictures by name and reads their pixels. The checks
 * cover the set as a whole, the seams of repeating textures, the outline of the controls and the
 * strokes of one sign.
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
    // Counts the pictures of both functions together, so adding or removing one means changing
    // this number.
    EXPECT_EQ(pictures.names().size(), 12u);
    testkit::expect_whole_and_kept(pictures);
}

// A repeating texture must not show a seam where its right edge meets its left one.
TEST_F(GamePictures, WorldTexturesTileWithoutSeams) {
    for (const char* name : {"road", "road_markings", "grass", "windows"}) {
        const PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(pic->repeat);
        // across sums the colour jump from the last column to the first over all rows. usual sums
        // each row's average jump between neighbours, so both hold one step per row and can be
        // compared. In a picture 4 pixels wide, usual takes a third of three jumps per row.
        float across = 0.0f, usual = 0.0f;
        for (int y = 0; y < pic->height; ++y) {
            across += glm::length(Vec3(pixel(*pic, pic->width - 1, y) - pixel(*pic, 0, y)));
            for (int x = 1; x < pic->width; ++x)
                usual += glm::length(Vec3(pixel(*pic, x, y) - pixel(*pic, x - 1, y))) / (pic->width - 1);
        }
        // The seam may be at most half as strong again as an ordinary step; in a flat picture both
        // sums are 0 and the check holds.
        EXPECT_LE(across, usual * 1.5f) << name;
    }
}

TEST_F(GamePictures, UiShapesAreOpaqueInsideAndClearAtTheCorners) {
    for (const char* name : {"steering_wheel", "coin", "pedal", "park_brake"}) testkit::expect_ui_shape(pictures, name);
}

// "( P )": lit strokes on a dark disc, read along the middle row and down the stem.
TEST_F(GamePictures, ParkBrakeShowsAPInARingBetweenBrackets) {
    const PicturePtr pic = pictures.find("park_brake");
    ASSERT_NE(pic, nullptr);
    // -1..1 across the picture, y down, as it is painted.
    const auto lit = [&](float x, float y) {
        // Maps -1..1 to pixels: in a picture 100 wide, x = -0.70 gives 0.3 * 0.5 * 100, column 15.
        const glm::vec4 c = pixel(*pic, static_cast<int>((x + 1.0f) * 0.5f * pic->width),
                                  static_cast<int>((y + 1.0f) * 0.5f * pic->height));
        EXPECT_EQ(c.a, 1.0f) << x << ", " << y << " is on the disc";
        return c.r > 0.9f;
    };
    struct Spot {
        float x, y;
        bool lit;
        const char* what;
    };
    // Dark spots matter as much as lit ones: -0.58 lies between the bracket at -0.70 and the ring
    // at -0.45 and proves that they do not touch.
    const Spot spots[] = {
        {-0.70f, 0.0f, true, "the left bracket"},   {0.70f, 0.0f, true, "the right bracket"},
        {-0.45f, 0.0f, true, "the ring, left"},     {0.45f, 0.0f, true, "the ring, right"},
        {0.0f, -0.45f, true, "the ring, top"},      {0.0f, 0.45f, true, "the ring, bottom"},
        {0.0f, -0.70f, false, "no bracket above"},  {0.0f, 0.70f, false, "no bracket below"},
        {-0.58f, 0.0f, false, "between bracket and ring"}, {-0.87f, 0.0f, false, "outside the bracket"},
        {-0.12f, 0.15f, true, "the stem's foot"},   {-0.12f, -0.2f, true, "the stem's top"},
        {0.09f, -0.095f, true, "the bowl's right"}, {0.0f, -0.095f, false, "inside the bowl"},
        {0.08f, 0.15f, false, "the open side under the bowl"},
    };
    for (const Spot& s : spots) EXPECT_EQ(lit(s.x, s.y), s.lit) << s.what;
}

}  // namespace
