/*
 * Runs the shipped build list and scene files through the real loader and steps the resulting
 * scenes frame by frame. The fixture registers the components, builds a physics world on the
 * runtime and hands it the build list, so a test needs just a scene index for load_now and then
 * frames() to advance time. The checks read the scene name, live components and the collected log.
 * One test covers the list itself, one loads each scene in turn, and two follow the timing of the
 * boot splash and the main menu loader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Ui.h"
#include "game/state/LoadingBarScript.h"
#include "game/state/MainMenuLevelSelectionManager.h"
#include "game/state/SceneTable.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

// The shipped build list and scene files, through the real loader.
class SceneContent : public StateTest {
protected:
    void SetUp() override {
        // The base fixture goes first because the lines below already use *runtime.
        StateTest::SetUp();
        // The shipped scenes use every component type and the physics world.
        app::register_all_components(engine::Registry::of(*runtime));
        physics = std::make_unique<engine::PhysicsWorld>(*runtime);
        std::string error;
        // A fatal failure here keeps a half-read list from reaching the runtime, and the loader's
        // own message is printed with it.
        ASSERT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime->set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
    }
    // Errors, and warnings such as configuration faults, which the shipped scenes must not have either.
    static std::string errors() {
        std::string out;
        // The comparison relies on the log levels being ordered by severity, so warning and
        // everything above it is collected.
        for (const auto& line : engine::Log::lines())
            if (line.level >= engine::LogLevel::warning) out += line.text + "\n";
        return out;
    }
    void TearDown() override {
        // The physics world was built on *runtime, so it is destroyed before the base class tears
        // down.
        physics.reset();
        StateTest::TearDown();
    }
    std::vector<engine::SceneEntry> entries;
    std::unique_ptr<engine::PhysicsWorld> physics;
};

TEST_F(SceneContent, BuildListHasTheScenesOfTheSceneTableInIndexOrder) {
    // The loop indexes the name table with positions from entries, so a size mismatch has to stop
    // the test here.
    ASSERT_EQ(entries.size(), game::scenes::names.size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].name, game::scenes::names[i]) << i;
}

TEST_F(SceneContent, EverySceneLoadsAndRunsWithoutErrors) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].file);
        ASSERT_TRUE(runtime->load_now(static_cast<int>(i))) << errors();
        EXPECT_EQ(runtime->scene()->name(), entries[i].name);
        frames(10);
        EXPECT_EQ(scene_index(), static_cast<int>(i)) << "nothing leaves a scene within its first frames";
        // Nothing in this loop clears the log, so a warning is reported from the scene that raised
        // it onwards; the first trace that fails points to the cause.
        EXPECT_EQ(errors(), "");
    }
}

TEST_F(SceneContent, BootSplashOpensTheMainMenuAfterThreeSeconds) {
    ASSERT_TRUE(runtime->load_now(game::scenes::boot)) << errors();
    engine::Object* title = runtime->find_object("Canvas/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->get<engine::Text>(), nullptr);
    EXPECT_EQ(title->get<engine::Text>()->text, "Kerbside Buses");

    // The switch is pinned to the exact frame: after 180 frames the splash is still up, and frame
    // 181 opens the menu.
    frames(180);
    EXPECT_EQ(scene_index(), game::scenes::boot);
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "MainMenu");
    EXPECT_EQ(runtime->time_scale(), 1.0f);
}

TEST_F(SceneContent, MainMenuLoaderWaitsHiddenUntilItsPanelIsShown) {
    ASSERT_TRUE(runtime->load_now(game::scenes::main_menu)) << errors();
    // The loader's object starts inactive, so the search passes true, and the test later activates
    // that object itself.
    auto* loader = runtime->find_component<game::LoadingBarScript>(true);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->LoadingSceneName, "PickAndDropGamePlay");
    EXPECT_NE(loader->loadingText.get(), nullptr);
    EXPECT_NE(loader->sliderBar.get(), nullptr);

    // Two separate things are shown by the wait: the menu does not leave by itself, and the hidden
    // loader has not begun loading.
    frames(120);
    EXPECT_EQ(scene_index(), game::scenes::main_menu);
    EXPECT_FALSE(loader->loadScene);
    // The selector keeps the pick-and-drop list open inside its still hidden level selection panel.
    EXPECT_TRUE(runtime->find_object("Canvas/LevelSelectionPanel/PickDropLevelsPanel")->active_self());
    EXPECT_FALSE(runtime->find_object("Canvas/LevelSelectionPanel")->active());
    EXPECT_FALSE(runtime->find_object("Canvas/ParkingLevelsPanel")->active());

    // Showing the object starts the sequence: the first frame puts up "0%" and the bar, and the
    // second has already changed the scene.
    loader->object().set_active(true);
    frames(1);
    EXPECT_EQ(loader->loadingText->text, "0%");
    EXPECT_TRUE(loader->sliderBar.object()->active());
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "PickAndDropGamePlay");
}

}  // namespace
