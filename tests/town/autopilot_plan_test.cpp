#include <gtest/gtest.h>

#include <vector>

#include "game/pickdrop/Autopilot.h"

namespace {

using Way = std::vector<std::int32_t>;

// A ring of four corners, 0-1-2-3-0, with a long side 0-3, and a point 4 off the ring.
game::Autopilot ring() {
    game::Autopilot pilot;
    pilot.points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 30}, {50, 0, 50}};
    pilot.link_from = {0, 1, 2, 3};
    pilot.link_to = {1, 2, 3, 0};
    return pilot;
}

TEST(AutopilotPlan, TakesTheShortestWayAndHonoursTheForbiddenFirstStep) {
    struct Case {
        std::int32_t from, to, not_first;
        Way want;
    };
    const Case cases[] = {
        {0, 2, -1, {0, 1, 2}},    // 20 m round by 1, not 30+22 round by 3
        {0, 3, -1, {0, 3}},       // the long side is still shorter than 1-2-3
        {0, 3, 3, {0, 1, 2, 3}},  // the bus faces away from 3: it may not turn back
        {0, 2, 1, {0, 3, 2}},     // nor towards 1
        {2, 2, -1, {2}},          // already there
    };
    for (const Case& c : cases) {
        game::Autopilot pilot = ring();
        EXPECT_EQ(pilot.plan(c.from, c.to, c.not_first), c.want) << c.from << "->" << c.to << " not " << c.not_first;
    }
}

TEST(AutopilotPlan, GivesNoWayToUnreachableOrUnknownPointsOrOverABadGraph) {
    game::Autopilot pilot = ring();
    EXPECT_TRUE(pilot.plan(0, 4).empty()) << "point 4 has no link";
    EXPECT_TRUE(pilot.plan(0, 5).empty());
    EXPECT_TRUE(pilot.plan(-1, 2).empty());

    game::Autopilot bad = ring();
    bad.link_to[2] = 9;  // names no point
    EXPECT_TRUE(bad.plan(0, 1).empty());
    game::Autopilot uneven = ring();
    uneven.link_to.pop_back();
    EXPECT_TRUE(uneven.plan(0, 1).empty());
}

}  // namespace
