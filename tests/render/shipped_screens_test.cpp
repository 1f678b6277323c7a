// The game's own screens from the shipped scene files, drawn as a player
// sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/content/SceneFile.h"
#include "engine/store/Store.h"
#include "game/state/SceneTable.h"
#include "tests/common/Display.h"
#include "tests/render/Snapshot.h"

namespace {

// Loads the shipped build list into a session over an in-memory store; the tests then load a scene
// and step it by hand.
class ShippedScreens : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp() also keeps the test body from running, so nothing is loaded or drawn
        // without a display.
        if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
        std::vector<engine::SceneEntry> entries;
        std::string error;
        ASSERT_TRUE(engine::load_build_list(BUSGAME_CONTENT_DIR, entries, error)) << error;
        runtime().set_build_list(entries, engine::scene_file_source(BUSGAME_CONTENT_DIR));
    }
    engine::Runtime& runtime() { return session_.runtime(); }
    // Runs whole frames; adding 0.5 rounds to the nearest count instead of cutting off, so 0.5
    // seconds is 30 frames and 1.0 is 60.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) runtime().run_frame(1.0 / 60.0);
    }

    app::Session session_{engine::Store::in_memory()};
};

// The limits leave room for blended edges. No pixel counts as both colours, since yellow needs
// blue below 80 and white needs it above 220.
bool yellow(glm::ivec3 c) { return c.r > 200 && c.g > 140 && c.b < 80; }
bool white(glm::ivec3 c) { return c.r > 220 && c.g > 220 && c.b > 220; }

// The splash shows its logo and title, and a loading bar that fills while it waits.
TEST_F(ShippedScreens, SplashShowsLogoTitleAndAFillingBar) {
    std::string error;
    struct Screen {
        int width, height;
    };
    for (const Screen s : {Screen{1280, 720}, Screen{720, 1280}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Loaded again for each screen shape, so the bar starts afresh both times.
        ASSERT_TRUE(session_.load_now(game::scenes::boot, error)) << error;
        seconds(0.5);
        snapshot::Picture early;
        ASSERT_TRUE(
            snapshot::take(runtime(), "splash_early_" + std::to_string(s.width), s.width, s.height, early, error))
            << error;
        // The second picture is taken 1.5 seconds after the load, the first at 0.5.
        seconds(1.0);
        snapshot::Picture later;
        ASSERT_TRUE(
            snapshot::take(runtime(), "splash_later_" + std::to_string(s.width), s.width, s.height, later, error))
            << error;
        const int w = s.width, h = s.height;
        // Logo above the middle, title across it, the bar near the bottom.
        EXPECT_GT(later.count(w / 2 - 60, h / 2 - 200, w / 2 + 60, h / 2 - 60, yellow), 2000u) << "logo";
        EXPECT_GT(later.count(w / 2 - 300, h / 2, w / 2 + 300, h / 2 + 80, white), 800u) << "title";
        // The bar is sought in a band across the full width, rows 560 to 680 on a 720 high screen.
        // The logo's area ends above the middle, so its yellow stays out of the count.
        const std::size_t bar_early = early.count(0, h - 160, w, h - 40, yellow);
        const std::size_t bar_later = later.count(0, h - 160, w, h - 40, yellow);
        // Needed beside the ratio below: with no bar at first, twice zero would be passed by a
        // single yellow pixel.
        EXPECT_GT(bar_early, 200u) << "the bar shows";
        EXPECT_GT(bar_later, bar_early * 2) << "and fills";
    }
}

}  // namespace
