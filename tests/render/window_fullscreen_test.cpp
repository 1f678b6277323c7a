// F11 in the window loop: fullscreen fills the screen with the picture, and
// leaving it gives back the window as it was, also with no window manager
// (a bare X server, as under xvfb-run).
#include <SDL.h>
#include <gtest/gtest.h>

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

struct Seen {
    int drawn_w = 0, drawn_h = 0;  // what the renderer drew
    int window_w = 0, window_h = 0, x = 0, y = 0;
    bool fullscreen = false;
};

void press_f11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.keysym.sym = SDLK_F11;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
}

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
    constexpr int kIn = 5, kOut = 35, kEnd = 65;
    std::vector<Seen> seen;
    SDL_Rect screen{};
    int frame = 0;
    options.hooks.add({.frame_begins =
                           [&](Runtime&) {
                               ++frame;
                               if (frame == kIn || frame == kOut) press_f11();
                               return frame < kEnd;
                           },
                       .drawn = [&](Runtime&, const DrawnFrame& f) {
                           Seen s;
                           s.drawn_w = f.width;
                           s.drawn_h = f.height;
                           SDL_Window* w = SDL_GL_GetCurrentWindow();
                           if (seen.empty()) SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &screen);
                           SDL_GetWindowSize(w, &s.window_w, &s.window_h);
                           SDL_GetWindowPosition(w, &s.x, &s.y);
                           s.fullscreen = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
                           seen.push_back(s);
                           return true;
                       }});
    ASSERT_EQ(run_window(runtime, options), 0);
    ASSERT_GE(seen.size(), static_cast<std::size_t>(kEnd - 2));
    ASSERT_GT(screen.w, 640);
    // The frame before each press, and the last one.
    const Seen before = seen[kIn - 2], full = seen[kOut - 2], after = seen[kEnd - 2];
    EXPECT_FALSE(before.fullscreen);
    EXPECT_EQ(before.drawn_w, 640);
    EXPECT_EQ(before.drawn_h, 360);
    EXPECT_TRUE(full.fullscreen);
    EXPECT_EQ(full.drawn_w, screen.w) << "the picture fills the screen";
    EXPECT_EQ(full.drawn_h, screen.h);
    EXPECT_EQ(full.window_w, screen.w);
    EXPECT_EQ(full.window_h, screen.h);
    EXPECT_EQ(full.x, screen.x);
    EXPECT_EQ(full.y, screen.y);
    EXPECT_FALSE(after.fullscreen);
    EXPECT_EQ(after.drawn_w, 640) << "the window's own size comes back";
    EXPECT_EQ(after.drawn_h, 360);
    EXPECT_EQ(after.window_w, 640);
    EXPECT_EQ(after.window_h, 360);
    EXPECT_EQ(after.x, before.x) << "and its place";
    EXPECT_EQ(after.y, before.y);
}

}  // namespace
