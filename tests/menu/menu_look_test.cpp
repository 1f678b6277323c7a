/*
 * Checks what the shipped menu puts on screen. The fixture prepares the store, the runtime and the
 * build list but leaves the scene unloaded, so that a test can write store keys first and then
 * call open(). The tests drive the menu through its handlers, run a few frames and read texts,
 * pictures and active flags by object path. The arithmetic that wraps the loading stripe round its
 * track is tested separately, without a scene.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "game/menu/BusSelectionPane.h"
#include "game/menu/BusStatus.h"
#include "game/menu/LoadingStripe.h"
#include "game/menu/mainmenu.h"
#include "game/state/LoadingBarScript.h"
#include "game/state/SceneTable.h"

namespace {

// What the shipped menu shows a player beyond its logic: locks with numbers,
// the garage's price sign and the loading screen.
class MenuLook : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        app::register_all_components(engine::Registry::of(*runtime));
        std::vector<engine::SceneEntry> entries;
        std::string error;
        ASSERT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime->set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
    }
    // Keys meant to be there when the menu starts have to be in the store before this call.
    void open() {
        ASSERT_TRUE(runtime->load_now(game::scenes::main_menu));
        frames(2);
        menu = runtime->find_component<game::mainmenu>();
        ASSERT_NE(menu, nullptr);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->run_frame(1.0 / 60.0);
    }
    // A missing object is reported with its path but still returned as null, so a caller that goes
    // on to use it checks it first.
    engine::Object* at(const std::string& path) const {
        engine::Object* o = runtime->find_object(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string text_at(const std::string& path) const {
        // A missing object or one without a Text gives "(no text)", which makes the comparison in
        // the test fail instead of dereferencing null.
        engine::Object* o = at(path);
        const auto* t = o ? o->get<engine::Text>() : nullptr;
        return t ? t->text : "(no text)";
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    game::mainmenu* menu = nullptr;
};

TEST_F(MenuLook, LockedLevelsShowTheirOwnNumberWithTheLock) {
    // One key per list is set and the levels below it are left alone, so the test can tell whether
    // each button follows its own key.
    store->set_int("level4Unlock", 1);
    store->set_int("parkinglevel3unlock", 1);
    open();
    // The displays mirror the keys while their lists are on screen.
    menu->OnClickPickDropModeBtn();
    menu->OnClickParkingModeBtn();
    frames(1);
    struct List {
        std::string path;
        int levels;
        // A level number, not a count: 4 means that level 4 alone is open while 2, 3 and 5 to 20
        // stay locked.
        int unlocked;
    };
    const List lists[] = {{"Canvas/LevelSelectionPanel/PickDropLevelsPanel/Level", 20, 4},
                          {"Canvas/ParkingLevelsPanel/Box/Levels/Level", 10, 3}};
    // Starts at 2 because the first level has no lock to look at.
    for (const List& list : lists)
        for (int n = 2; n <= list.levels; ++n) {
            const std::string button = list.path + std::to_string(n);
            SCOPED_TRACE(button);
            engine::Object* lock = at(button + "/Lock");
            engine::Object* label = at(button + "/Label");
            ASSERT_TRUE(lock && label);
            const bool open_level = n == list.unlocked;
            // Lock and label exclude each other: for the pick-and-drop list n = 4 has the lock off
            // and the label on, and n = 5 the reverse.
            EXPECT_EQ(lock->active_self(), !open_level);
            EXPECT_EQ(label->active_self(), open_level);
            // The locked face carries the number of its own button, not the template's.
            EXPECT_EQ(text_at(button + "/Lock/Number"), std::to_string(n));
            // The label's text is checked even where the label is switched off, so a wrong number
            // is found before the level is ever unlocked.
            EXPECT_EQ(text_at(button + "/Label"), std::to_string(n));
            engine::Object* icon = at(button + "/Lock/Icon");
            ASSERT_NE(icon, nullptr);
            ASSERT_NE(icon->get<engine::Image>(), nullptr);
            EXPECT_EQ(icon->get<engine::Image>()->picture, "lock");
        }
}

TEST_F(MenuLook, GarageSignShowsLockAndPriceOfTheBusOnShowUntilItIsBought) {
    open();
    menu->OnClickGarageBtn();
    frames(2);
    // Looked up only after the garage has been opened and has run two frames.
    auto* pane = runtime->find_component<game::BusSelectionPane>();
    ASSERT_NE(pane, nullptr);
    engine::Object* sign = at("Canvas/BusSelectionPanel/LockSign");
    ASSERT_NE(sign, nullptr);
    const std::string price = "Canvas/BusSelectionPanel/LockSign/Price";
    EXPECT_FALSE(sign->active()) << "the first bus is owned";

    // Starts at 1 because the first bus, on show when the garage opens, has no sign. Each pass
    // moves on by one, so the last bus is on show after the loop.
    for (std::size_t i = 1; i < pane->buses.size(); ++i) {
        SCOPED_TRACE(i);
        pane->OnNextButtonClick();
        frames(1);
        const auto* status = pane->buses[i]->get<game::BusStatus>();
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(status->isLocked);
        EXPECT_TRUE(sign->active());
        EXPECT_EQ(text_at(price), std::to_string(status->busPrice));
        // The text comparison alone would also pass for a locked bus priced 0 whose sign reads
        // "0".
        EXPECT_NE(status->busPrice, 0);
    }
    // Far more than any bus costs, so the purchase of the bus on show, the last one, cannot fail
    // for lack of coins.
    store->set_int("rewardedCoins", 1000000);
    pane->OnBuyBus();
    frames(2);
    EXPECT_FALSE(sign->active()) << "a bought bus shows no lock";
    pane->OnBackButtonClick();
    frames(1);
    EXPECT_TRUE(sign->active()) << "the bus before it is still for sale";
    // buses[1] is the one before the last because the garage holds three buses; with another
    // number this index has to change.
    EXPECT_EQ(text_at(price), std::to_string(pane->buses[1]->get<game::BusStatus>()->busPrice));
}

TEST_F(MenuLook, LoadingScreenIsOpaqueWithAPictureAndItsStripeRunsInRealTime) {
    open();
    engine::Object* panel = at("Canvas/LoadingPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->get<engine::Image>(), nullptr);
    EXPECT_FLOAT_EQ(panel->get<engine::Image>()->alpha, 1.0f);
    engine::Object* picture = at("Canvas/LoadingPanel/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(picture->children().size(), 3u);

    engine::Object* stripe = at("Canvas/LoadingPanel/Bar/Stripe");
    ASSERT_NE(stripe, nullptr);
    auto* run = stripe->get<game::LoadingStripe>();
    auto* layout = stripe->get<engine::RectLayout>();
    ASSERT_TRUE(run && layout);
    const auto* bar = at("Canvas/LoadingPanel/Bar")->get<engine::RectLayout>();
    EXPECT_FLOAT_EQ(run->track_width, bar->size.x) << "the stripe runs over the whole bar";

    // The loader stays off here: it would replace the menu with the level.
    panel->get<game::LoadingBarScript>()->set_enabled(false);
    // Both are switched on because the stripe sits below the bar and the bar below the panel: one
    // inactive parent would keep it still.
    at("Canvas/LoadingPanel/Bar")->set_active(true);
    panel->set_active(true);
    // With game time stopped, a stripe that moved by scaled time would stay where it is and fail
    // the distance check below.
    runtime->set_time_scale(0.0f);
    frames(1);
    // Taken after one frame, so the distance measured covers only the 30 frames that follow, 30/60
    // = 0.5 s.
    const float first = layout->anchored_position.x;
    frames(30);
    // A plain difference, which equals the distance run only as long as the stripe does not wrap
    // within that half second. A change of speed or track width has to keep this true.
    const float moved = layout->anchored_position.x - first;
    EXPECT_NEAR(moved, run->speed * 0.5f, 0.5f) << "half a second of real time";
    // The position is measured from the middle of the bar, so a bar 600 wide allows -300 to 300.
    EXPECT_GE(layout->anchored_position.x, -bar->size.x * 0.5f);
    EXPECT_LE(layout->anchored_position.x, bar->size.x * 0.5f);
}

TEST(LoadingStripeOffset, WrapsRoundTheTrack) {
    struct Case {
        float offset, distance, width, expected;
    };
    // Past the end, 550 + 100 = 650 wraps to 50; backwards, 10 - 30 = -20 comes in from the far
    // side at 580; several laps at once, 599 + 1201 = 1800 is exactly three tracks and gives 0. A
    // track without width and an infinite distance have no meaningful remainder, and both are
    // expected to give 0.
    const Case cases[] = {
        {0.0f, 100.0f, 600.0f, 100.0f},  {550.0f, 100.0f, 600.0f, 50.0f},
        {10.0f, -30.0f, 600.0f, 580.0f}, {599.0f, 1201.0f, 600.0f, 0.0f},
        {50.0f, 10.0f, 0.0f, 0.0f},      {50.0f, std::numeric_limits<float>::infinity(), 600.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.distance));
        EXPECT_NEAR(game::next_stripe_offset(c.offset, c.distance, c.width), c.expected, 1e-3f);
    }
}

}  // namespace
