/*
 * Checks the shipped main menu both as data and as a running scene. Each test gets a fresh
 * in-memory store and a runtime built on it, with the menu scene loaded from the content directory
 * and run for two frames. Three tests read what the loader produced: reference fields, button
 * bindings and the buses of the garage. The last one calls the handlers of the menu and the garage
 * in the order of a player's clicks, then looks at the current scene, the logged warnings and the
 * end state of the decorations.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/menu/BusSelectionPane.h"
#include "game/menu/BusStatus.h"
#include "game/menu/ParkingLevelUnlocker.h"
#include "game/menu/PickDropLevelUnlocker.h"
#include "game/menu/mainmenu.h"
#include "game/state/SceneTable.h"

namespace {

// The shipped main menu, through the real loader.
class MenuContent : public ::testing::Test {
protected:
    // Registration and the build list come before load_now, which needs the component types to
    // build the scene and the list to find it. A fatal failure here makes GoogleTest skip the test
    // body, so the tests can use `menu` without a null check.
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        app::register_all_components(registry);
        std::vector<engine::SceneEntry> entries;
        std::string error;
        ASSERT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime->set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
        ASSERT_TRUE(runtime->load_now(game::scenes::main_menu));
        frames(2);
        menu = runtime->find_component<game::mainmenu>();
        ASSERT_NE(menu, nullptr);
    }
    // The runtime was constructed on *store, so it goes first. `menu` points into its scene and is
    // dead from here on.
    void TearDown() override { runtime.reset(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->run_frame(1.0 / 60.0);
    }
    static std::string path_of(const engine::ObjectRef& ref) { return ref ? ref->path() : "(not set)"; }
    // The single binding of the button on the object at `path`.
    static const engine::EventBinding* click_of(engine::Object* button) {
        // Null covers four cases alike: no object, no Button on it, no binding, or more than one.
        // Callers can therefore pass the result of find_object unchecked and need only one
        // ASSERT_NE.
        auto* b = button ? button->get<engine::Button>() : nullptr;
        return b && b->on_click.bindings().size() == 1 ? &b->on_click.bindings()[0] : nullptr;
    }
    static std::size_t faults() {
        std::size_t n = 0;
        // rfind with position 0 can match only at the very start, so a line that has the prefix
        // further on is not counted, nor is one logged at another level.
        for (const auto& line : engine::Log::lines())
            if (line.text.rfind("MENU: ", 0) == 0 && line.level == engine::LogLevel::warning) ++n;
        return n;
    }

    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    game::mainmenu* menu = nullptr;
};

TEST_F(MenuContent, EveryReferenceOfTheMenuComponentsIsSet) {
    // These strings are compared with type_name(), so renaming a component type means changing its
    // entry here too.
    const char* types[] = {"mainmenu",
                           "BusSelectionPane",
                           "BusStatus",
                           "PickDropLevelUnlocker",
                           "ParkingLevelUnlocker",
                           "levelUnlocsys",
                           "LevelSelectionScript",
                           "GoCr",
                           "CameraMove"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        const auto components = runtime->find_components<engine::Component>(true);
        bool found = false;
        for (engine::Component* c : components) {
            if (c->type_name() != type) continue;
            found = true;
            for (const engine::FieldInfo& field : c->type()->fields) {
                // The field list of the type drives the check, so a reference field added to one
                // of these components is covered without touching the test. Single values of other
                // kinds, such as numbers, match none of the branches and pass.
                const engine::Value v = field.get(*c);
                if (const auto* ref = v.as<engine::ObjectRef>()) {
                    EXPECT_TRUE(*ref) << field.name;
                }
                if (const auto* comp = v.as<engine::ComponentValue>()) {
                    EXPECT_NE(comp->get(), nullptr) << field.name;
                }
                if (const auto* list = v.as<engine::ValueList>()) {
                    // An empty list counts as unset whatever its elements would be; without this
                    // the loop below would have nothing to check and the field would pass.
                    EXPECT_FALSE(list->empty()) << field.name;
                    for (std::size_t i = 0; i < list->size(); ++i) {
                        const engine::Value& e = (*list)[i];
                        if (const auto* ref = e.as<engine::ObjectRef>()) {
                            // The index is appended to the name in the message: element 3 of
                            // lvlLocks is reported as "lvlLocks3".
                            EXPECT_TRUE(*ref) << field.name << i;
                        }
                        if (const auto* comp = e.as<engine::ComponentValue>()) {
                            EXPECT_NE(comp->get(), nullptr) << field.name << i;
                        }
                    }
                }
            }
        }
        // Without this a type that is absent from the scene would pass, because no field of it
        // would ever be looked at.
        EXPECT_TRUE(found);
    }
}

TEST_F(MenuContent, EachLevelButtonCarriesItsNumberAndItsLockAndLabelSitWhereTheDisplaysLook) {
    auto* pick = runtime->find_component<game::PickDropLevelUnlocker>(true);
    ASSERT_NE(pick, nullptr);
    // Twenty levels but 19 entries: level 1 has neither a lock nor a label in these lists, so
    // entry 0 belongs to level 2.
    ASSERT_EQ(pick->lvlLocks.size(), 19u);
    ASSERT_EQ(pick->lvltext.size(), 19u);
    const std::string pd = "Canvas/LevelSelectionPanel/PickDropLevelsPanel/Level";
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        const engine::EventBinding* click = click_of(runtime->find_object(pd + std::to_string(n)));
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->target.get(), menu);
        EXPECT_EQ(click->method, "OnClickLevels");
        // as<> gives null when the argument holds another type, so this both pins the type to a
        // 32-bit integer and guards the dereference below.
        ASSERT_NE(click->argument.as<std::int32_t>(), nullptr);
        EXPECT_EQ(*click->argument.as<std::int32_t>(), n);
        // Level 1 would give n - 2 = -1. Level 2 reads entry 0 and level 20 reads entry 18, the
        // last one.
        if (n == 1) continue;
        EXPECT_EQ(path_of(pick->lvlLocks[n - 2]), pd + std::to_string(n) + "/Lock");
        EXPECT_EQ(path_of(pick->lvltext[n - 2]), pd + std::to_string(n) + "/Label");
    }

    auto* parking = runtime->find_component<game::ParkingLevelUnlocker>(true);
    ASSERT_NE(parking, nullptr);
    ASSERT_EQ(parking->lvlLocks.size(), 9u);
    // Unlike the pick-and-drop lists, the two parking lists differ in length: level 1 has a label
    // but no lock. Labels are therefore read at n - 1 and locks at n - 2, so level 10 uses label 9
    // and lock 8.
    ASSERT_EQ(parking->lvltext.size(), 10u);
    const std::string pk = "Canvas/ParkingLevelsPanel/Box/Levels/Level";
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const engine::EventBinding* click = click_of(runtime->find_object(pk + std::to_string(n)));
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(click->method, "OnParkingLevelSelection");
        ASSERT_NE(click->argument.as<std::int32_t>(), nullptr);
        EXPECT_EQ(*click->argument.as<std::int32_t>(), n);
        EXPECT_EQ(path_of(parking->lvltext[n - 1]), pk + std::to_string(n) + "/Label");
        if (n > 1) {
            EXPECT_EQ(path_of(parking->lvlLocks[n - 2]), pk + std::to_string(n) + "/Lock");
        }
    }
}

TEST_F(MenuContent, GarageHasThreeBusesInOrderWithPricesEarnedInAFewLevels) {
    auto* pane = runtime->find_component<game::BusSelectionPane>(true);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->buses.size(), 3u);
    // More specs than buses are accepted, but fewer would leave a bus without an entry at its own
    // index.
    ASSERT_GE(pane->busSpecs.size(), pane->buses.size());
    // Starting at -1 lets the first bus cost 0 and still pass the strictly-greater check; from
    // then on two equal prices fail.
    std::int32_t previous = -1;
    for (std::size_t i = 0; i < pane->buses.size(); ++i) {
        SCOPED_TRACE(i);
        auto* status = pane->buses[i]->get<game::BusStatus>();
        ASSERT_NE(status, nullptr);
        // The index stored on the bus has to agree with its place in the list, so reordering the
        // buses in the content means renumbering them as well.
        EXPECT_EQ(status->busIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(status->isFirstOne, i == 0);
        // A level pays 1000: each bus costs more than the last and at most a handful of levels.
        EXPECT_GT(status->busPrice, previous);
        EXPECT_LE(status->busPrice, 5000);
        previous = status->busPrice;
    }
}

TEST_F(MenuContent, WalkingThroughEveryPanelFindsNoFaultAndStaysInTheMenu) {
    menu->OnClickMainMenuNextPanelsBtn();
    // One frame after a panel change lets the components of the panel now on show run before the
    // next handler is called.
    frames(1);
    auto* pane = runtime->find_component<game::BusSelectionPane>(true);
    pane->OnNextButtonClick();
    pane->OnNextButtonClick();
    pane->OnBuyBus();
    pane->OnCloseNecPanel();
    pane->OnBackButtonClick();
    frames(1);
    menu->OnClickBusSelectionPanelConfirmBtn();
    menu->OnClickParkingModeBtn();
    frames(1);
    // Choosing a level, here and with OnClickLevels(7) below, must not leave the menu by itself;
    // the scene name is checked after all the frames have run.
    menu->OnParkingLevelSelection(3);
    menu->OnCloseParkinglevelSelection();
    menu->OnClickBackPanelsBtn();
    menu->OnClickPickDropModeBtn();
    frames(1);
    menu->OnClickLevels(7);
    // Two steps back: the walk went from the garage through the mode choice into the level list,
    // and the settings are opened only after returning.
    menu->OnClickBackPanelsBtn();
    menu->OnClickBackPanelsBtn();
    menu->OnClickSettingsPanel();
    menu->OnClickMusicOff();
    menu->OnClickMusicOn();
    menu->OnClickAccelometer();
    menu->OnClickDirectionButtons();
    menu->OnClickStearingWheel();
    menu->OnClickBackPanelsBtn();
    menu->OnClickQuitBtn();
    menu->OnClickNoQuitBtn();
    // 600 frames of 1/60 s are ten seconds, time enough for the decorations to finish and for a
    // late scene change or warning to show up.
    frames(600);
    EXPECT_EQ(runtime->scene()->name(), "MainMenu");
    EXPECT_EQ(faults(), 0u);
    // The decorations have played: the taglines gave way to their button.
    EXPECT_FALSE(runtime->find_object("Canvas/IconBus/Taglines")->active_self());
    EXPECT_TRUE(runtime->find_object("Canvas/IconBus/StartHint")->active_self());
    // Compared exactly, so the fill has to end on 1 and not merely close to it.
    EXPECT_EQ(runtime->find_object("Canvas/IconBus/RoadLine")->get<engine::Image>()->fill_amount, 1.0f);
}

}  // namespace
