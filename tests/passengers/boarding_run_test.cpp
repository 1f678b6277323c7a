// The stages of a bus's passenger cycle and which steps may leave which.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "game/passengers/BoardingRun.h"

namespace game {
// Readable stages in failure messages.
void PrintTo(BoardingStage stage, std::ostream* out) {
    // The names are picked by the enum's integer value, so their order must follow the order of
    // the enumerators. A stage added later needs its name at the same position, because an index
    // past the fifth entry would read outside the array.
    const char* names[] = {"to_pick_up", "boarding", "to_drop_off", "alighting", "delivered"};
    *out << names[static_cast<int>(stage)];
}
}  // namespace game

namespace {

using game::BoardingRun;
using game::BoardingStage;

// end_boarding(true) marks the stop as the last one, which is what sends the run on to the
// drop-off. Both walking questions are asked in both walking stages, so one that answered for the
// wrong direction would show up.
TEST(BoardingRun, AOneStopRunGoesThroughEveryStageInOrder) {
    BoardingRun run;
    EXPECT_EQ(run.stage(), BoardingStage::to_pick_up);
    run.start_boarding();
    EXPECT_EQ(run.stage(), BoardingStage::boarding);
    EXPECT_TRUE(run.walking_aboard());
    EXPECT_FALSE(run.walking_off());
    EXPECT_TRUE(run.end_boarding(true));
    EXPECT_EQ(run.stage(), BoardingStage::to_drop_off);
    run.start_alighting();
    EXPECT_EQ(run.stage(), BoardingStage::alighting);
    EXPECT_TRUE(run.walking_off());
    EXPECT_FALSE(run.walking_aboard());
    EXPECT_TRUE(run.end_alighting());
    EXPECT_EQ(run.stage(), BoardingStage::delivered);
    EXPECT_FALSE(run.walking_aboard() || run.walking_off());
}

// With end_boarding(false) the run returns to to_pick_up instead of going on, and a second
// start_boarding works from there.
TEST(BoardingRun, ABoardingThatIsNotTheLastStopLeadsToTheNextPickUp) {
    BoardingRun run;
    run.start_boarding();
    EXPECT_TRUE(run.end_boarding(false));
    EXPECT_EQ(run.stage(), BoardingStage::to_pick_up);
    run.start_boarding();
    EXPECT_TRUE(run.end_boarding(true));
    EXPECT_EQ(run.stage(), BoardingStage::to_drop_off);
}

struct StrayEnd {
    const char* name;
    std::function<void(BoardingRun&)> reach;  // brings the run to a stage
    BoardingStage stage;
};

// An end step outside its own stage is refused and leaves the stage alone.
TEST(BoardingRun, EndStepsOnlyEndTheirOwnStage) {
    const std::vector<StrayEnd> rows = {
        {"fresh", [](BoardingRun&) {}, BoardingStage::to_pick_up},
        {"aboard",
         [](BoardingRun& r) {
             r.start_boarding();
             r.end_boarding(true);
         },
         BoardingStage::to_drop_off},
        {"alighting", [](BoardingRun& r) { r.start_alighting(); }, BoardingStage::alighting},
        {"delivered",
         [](BoardingRun& r) {
             // Alighting can start on a fresh run, so this row reaches delivered without boarding
             // first.
             r.start_alighting();
             r.end_alighting();
         },
         BoardingStage::delivered},
    };
    for (const StrayEnd& row : rows) {
        SCOPED_TRACE(row.name);
        BoardingRun run;
        row.reach(run);
        // If the setup did not reach its stage, the refusals below would prove nothing, so the
        // test stops here.
        ASSERT_EQ(run.stage(), row.stage);
        EXPECT_FALSE(run.end_boarding(true));
        EXPECT_FALSE(run.end_boarding(false));
        EXPECT_EQ(run.stage(), row.stage);
        // In this row end_alighting would be a proper step and move the run to delivered, so the
        // refusal checks below do not apply.
        if (row.stage == BoardingStage::alighting) continue;
        EXPECT_FALSE(run.end_alighting());
        EXPECT_EQ(run.stage(), row.stage);
    }
}

// start_boarding replaces a running alighting, after which end_alighting is refused because the
// stage is now boarding.
TEST(BoardingRun, AStopsBoardingTakesOverFromAnyStageAndRestartGoesBackToTheFirstStop) {
    BoardingRun run;
    run.start_alighting();
    run.start_boarding();
    EXPECT_TRUE(run.walking_aboard());
    EXPECT_FALSE(run.walking_off()) << "never both at once";
    EXPECT_FALSE(run.end_alighting());
    run.restart();
    EXPECT_EQ(run.stage(), BoardingStage::to_pick_up);
}

}  // namespace
