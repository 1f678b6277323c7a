#include <gtest/gtest.h>

#include <cmath>

#include "tools/towngen/ParkCourse.h"

namespace {

using namespace parts;

// Where a move ends: straights, arcs to either side, and both driven backwards.
TEST(ParkCourse, MovesEndWhereTheBusWouldBe) {
    struct Case {
        const char* what;
        Pose start;
        Move move;
        Pose want;
    };
    const Case cases[] = {
        {"forward along +x", {0, 0, 90}, fwd(5), {5, 0, 90}},
        {"backwards facing +z", {0, 0, 0}, back(5), {0, -5, 0}},
        {"quarter turn right", {0, 0, 0}, arc(10, 90), {10, 10, 90}},
        {"quarter turn left", {0, 0, 0}, arc(10, -90), {-10, 10, -90}},
        {"half turn right", {0, 0, 0}, arc(10, 180), {20, 0, 180}},
        // Reversing out of a heading of +x while the nose swings to +z.
        {"reverse quarter turn", {0, 0, 90}, back_arc(10, -90), {-10, -10, 0}},
    };
    for (const Case& c : cases) {
        const Pose end = end_pose({c.what, c.start, {c.move}, {}});
        EXPECT_NEAR(end.x, c.want.x, 1e-9) << c.what;
        EXPECT_NEAR(end.z, c.want.z, 1e-9) << c.what;
        EXPECT_NEAR(end.yaw, c.want.yaw, 1e-9) << c.what;
    }
}

TEST(ParkCourse, SamplesCarryTheGearOfTheirLegAndEndAtTheEnd) {
    const Course c{"there and back", {0, 0, 0}, {fwd(8), back(4)}, {}};
    const std::vector<Sample> s = sample(c, 2.0);
    ASSERT_EQ(s.size(), 7u);  // the start, four forward, two backward
    EXPECT_FALSE(s[4].reverse);
    EXPECT_TRUE(s[5].reverse);
    EXPECT_NEAR(s.back().pose.z, 4.0, 1e-9);
    EXPECT_NEAR(s.back().s, 12.0, 1e-9) << "distance counts both ways";
    EXPECT_TRUE(ends_in_reverse(c));
}

TEST(ParkCourse, FootprintsOverlapOnlyWhenTheyMeet) {
    struct Case {
        Footprint a, b;
        bool meet;
    };
    const Case cases[] = {
        {{{0, 0, 0}, 2, 4}, {{1.9, 0, 0}, 2, 4}, true},
        {{{0, 0, 0}, 2, 4}, {{2.1, 0, 0}, 2, 4}, false},
        {{{0, 0, 0}, 2, 4}, {{0, 3.9, 0}, 2, 4}, true},
        // Turned 45 degrees, its corner reaches 1.41 m: short of a box 1.6 m off.
        {{{0, 0, 45}, 2, 2}, {{2.65, 0, 0}, 2, 2}, false},
        {{{0, 0, 45}, 2, 2}, {{2.3, 0, 0}, 2, 2}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(overlap(c.a, c.b), c.meet) << c.b.pose.x << "," << c.b.pose.z;
}

// The generator refuses a course whose bus, with its margin, meets a piece.
TEST(ParkCourse, AClashIsFoundAlongTheCourseAndOnlyThere) {
    struct Case {
        double side;
        bool clash;
    };
    const Case cases[] = {{0.0, true}, {1.9, true}, {2.4, false}, {-1.9, true}, {-2.4, false}};
    for (const Case& c : cases) {
        const Course course{"lane", {0, 0, 0}, {fwd(20)}, {at_s(Kind::cone, 10, c.side)}};
        EXPECT_EQ(!first_clash(course, {}, 0.6).empty(), c.clash) << "cone " << c.side << " m to the side";
    }
    const Course clear{"lane", {0, 0, 0}, {fwd(20)}, {}};
    EXPECT_TRUE(first_clash(clear, {{{0, 40, 0}, 10, 2}}, 0.6).empty()) << "a wall well past the end";
    EXPECT_FALSE(first_clash(clear, {{{0, 27, 0}, 10, 2}}, 0.6).empty()) << "a wall the bus's front reaches";
}

}  // namespace
