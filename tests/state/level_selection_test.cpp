/*
 * Runs the menu component that shows one of two level lists, chosen by its scene number. The
 * fixture builds a canvas with both lists hidden and the component attached, then each test runs
 * frames and reads the lists' own active flags. The component shows its chosen list again on each
 * frame but leaves the other one as it is, so hiding a list is up to other code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/MainMenuLevelSelectionManager.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

class LevelSelection : public StateTest {
protected:
    // May be called again within a test: each load runs the builder anew and replaces both
    // pointers. The component sits on the canvas and not on a list, because the lists start
    // hidden.
    void build(std::int32_t scene_to_load) {
        scenes({{"MainMenu", [this, scene_to_load](engine::Scene& scene) {
                     engine::Object* canvas = scene.create_object("Canvas");
                     pick_drop = scene.create_object("PickDropLevels", canvas);
                     parking = scene.create_object("ParkingLevels", canvas);
                     pick_drop->set_active(false);
                     parking->set_active(false);
                     auto* selector = canvas->add<game::MainMenuLevelSelectionManager>();
                     selector->sceneToLoad = scene_to_load;
                     selector->pickDropLevelsPanel = pick_drop->ref();
                     selector->parkingLevelsPanel = parking->ref();
                 }}});
        ASSERT_TRUE(runtime->load_now(0));
    }
    engine::Object* pick_drop = nullptr;
    engine::Object* parking = nullptr;
};

struct SelectionCase {
    std::int32_t scene_to_load;
    bool parking_list;
};

TEST_F(LevelSelection, ShowsTheChosenListEveryFrameAndNeverTheOther) {
    // Only 1 picks the parking list. The values 0, 2 and -1 fall to the pick-and-drop list, so an
    // unknown number still shows something.
    for (const SelectionCase row :
         {SelectionCase{0, false}, SelectionCase{1, true}, SelectionCase{2, false}, SelectionCase{-1, false}}) {
        SCOPED_TRACE(row.scene_to_load);
        build(row.scene_to_load);
        engine::Object* chosen = row.parking_list ? parking : pick_drop;
        engine::Object* other = row.parking_list ? pick_drop : parking;
        frames(1);
        EXPECT_TRUE(chosen->active_self());
        EXPECT_FALSE(other->active_self());

        // Something else hides the list: the next frame shows it again.
        chosen->set_active(false);
        frames(1);
        EXPECT_TRUE(chosen->active_self());
        EXPECT_FALSE(other->active_self());
    }
}

TEST_F(LevelSelection, NeverHidesAList) {
    build(0);
    // Shown by hand while the component's choice is the other list, so five frames give it the
    // chance to hide this one.
    parking->set_active(true);
    frames(5);
    EXPECT_TRUE(pick_drop->active_self());
    EXPECT_TRUE(parking->active_self());

    // Switching to the parking list leaves the pick-and-drop list shown.
    runtime->find_component<game::MainMenuLevelSelectionManager>()->sceneToLoad = 1;
    pick_drop->set_active(true);
    parking->set_active(false);
    frames(1);
    EXPECT_TRUE(parking->active_self());
    EXPECT_TRUE(pick_drop->active_self());
}

TEST_F(StateTest, SelectorWithoutItsListReportsTheSceneFaultOnce) {
    scenes({{"MainMenu", [](engine::Scene& scene) {
                 scene.create_object("Selector")->add<game::MainMenuLevelSelectionManager>();
             }}});
    ASSERT_TRUE(runtime->load_now(0));
    // The missing list is met on each frame, but the report must appear once and not thirty times.
    frames(30);
    EXPECT_EQ(log_count("STATE: MainMenuLevelSelectionManager 'Selector'.pickDropLevelsPanel: is not set"), 1u);
}

}  // namespace
