/*
 * Tests draw_ahead, which draws another runtime's scene from inside a running window's
 * frame_begins hook. One test compares the bytes of a late frame with and without such a drawing,
 * one compares the time it took with the next frame's clock, and one calls it with no window
 * running. Each runtime gets its own store and has the view and UI components registered before
 * its scene loads.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/FrameScreenshot.h"
#include "app/StartupWork.h"
#include "engine/content/Registry.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Gives each test a fresh folder for its pictures and removes it afterwards, also when the test
// skips itself.
class DrawAhead : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X characters.
        char pattern[] = "/tmp/busgame-ahead-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The PNG of the showcase's 40th frame; with `ahead`, the menu lookalike
    // is drawn ahead between the first frames.
    std::string shot(bool ahead) {
        // Declared before the runtime that is built on it, so it is destroyed after it.
        auto store = Store::in_memory();
        Runtime runtime(*store);
        register_view_components(Registry::of(runtime));
        register_ui_components(Registry::of(runtime));
        runtime.set_build_list({{"Showcase", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
            render_test::build_showcase(scene);
            return true;
        });
        EXPECT_TRUE(runtime.load_now(0));
        WindowOptions options;
        options.width = 480;
        options.height = 270;
        const std::string path = (fs::path(dir_) / (ahead ? "ahead.png" : "plain.png")).string();
        int frame = 0;
        options.hooks.add({.frame_begins = [&](Runtime& window) {
            // Without `ahead` the counter never moves and nothing extra is drawn. With it, the
            // lookalike and its store live only for this block, so the later frames are drawn
            // after both are gone.
            if (ahead && ++frame == 2) {
                auto lookalike_store = Store::in_memory();
                Runtime lookalike(*lookalike_store);
                register_view_components(Registry::of(lookalike));
                register_ui_components(Registry::of(lookalike));
                lookalike.set_build_list({{"Lookalike", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
                    app::build_menu_lookalike(scene);
                    return true;
                });
                EXPECT_TRUE(lookalike.load_now(0));
                EXPECT_TRUE(draw_ahead(window, lookalike));
            }
            return true;
        }});
        app::FrameScreenshot screenshot(path, 40);
        screenshot.attach(options);
        EXPECT_EQ(run_window(runtime, options), 0);
        EXPECT_EQ(screenshot.finish(), 0);
        // A missing file gives an empty string. The caller checks the plain picture for that
        // first, since two empty results would compare equal.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string dir_;
};

TEST_F(DrawAhead, LeavesWhatTheWindowShowsAfterwardsUnchanged) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const std::string plain = shot(false);
    ASSERT_FALSE(plain.empty());
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print the bytes of both pictures on a
    // failure.
    EXPECT_TRUE(shot(true) == plain) << "a scene drawn ahead changed the frames after it";
}

// Its time is not cut short as a stall's is: a splash's clock keeps up with it.
TEST_F(DrawAhead, ItsTimeIsAllFrameTime) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"Empty", ""}}, [](Scene&, const SceneEntry&, std::string&) { return true; });
    ASSERT_TRUE(runtime.load_now(0));
    auto town_store = Store::in_memory();
    Runtime town(*town_store);
    register_view_components(Registry::of(town));
    register_ui_components(Registry::of(town));
    town.set_build_list({{"Town", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
        render_test::build_town(scene);
        return true;
    });
    ASSERT_TRUE(town.load_now(0));
    WindowOptions options;
    options.width = 480;
    options.height = 270;
    options.hidden = true;
    double ahead = 0.0, frame_time = 0.0;
    int frame = 0;
    options.hooks.add({.frame_begins = [&](Runtime& r) {
        ++frame;
        if (frame == 2) {
            // Long enough to be clamped, were it a stall.
            const auto start = std::chrono::steady_clock::now();
            // Repeats the drawing until a quarter of a second has passed, so the length does not
            // depend on how fast the machine draws the town.
            while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(250))
                EXPECT_TRUE(draw_ahead(r, town));
            ahead = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The time spent in frame 2 shows up as the step of frame 3, so it is read there, before
        // the false below ends the loop.
        if (frame == 3) frame_time = r.clock().unscaled_dt;
        return frame < 3;
    }});
    ASSERT_EQ(run_window(runtime, options), 0);
    EXPECT_GT(ahead, 0.25);
    // For 0.26 s of drawing the step must lie between 0.234 and 0.36 s; the room above is for the
    // rest of the frame.
    EXPECT_GE(frame_time, ahead * 0.9) << "the time drawing ahead was clamped";
    EXPECT_LT(frame_time, ahead + 0.1);
}

TEST_F(DrawAhead, NeedsARunningWindow) {
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"Lookalike", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
        app::build_menu_lookalike(scene);
        return true;
    });
    ASSERT_TRUE(runtime.load_now(0));
    // The scene is loaded and would be drawable, so the missing window is what makes this fail. No
    // display is needed.
    EXPECT_FALSE(draw_ahead(runtime, runtime));
}

}  // namespace
