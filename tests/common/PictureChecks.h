#pragma once
// Checks every generated picture must pass, for the engine's and the game's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/view/Pictures.h"

namespace testkit {

inline glm::vec4 pixel(const engine::Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return glm::vec4(p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3]) / 255.0f;
}

// Every name gives a whole picture of that name, kept for the run, and the
// same pixels each time it is made.
inline void expect_whole_and_kept(engine::PictureRegistry& pictures) {
    for (const auto& name : pictures.names()) {
        const engine::PicturePtr pic = pictures.find(name);
        ASSERT_NE(pic, nullptr) << name;
        EXPECT_EQ(pic->name, name);
        EXPECT_GT(pic->width, 0);
        EXPECT_GT(pic->height, 0);
        EXPECT_EQ(pic->rgba.size(), static_cast<std::size_t>(pic->width) * pic->height * 4) << name;
        EXPECT_EQ(pictures.find(name), pic) << "kept for the run";
        EXPECT_EQ(pictures.make(name)->rgba, pic->rgba) << name << " is the same every time";
    }
}

// A UI shape: clamped, clear at the corners, fully opaque somewhere inside.
inline void expect_ui_shape(engine::PictureRegistry& pictures, const std::string& name) {
    const engine::PicturePtr pic = pictures.find(name);
    ASSERT_NE(pic, nullptr) << name;
    EXPECT_FALSE(pic->repeat) << name;
    EXPECT_EQ(pixel(*pic, 0, 0).a, 0.0f) << name;
    EXPECT_EQ(pixel(*pic, pic->width - 1, pic->height - 1).a, 0.0f) << name;
    float most = 0.0f;
    for (int y = 0; y < pic->height; ++y)
        for (int x = 0; x < pic->width; ++x) most = std::max(most, pixel(*pic, x, y).a);
    EXPECT_EQ(most, 1.0f) << name;
}

}  // namespace testkit
