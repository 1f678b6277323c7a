#include <gtest/gtest.h>

#include <cmath>

#include "engine/view/Pictures.h"

namespace {

using namespace engine;

glm::vec4 pixel(const Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return glm::vec4(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]) / 255.0f;
}

TEST(Pictures, EveryNameGivesAWholePictureOnceAndForAll) {
    for (const auto& name : picture_names()) {
        const PicturePtr pic = find_picture(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->name, name);
        EXPECT_GT(pic->width, 0);
        EXPECT_GT(pic->height, 0);
        EXPECT_EQ(pic->rgba.size(), static_cast<std::size_t>(pic->width) * pic->height * 4) << name;
        EXPECT_EQ(find_picture(name), pic) << "kept for the run";
        EXPECT_EQ(generate_picture(name)->rgba, pic->rgba) << name << " is the same every time";
    }
    EXPECT_EQ(find_picture("bus_livery"), nullptr);
    EXPECT_EQ(find_picture(""), nullptr);
}

// A repeating texture must not show a seam where its right edge meets its left one.
TEST(Pictures, WorldTexturesTileWithoutSeams) {
    for (const char* name : {"road", "road_markings", "grass", "windows"}) {
        const PicturePtr pic = find_picture(name);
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

TEST(Pictures, UiShapesAreOpaqueInsideAndClearAtTheCorners) {
    for (const char* name : {"circle", "ring", "steering_wheel", "coin", "star", "marker", "arrow_up"}) {
        const PicturePtr pic = find_picture(name);
        ASSERT_NE(pic, nullptr);
        EXPECT_FALSE(pic->repeat) << name;
        EXPECT_EQ(pixel(*pic, 0, 0).a, 0.0f) << name;
        EXPECT_EQ(pixel(*pic, pic->width - 1, pic->height - 1).a, 0.0f) << name;
        float most = 0.0f;
        for (int y = 0; y < pic->height; ++y)
            for (int x = 0; x < pic->width; ++x) most = std::max(most, pixel(*pic, x, y).a);
        EXPECT_EQ(most, 1.0f) << name;
    }
    const PicturePtr up = find_picture("arrow_up"), left = find_picture("arrow_left");
    // The tip of the up arrow is at the top; the left arrow's at the left.
    EXPECT_GT(pixel(*up, up->width / 2, up->height / 8).a, 0.5f);
    EXPECT_EQ(pixel(*up, up->width / 2, up->height - up->height / 16).a, 0.0f);
    EXPECT_GT(pixel(*left, left->width / 8, left->height / 2).a, 0.5f);
}

// The band is laid out so that a window starting at yaw / 360 has `yaw` in its middle.
TEST(Pictures, CompassBandHasNorthInTheMiddleAndEastAQuarterFurther) {
    const PicturePtr band = find_picture("compass_band");
    ASSERT_NE(band, nullptr);
    const auto red_centre = [&](int from, int to) {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < band->height; ++y)
            for (int x = from; x < to; ++x) {
                const glm::vec4 p = pixel(*band, x, y);
                if (p.a > 0.9f && p.r > 0.8f && p.g < 0.6f) {
                    sum += x;
                    ++count;
                }
            }
        return count ? sum / count : -1.0;
    };
    EXPECT_NEAR(red_centre(0, band->width), band->width * 0.5, 4.0) << "the red N";
    const auto white_letter = [&](int x) {
        for (int y = 0; y < band->height / 2; ++y)
            for (int dx = -10; dx <= 10; ++dx) {
                const glm::vec4 p = pixel(*band, x + dx, y);
                if (p.a > 0.9f && p.r > 0.9f && p.g > 0.9f) return true;
            }
        return false;
    };
    EXPECT_TRUE(white_letter(band->width * 3 / 4)) << "E at heading 90";
    EXPECT_TRUE(white_letter(band->width / 4)) << "W at heading 270";
    EXPECT_FALSE(white_letter(band->width * 11 / 16)) << "nothing between NE and E";
}

TEST(Pictures, PictureNameFieldsTakeKnownNamesOrNothing) {
    PictureName name;
    std::string error;
    EXPECT_TRUE(FieldTraits<PictureName>::set(name, Value(std::string("grass")), error));
    EXPECT_EQ(name.name, "grass");
    EXPECT_TRUE(FieldTraits<PictureName>::set(name, Value(std::string()), error));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(FieldTraits<PictureName>::set(name, Value(std::string("gras")), error));
    EXPECT_NE(error.find("unknown picture 'gras'"), std::string::npos) << error;
    EXPECT_FALSE(FieldTraits<PictureName>::set(name, Value(3), error));
    EXPECT_TRUE(name.empty()) << "a refused value leaves the field as it was";
}

}  // namespace
