// The timed parking list: its mode card opens and closes it, and a level
// button starts the timed scene with the level saved and time running, or
// says the level is locked.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuTest;
namespace keys = game::keys;

// Neither opening nor closing the list may write the mode or the level number, so backing out
// leaves the saved state as it was.
TEST_F(MenuTest, TheTimedParkingCardOpensItsListAndCloseHidesItSavingNothing) {
    open_menu();
    m.menu->OnClickTimedParkingModeBtn();
    EXPECT_TRUE(shown("TimedParkingLevelsPanel"));
    EXPECT_FALSE(shown("ParkingLevelSelectionPanel"));
    m.menu->OnCloseTimedParkingLevelSelection();
    EXPECT_FALSE(shown("TimedParkingLevelsPanel"));
    EXPECT_FALSE(saved(keys::mode));
    EXPECT_FALSE(saved(keys::level_no));
}

// An empty unlock leaves the key unwritten, which is a different case from a saved 0.
struct TimedCase {
    int level;
    std::optional<std::int32_t> unlock;  // "level<N>UnlockParking"
    bool starts;
};

// MenuTest already derives from testing::Test, so only the parameter interface is added.
class TimedLaunch : public MenuTest, public ::testing::WithParamInterface<TimedCase> {};

// The keys are written before the menu opens, so they are in place whether it reads them at start
// or on the press.
TEST_P(TimedLaunch, StartsOnlyLevelOneOrAnUnlockedLevel) {
    const TimedCase& c = GetParam();
    if (c.unlock) store->set_int(keys::timed_parking_unlock(c.level), *c.unlock);
    // The other lists' keys open nothing here.
    store->set_int(keys::level_unlock(c.level), 1);
    store->set_int(keys::parking_level_unlock(c.level), 1);
    open_menu();
    // Time is stopped first: a scale of 1 afterwards must come from the launch, and a scale still
    // at 0 shows that a refusal left it alone.
    runtime->set_time_scale(0.0f);
    m.menu->OnTimedParkingLevelSelection(c.level);
    if (c.starts) {
        EXPECT_EQ(store->get_int(keys::level_no), c.level);
        EXPECT_EQ(runtime->time_scale(), 1.0f);
        EXPECT_TRUE(shown("LoadingPanel"));
        EXPECT_FALSE(shown("LevelLockedPanel"));
        // The panels are checked before this frame, while the menu is still the scene; the new
        // scene is expected once it has run.
        frames(1);
        EXPECT_EQ(scene_name(), game::scenes::timed_parking_name);
    } else {
        EXPECT_FALSE(saved(keys::level_no));
        EXPECT_EQ(runtime->time_scale(), 0.0f);
        EXPECT_FALSE(shown("LoadingPanel"));
        EXPECT_TRUE(shown("LevelLockedPanel"));
        EXPECT_EQ(log_count("MENU: timed parking level " + std::to_string(c.level) + " is locked"), 1u);
        frames(1);
        EXPECT_EQ(scene_name(), "MainMenu");
    }
}

// Level 1 starts with no key at all. Any other level needs exactly 1: level 7 stays locked with 0
// and also with 2.
INSTANTIATE_TEST_SUITE_P(Levels, TimedLaunch,
                         ::testing::Values(TimedCase{1, std::nullopt, true}, TimedCase{2, 1, true},
                                           TimedCase{2, std::nullopt, false}, TimedCase{7, 0, false},
                                           TimedCase{7, 2, false}, TimedCase{15, 1, true}));

// Level 0 is reported as a wiring fault that names the object, not as a locked level.
TEST_F(MenuTest, ATimedLevelButtonWithNoLevelIsAFaultAndLoadsNothing) {
    open_menu();
    m.menu->OnTimedParkingLevelSelection(0);
    EXPECT_EQ(log_count("MENU: mainmenu 'Menu': a timed parking level button carries level 0"), 1u);
    EXPECT_FALSE(saved(keys::level_no));
    frames(1);
    EXPECT_EQ(scene_name(), "MainMenu");
}

}  // namespace
