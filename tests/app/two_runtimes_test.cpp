// Two runtimes in one process share nothing: each has its own store, control
// mode, volume, input, platform settings, component types and log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Session.h"
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/content/SceneFile.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/store/Store.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/menu/mainmenu.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "tests/common/TempDir.h"

namespace {

using engine::ControlSettings;

struct Player {
    // Declared before session so that it is destroyed after it: the store's folder must still
    // exist while the session shuts down.
    testkit::TempDir dir{"runtimes"};
    std::unique_ptr<app::Session> session;

    // A saved control scheme and volume, then the shipped main menu.
    Player(const char* control, float volume) {
        {
            // This store lives only inside the inner block, so it is closed before the session
            // opens the same folder. The values thus reach the game the way a returning player's
            // would, through the saved data.
            auto store = engine::Store::open_file(dir.str());
            store->set_string(game::keys::games_control, control);
            store->set_float(game::keys::volume, volume);
        }
        session = std::make_unique<app::Session>(engine::Store::open_file(dir.str()));
        std::vector<engine::SceneEntry> entries;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns from the function and can't be used in a
        // constructor. After a failure the lines below still run.
        EXPECT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime().set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
        // Comes last, since the scene is looked up in the build list set just above.
        EXPECT_TRUE(session->load_now(game::scenes::main_menu, error)) << error;
    }
    engine::Runtime& runtime() { return session->runtime(); }
    int lines_with(const std::string& text) {
        int n = 0;
        // Adds the comparison as 0 or 1, so a line counts once even if the text occurs in it
        // twice.
        for (const auto& line : runtime().services().log().lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }
};

TEST(TwoRuntimes, ShareNoState) {
    Player a(game::controls::touch, 0.25f);
    // Differs from the first player in both control scheme and volume, so a value shared by the
    // two would be wrong for at least one of them.
    Player b(game::controls::gyro, 0.8f);
    for (int frame = 0; frame < 3; ++frame) {
        // The frames alternate between the runtimes, so anything kept in a global would be
        // overwritten by the other in between.
        a.runtime().run_frame(1.0 / 60.0);
        b.runtime().run_frame(1.0 / 60.0);
    }

    EXPECT_EQ(ControlSettings::of(a.runtime()).mode, ControlSettings::kDirectionButtons);
    EXPECT_EQ(ControlSettings::of(b.runtime()).mode, ControlSettings::kTilt);
    EXPECT_FLOAT_EQ(engine::Audio::of(a.runtime()).master_volume(), 0.25f);
    EXPECT_FLOAT_EQ(engine::Audio::of(b.runtime()).master_volume(), 0.8f);
    EXPECT_NE(&engine::Registry::of(a.runtime()), &engine::Registry::of(b.runtime()));
    EXPECT_NE(engine::Registry::of(a.runtime()).find("mainmenu"), nullptr);

    // Each log holds its own scene start, once.
    EXPECT_EQ(a.lines_with("CORE: scene 'MainMenu' (1) started"), 1);
    EXPECT_EQ(b.lines_with("CORE: scene 'MainMenu' (1) started"), 1);

    // A press in one runtime is not felt in the other.
    engine::Input::of(a.runtime()).feed_key("space", true);
    a.runtime().run_frame(1.0 / 60.0);
    // Both run a frame after the key press, so the second had the same chance to pick it up.
    b.runtime().run_frame(1.0 / 60.0);
    EXPECT_TRUE(engine::Input::of(a.runtime()).key_held("space"));
    EXPECT_FALSE(engine::Input::of(b.runtime()).key_held("space"));

    engine::PlatformSettings settings;
    settings.app_id = "org.test.only.a";
    engine::Platform::of(a.runtime()).set_settings(settings);
    EXPECT_NE(engine::Platform::of(b.runtime()).settings().app_id, "org.test.only.a");

    // The menu's control button of one player writes that player's store and mode.
    a.runtime().find_component<game::mainmenu>()->OnClickAccelometer();
    EXPECT_EQ(a.session->store().get_string(game::keys::games_control), game::controls::gyro);
    EXPECT_EQ(ControlSettings::of(a.runtime()).mode, ControlSettings::kTilt);
    EXPECT_EQ(b.session->store().get_string(game::keys::games_control), game::controls::gyro) << "b's own value";
    // The second player was on gyro from the start, so its value above could not show a leak. This
    // press goes the opposite way, and the first player must stay on tilt and gyro.
    b.runtime().find_component<game::mainmenu>()->OnClickDirectionButtons();
    EXPECT_EQ(ControlSettings::of(b.runtime()).mode, ControlSettings::kDirectionButtons);
    EXPECT_EQ(ControlSettings::of(a.runtime()).mode, ControlSettings::kTilt);
    EXPECT_EQ(a.session->store().get_string(game::keys::games_control), game::controls::gyro);
}

TEST(TwoRuntimes, OneEndsAndTheOtherPlaysOn) {
    // Held by pointer so that it can be ended while the second, made after it, goes on.
    auto a = std::make_unique<Player>(game::controls::touch, 0.5f);
    Player b(game::controls::steering_wheel, 0.7f);
    a.reset();
    for (int frame = 0; frame < 3; ++frame) b.runtime().run_frame(1.0 / 60.0);
    EXPECT_EQ(b.runtime().scene()->name(), "MainMenu");
    EXPECT_FLOAT_EQ(engine::Audio::of(b.runtime()).master_volume(), 0.7f);
    // Ending the older runtime must not clear or redirect the current one.
    EXPECT_EQ(engine::Runtime::current(), &b.runtime());
    // Names no runtime, so the line has to find its log through the current one, which is now the
    // second player's.
    engine::Log::info("TEST: after the other ended");
    EXPECT_EQ(b.lines_with("TEST: after the other ended"), 1) << "the log goes to the runtime that is left";
}

}  // namespace
