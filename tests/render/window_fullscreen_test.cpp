// F11 in the window loop: fullscreen fills the screen with the picture, and
// leaving it gives back the window as it was, also with no window manager
// (a bare X server, as under xvfb-run).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"

namespace {

using namespace engine;

// What one drawn frame looked like; the test gathers one per frame and judges the run from the
// list afterwards.
struct Seen {
    int drawn_w = 0, drawn_h = 0;  // what the renderer drew
    int window_w = 0, window_h = 0, x = 0, y = 0;
    bool fullscreen = false;
};

// Goes through SDL's event queue, so the window loop meets it as it would a real key press.
void press_f11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.keysym.sym = SDLK_F11;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

// Two hooks drive the run. `drawn` records each frame, and `frame_begins` reads those records to
// decide when to press F11 and when to stop. The first press enters fullscreen, the second leaves
// it, and the loop ends once the window has settled again.
TEST(WindowFullscreen, F11FillsTheScreenAndGivesTheWindowBack) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"showcase", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
        render_test::build_showcase(scene);
        return true;
    });
    ASSERT_TRUE(runtime.load_now(0));
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.fixed_frames = true;
    // Each press waits until the window has settled (some frames alike), or
    // gives up after ten seconds of frames; the X server may be busy.
    constexpr int kSettled = 10, kMostFrames = 600;
    std::vector<Seen> seen;
    std::vector<std::size_t> presses;  // how many frames had been seen at each press
    SDL_Rect screen{};
    // True when the last ten frames agree in drawn width, window width, x and fullscreen state. It
    // reads presses.back(), so it may be called only after the first press.
    const auto settled = [&] {
        // Frames from before the press must not count as settled: with a press after 3 frames, the
        // answer is false until 13 have been drawn.
        if (seen.size() < presses.back() + kSettled) return false;
        for (std::size_t i = seen.size() - kSettled; i + 1 < seen.size(); ++i)
            if (seen[i].drawn_w != seen.back().drawn_w || seen[i].window_w != seen.back().window_w ||
                seen[i].x != seen.back().x || seen[i].fullscreen != seen.back().fullscreen)
                return false;
        return true;
    };
    options.hooks.add({.frame_begins =
                           [&](Runtime&) {
                               // Three frames are enough before the first press. After that the
                               // wait is for settled() or for more than 600 frames since the
                               // press, so a window that keeps changing cannot hang the test.
                               const bool waited_enough = presses.empty()
                                                              ? seen.size() >= 3
                                                              : settled() || seen.size() > presses.back() + kMostFrames;
                               if (!waited_enough) return true;
                               // Both presses have been made and the second has had its wait, so
                               // false ends run_window().
                               if (presses.size() == 2) return false;
                               // Noted before the press takes effect, which makes seen[presses[k]
                               // - 1] the last frame drawn ahead of press k.
                               presses.push_back(seen.size());
                               press_f11();
                               return true;
                           },
                       .drawn =
                           [&](Runtime&, const DrawnFrame& f) {
                               Seen s;
                               s.drawn_w = f.width;
                               s.drawn_h = f.height;
                               SDL_Window* w = SDL_GL_GetCurrentWindow();
                               // Read once, on the first frame, while the window is still an
                               // ordinary one.
                               if (seen.empty()) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &screen);
                               SDL_GetWindowSize(w, &s.window_w, &s.window_h);
                               SDL_GetWindowPosition(w, &s.x, &s.y);
                               s.fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
                               seen.push_back(s);
                               return true;
                           }});
    ASSERT_EQ(run_window(runtime, options), 0);
    // The indexing below needs both entries, so fewer must stop the test here.
    ASSERT_EQ(presses.size(), 2u);
    // On a screen no wider than the window, the width could not tell fullscreen from windowed.
    ASSERT_GT(screen.w, 640);
    // The frame before each press, and the last one.
    const Seen before = seen[presses[0] - 1], full = seen[presses[1] - 1], after = seen.back();
    EXPECT_FALSE(before.fullscreen);
    EXPECT_EQ(before.drawn_w, 640);
    EXPECT_EQ(before.drawn_h, 360);
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.drawn_w, screen.w) << "the picture fills the screen";
    EXPECT_EQ(full.drawn_h, screen.h);
    EXPECT_EQ(full.window_w, screen.w);
    EXPECT_EQ(full.window_h, screen.h);
    // Compared with the display's own origin, which need not be 0, 0 when there are several
    // displays.
    EXPECT_EQ(full.x, screen.x);
    EXPECT_EQ(full.y, screen.y);
    EXPECT_FALSE(after.fullscreen);
    EXPECT_EQ(after.drawn_w, 640) << "the window's own size comes back";
    EXPECT_EQ(after.drawn_h, 360);
    EXPECT_EQ(after.window_w, 640);
    EXPECT_EQ(after.window_h, 360);
    // Compared with the earlier frame, since the options ask for no position and the number is not
    // known beforehand.
    EXPECT_EQ(after.x, before.x) << "and its place";
    EXPECT_EQ(after.y, before.y);
}

}  // namespace
