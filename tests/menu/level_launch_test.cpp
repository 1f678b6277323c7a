/*
 * Checks how the level buttons start a level or refuse it. For an open level a handler saves the
 * number, shows the loading panel and requests a scene, which replaces the menu in the next frame;
 * for a locked one it puts up a notice and leaves the store and the scene alone. The pick-and-drop
 * and parking lists follow this same path with separate keys, but only the first sets the time
 * scale back to 1. A test that goes on after a launch has to open the menu again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "tests/menu/MenuFixture.h"

namespace {

using menutest::MenuTest;
namespace keys = game::keys;

class LevelLaunch : public MenuTest {
protected:
    // What a refused click leaves: nothing saved, nothing loading, the notice up.
    void expect_refused(const char* saved_level_key) {
        // The caller must not have saved this key earlier in the test, or the check fails for a
        // reason other than the click.
        EXPECT_FALSE(saved(saved_level_key));
        EXPECT_FALSE(runtime->load_pending());
        EXPECT_FALSE(shown("LoadingPanel"));
        EXPECT_TRUE(shown("LevelLockedPanel"));
        // A load that was requested by mistake would happen in this frame, so the scene name is
        // read after it.
        frames(1);
        EXPECT_EQ(scene_name(), "MainMenu");
    }
};

// Level 1 needs no unlock key in either list, which is what lets a new player begin.
TEST_F(LevelLaunch, LevelOneOfEitherListStartsWithAnEmptyStore) {
    open_menu();
    // Time is stopped first, so a scale of 1 afterwards must come from the click.
    runtime->set_time_scale(0.0f);
    m.menu->OnClickLevels(1);
    EXPECT_EQ(store->get_int(keys::level_no), 1);
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_TRUE(shown("LoadingPanel"));
    EXPECT_FALSE(shown("LevelLockedPanel"));
    // The scene changes in the frame and not in the click, which is why the panels can still be
    // checked above.
    frames(1);
    EXPECT_EQ(scene_name(), "PickAndDropGamePlay");

    // The first launch replaced the menu, so it is opened again for the parking list.
    open_menu();
    m.menu->OnParkingLevelSelection(1);
    EXPECT_EQ(store->get_int(keys::parking_level_no), 1);
    EXPECT_TRUE(shown("LoadingPanel"));
    frames(1);
    EXPECT_EQ(runtime->scene()->build_index(), game::scenes::parking);
}

// The saved value of one level's unlock key, empty for no key, and whether the level then starts.
struct UnlockCase {
    std::optional<std::int32_t> unlock;
    bool starts;
};

// The key has to equal 1. Being non-zero is not enough: 2 and -1 refuse the level just as 0 and a
// missing key do.
TEST_F(LevelLaunch, PickAndDropLevelStartsOnlyWhenItsKeyReadsOne) {
    for (const UnlockCase row : {UnlockCase{1, true}, UnlockCase{0, false}, UnlockCase{2, false}, UnlockCase{-1, false},
                                 UnlockCase{std::nullopt, false}}) {
        SCOPED_TRACE(row.unlock ? std::to_string(*row.unlock) : "missing");
        store->clear_all();
        // The key is written out in full, which pins the exact name under which an unlock is
        // saved.
        if (row.unlock) store->set_int("level5Unlock", *row.unlock);
        open_menu();
        // Half speed tells the two outcomes apart: a start sets 1, and a refusal leaves 0.5.
        runtime->set_time_scale(0.5f);
        m.menu->OnClickLevels(5);
        if (row.starts) {
            EXPECT_EQ(store->get_int(keys::level_no), 5);
            EXPECT_EQ(runtime->time_scale(), 1.0f);
            EXPECT_TRUE(shown("LoadingPanel"));
            EXPECT_FALSE(shown("LevelLockedPanel"));
            frames(1);
            EXPECT_EQ(scene_name(), "PickAndDropGamePlay");
        } else {
            EXPECT_EQ(runtime->time_scale(), 0.5f);
            expect_refused(keys::level_no);
        }
    }
}

TEST_F(LevelLaunch, ParkingLevelStartsOnlyWhenItsKeyReadsOneAndLeavesTheTimeScale) {
    for (const UnlockCase row :
         {UnlockCase{1, true}, UnlockCase{0, false}, UnlockCase{2, false}, UnlockCase{std::nullopt, false}}) {
        SCOPED_TRACE(row.unlock ? std::to_string(*row.unlock) : "missing");
        store->clear_all();
        if (row.unlock) store->set_int("parkinglevel4unlock", *row.unlock);
        open_menu();
        runtime->set_time_scale(0.5f);
        m.menu->OnParkingLevelSelection(4);
        // Checked ahead of the branch because it holds for both: a parking level that starts keeps
        // 0.5 too.
        EXPECT_EQ(runtime->time_scale(), 0.5f);
        if (row.starts) {
            EXPECT_EQ(store->get_int(keys::parking_level_no), 4);
            EXPECT_TRUE(shown("LoadingPanel"));
            EXPECT_FALSE(shown("LevelLockedPanel"));
            frames(1);
            EXPECT_EQ(runtime->scene()->build_index(), game::scenes::parking);
        } else {
            expect_refused(keys::parking_level_no);
        }
    }
}

// Both keys saved here name level 4, but the parking handler reads "parkinglevel4unlock" and still
// refuses.
TEST_F(LevelLaunch, EachListReadsOnlyItsOwnUnlockKeys) {
    store->set_int("level4Unlock", 1);
    store->set_int("level4UnlockParking", 1);
    open_menu();
    m.menu->OnParkingLevelSelection(4);
    expect_refused(keys::parking_level_no);

    // Cleared for the reverse case, in which level 6 is open for parking alone.
    store->clear_all();
    store->set_int("parkinglevel6unlock", 1);
    open_menu();
    m.menu->OnClickLevels(6);
    expect_refused(keys::level_no);
}

TEST_F(LevelLaunch, LockedNoticeGoesAwayByItselfAndTheMenuStaysUsable) {
    open_menu();
    m.menu->OnClickLevels(3);
    EXPECT_TRUE(shown("LevelLockedPanel"));
    EXPECT_EQ(log_count("MENU: pick-and-drop level 3 is locked"), 1u);
    seconds(1.0);
    // A second locked click starts the notice's time again.
    m.menu->OnParkingLevelSelection(2);
    // This is 2.0 s after the first click. The notice lasts 1.6 s at most, so it would be gone by
    // now if the second click had not started its time again.
    seconds(1.0);
    EXPECT_TRUE(shown("LevelLockedPanel"));
    // Now 1.6 s have passed since the second click, and the notice has closed without a tap.
    seconds(0.6);
    EXPECT_FALSE(shown("LevelLockedPanel"));
    EXPECT_FALSE(shown("LoadingPanel"));

    // The back button and an unlocked level still work.
    m.menu->OnClickPickDropModeBtn();
    m.menu->OnClickBackPanelsBtn();
    EXPECT_TRUE(shown("BusSelectionPanel"));
    // The key is written while the menu is open and the next click obeys it, so the lock is read
    // at the press and not when the menu is created.
    store->set_int("level3Unlock", 1);
    m.menu->OnClickLevels(3);
    EXPECT_EQ(store->get_int(keys::level_no), 3);
    frames(1);
    EXPECT_EQ(scene_name(), "PickAndDropGamePlay");
}

TEST_F(LevelLaunch, TappingTheNoticeClosesIt) {
    open_menu();
    m.menu->OnClickLevels(9);
    m.menu->OnCloseLevelLockedPanel();
    EXPECT_FALSE(shown("LevelLockedPanel"));
    // Its pending close is gone too: a new notice stays its full time.
    seconds(1.0);
    m.menu->OnClickLevels(9);
    // By now 2.0 s have passed since the first notice. Its own close, had it still been pending,
    // would have taken the second notice down.
    seconds(1.0);
    EXPECT_TRUE(shown("LevelLockedPanel"));
}

// Levels start at 1. A lower number is logged as a wiring mistake in the scene, and the click then
// saves nothing and loads nothing.
TEST_F(LevelLaunch, ButtonsCarryingNoLevelAreAFaultOfTheScene) {
    open_menu();
    for (const std::int32_t level : {0, -3}) {
        m.menu->OnClickLevels(level);
        m.menu->OnParkingLevelSelection(level);
    }
    EXPECT_FALSE(saved(keys::level_no));
    EXPECT_FALSE(saved(keys::parking_level_no));
    EXPECT_FALSE(runtime->load_pending());
    EXPECT_FALSE(shown("LoadingPanel"));
    EXPECT_EQ(log_count("MENU: mainmenu 'Menu': a pick-and-drop level button carries level 0"), 1u);
    EXPECT_EQ(log_count("MENU: mainmenu 'Menu': a parking level button carries level -3"), 1u);
}

// Starting from mode 1 with the parking levels up shows that the click replaces the saved mode and
// hides the other list.
TEST_F(LevelLaunch, PickAndDropModeSavesTheModeAndOpensItsList) {
    store->set_int(keys::mode, 1);
    open_menu();
    m["ParkingLevels"]->set_active(true);
    m.menu->OnClickPickDropModeBtn();
    EXPECT_EQ(store->get_int(keys::mode), 2);
    EXPECT_EQ(store->get_int(keys::scene_to_load), 2);
    EXPECT_FALSE(shown("ParkingLevels"));
    EXPECT_TRUE(shown("LevelSelectionPanel"));
    EXPECT_TRUE(shown("PickDropLevels"));
}

// Unlike its counterpart, this button saves neither the mode nor the scene, so code that reads
// those keys cannot tell that parking was opened.
TEST_F(LevelLaunch, ParkingModeOnlyOpensAndClosesItsList) {
    open_menu();
    m.menu->OnClickParkingModeBtn();
    EXPECT_TRUE(shown("ParkingLevelSelectionPanel"));
    EXPECT_FALSE(shown("LevelSelectionPanel"));
    EXPECT_FALSE(saved(keys::mode));
    EXPECT_FALSE(saved(keys::scene_to_load));
    m.menu->OnCloseParkinglevelSelection();
    EXPECT_FALSE(shown("ParkingLevelSelectionPanel"));
}

// This handler takes no level number, so level_no stays unsaved while the scene is still loaded
// and stopped time runs again.
TEST_F(LevelLaunch, SceneToLoadOpensThePickAndDropSceneAtFullSpeed) {
    open_menu();
    runtime->set_time_scale(0.0f);
    m.menu->SceneToLoad();
    EXPECT_EQ(runtime->time_scale(), 1.0f);
    EXPECT_FALSE(saved(keys::level_no));
    frames(1);
    EXPECT_EQ(scene_name(), "PickAndDropGamePlay");
}

}  // namespace
