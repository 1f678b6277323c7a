// Where the world lands on the map: north up or turned with the heading,
// the rim of a disc and of a square, and the arrow's turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/minimap/MinimapFrame.h"

using engine::MinimapFrame;
using engine::Vec2;
using engine::Vec3;

namespace {

// A map of radius 50 px at (100, 100) showing 100 m around (10, 20): half a pixel a metre.
MinimapFrame frame(float heading, bool round = true) {
    MinimapFrame f;
    f.centre = Vec2(100.0f, 100.0f);
    f.radius = 50.0f;
    f.origin = Vec2(10.0f, 20.0f);
    f.heading = heading;
    f.range = 100.0f;
    f.round = round;
    return f;
}

void expect_at(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(MinimapFrame, PlacesTheWorldAroundTheFollowedPointForEveryHeading) {
    struct Case {
        float heading;
        Vec3 world;
        Vec2 screen;
    };
    // Yaw 0 faces +z (north) and yaw 90 faces +x (east).
    const Case cases[] = {
        {0.0f, {10, 0, 20}, {100, 100}},   // the followed point is the centre
        {0.0f, {10, 0, 120}, {100, 50}},   // north is up
        {0.0f, {110, 0, 20}, {150, 100}},  // east is right
        {0.0f, {-30, 5, -20}, {80, 120}},  // height plays no part
        {90.0f, {110, 0, 20}, {100, 50}},  // heading east: east is up
        {90.0f, {10, 0, 120}, {50, 100}},  // and north is on the left
        {180.0f, {10, 0, 120}, {100, 150}},
        {270.0f, {10, 0, 120}, {150, 100}},
        {45.0f, {110, 0, 120}, {100, 100 - 70.7107f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " world " << c.world.x << "," << c.world.z);
        expect_at(frame(c.heading).to_screen(c.world), c.screen);
    }
}

TEST(MinimapFrame, TheAffineFormAgreesWithThePointForm) {
    const MinimapFrame f = frame(33.0f);
    const auto m = f.world_to_screen();
    for (const Vec3 p : {Vec3(0, 0, 0), Vec3(-70, 0, 12), Vec3(250, 0, -90)})
        expect_at(Vec2(m[0] * p.x + m[2] * p.z + m[4], m[1] * p.x + m[3] * p.z + m[5]), f.to_screen(p));
}

TEST(MinimapFrame, ANonsenseRangeShowsEverythingAtTheCentre) {
    for (float range : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        MinimapFrame f = frame(0.0f);
        f.range = range;
        expect_at(f.to_screen(Vec3(500, 0, 500)), f.centre);
    }
}

TEST(MinimapFrame, TheRimOfADiscAndOfASquare) {
    struct Case {
        bool round;
        Vec2 point;
        bool inside;
        Vec2 on_rim;  // with a margin of 5 px
    };
    const Case cases[] = {
        {true, {130, 100}, true, {130, 100}},
        {true, {160, 100}, false, {145, 100}},
        // In the square's corner but beyond the disc's rim.
        {true, {140, 140}, false, {100 + 45 * 0.70711f, 100 + 45 * 0.70711f}},
        {false, {140, 140}, true, {140, 140}},
        {false, {160, 170}, false, {145, 145}},
        {false, {100, 20}, false, {100, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.round ? "disc " : "square ") << c.point.x << "," << c.point.y);
        const MinimapFrame f = frame(0.0f, c.round);
        EXPECT_EQ(f.inside(c.point), c.inside);
        expect_at(f.onto_rim(c.point, 5.0f), c.on_rim);
        EXPECT_TRUE(f.inside(f.onto_rim(c.point, 5.0f), 4.9f));
    }
}

TEST(MinimapFrame, TheArrowTurnsByTheHeadingLessTheMapsOwn) {
    struct Case {
        float map_heading, yaw, turn;
    };
    for (const Case& c : {Case{0, 90, 90}, Case{0, 0, 0}, Case{350, 10, 20}, Case{90, 0, 270}, Case{120, 120, 0}}) {
        SCOPED_TRACE(testing::Message() << c.map_heading << " " << c.yaw);
        EXPECT_NEAR(frame(c.map_heading).screen_turn(c.yaw), c.turn, 1e-3f);
    }
}

TEST(MinimapFrame, TheWorldBoxHoldsAllTheMapShows) {
    for (float heading : {0.0f, 30.0f, 45.0f, 90.0f, 200.0f})
        for (bool round : {true, false}) {
            SCOPED_TRACE(testing::Message() << heading << (round ? " disc" : " square"));
            const MinimapFrame f = frame(heading, round);
            Vec2 low, high;
            f.world_box(low, high);
            // Every point of the box's edge that lands inside the map must be inside the box:
            // walk the map's corners and rim back into the world through the inverse of the turn.
            const float h = heading * 3.14159265f / 180.0f;
            for (int k = 0; k < 64; ++k) {
                const float a = static_cast<float>(k) / 64.0f * 6.2831853f;
                Vec2 d(std::cos(a), std::sin(a));
                if (!round) d /= std::max(std::abs(d.x), std::abs(d.y));  // onto the square's edge
                // Screen offset (right, down) in metres back to world (x, z).
                const Vec2 m = d * f.range;
                const Vec2 world = f.origin + Vec2(m.x * std::cos(h) - m.y * std::sin(h), -m.x * std::sin(h) - m.y * std::cos(h));
                EXPECT_GE(world.x, low.x - 1e-3f);
                EXPECT_LE(world.x, high.x + 1e-3f);
                EXPECT_GE(world.y, low.y - 1e-3f);
                EXPECT_LE(world.y, high.y + 1e-3f);
                expect_at(f.to_screen(Vec3(world.x, 0, world.y)), f.centre + d * f.radius);
            }
        }
}

}  // namespace

namespace {

// The map reads its roads by the ground under each corner: that must be
// the very spot the same corner shows, at every heading.
TEST(MinimapFrame, TheGroundUnderAPixelIsWhereThatGroundIsDrawn) {
    for (const float heading : {0.0f, 37.0f, 90.0f, 200.0f, 359.0f}) {
        const MinimapFrame f = frame(heading);
        for (const Vec2 pixel : {Vec2(100, 100), Vec2(50, 50), Vec2(150, 60), Vec2(75, 149)}) {
            Vec2 ground;
            ASSERT_TRUE(f.to_ground(pixel, ground)) << heading;
            expect_at(f.to_screen(Vec3(ground.x, 0.0f, ground.y)), pixel);
        }
    }
    Vec2 ground;
    EXPECT_TRUE(frame(0.0f).to_ground(Vec2(100, 100), ground));
    expect_at(ground, Vec2(10, 20));
    MinimapFrame empty = frame(0.0f);
    empty.range = 0.0f;
    EXPECT_FALSE(empty.to_ground(Vec2(100, 100), ground)) << "a map that shows no ground has none under it";
}

}  // namespace
