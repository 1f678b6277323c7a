#include <gtest/gtest.h>

#include <cmath>

#include "game/art/GameArt.h"

namespace {

using engine::PicturePtr;
using engine::Vec3;

glm::vec4 pixel(const engine::Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return glm::vec4(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]) / 255.0f;
}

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
    for (const auto& name : pictures.names()) {
        const PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->name, name);
        EXPECT_GT(pic->width, 0);
        EXPECT_GT(pic->height, 0);
        EXPECT_EQ(pic->rgba.size(), static_cast<std::size_t>(pic->width) * pic->height * 4) << name;
        EXPECT_EQ(pictures.find(name), pic) << "kept for the run";
        EXPECT_EQ(pictures.make(name)->rgba, pic->rgba) << name << " is the same every time";
    }
}

// A repeating texture must not show a seam where its right edge meets its left one.
TEST_F(GamePictures, WorldTexturesTileWithoutSeams) {
    for (const char* name : {"road", "road_markings", "grass", "windows"}) {
        const PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_TRUE(pic->repeat);
        float across = 0.0f, usual = 0.0f;
        for (int y = 0; y < pic->height; ++y) {
            across += glm::length(Vec3(pixel(*pic, pic->width - 1, y) - pixel(*pic, 0, y)));
            for (int x = 1; x < pic->width; ++x)
                usual += glm::length(Vec3(pixel(*pic, x, y) - pixel(*pic, x - 1, y))) / (pic->width - 1);
        }
        EXPECT_LE(across, usual * 1.5f) << name;
    }
}

TEST_F(GamePictures, UiShapesAreOpaqueInsideAndClearAtTheCorners) {
    for (const char* name : {"steering_wheel", "coin", "pedal"}) {
        const PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_FALSE(pic->repeat) << name;
        EXPECT_EQ(pixel(*pic, 0, 0).a, 0.0f) << name;
        EXPECT_EQ(pixel(*pic, pic->width - 1, pic->height - 1).a, 0.0f) << name;
        float most = 0.0f;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) most = std::max(most, pixel(*pic, x, y).a);
        EXPECT_EQ(most, 1.0f) << name;
    }
}

}  // namespace
