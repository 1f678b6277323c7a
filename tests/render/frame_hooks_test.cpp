// Several parties' frame hooks in one window loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Window.h"
#include "engine/store/Store.h"

namespace {

using namespace engine;

// Each callback appends its letter and its hook's number to `asked`, so the string is a record of
// the calls. The comma operator then yields the callback's answer.
TEST(FrameHookList, AskedInOrderUntilOneEndsTheLoop) {
    auto store = Store::in_memory();
    Runtime runtime(*store);
    std::string asked;
    FrameHookList hooks;
    bool second_goes_on = true;
    hooks.add({.opened = [&] { asked += "o1"; },
               .frame_begins = [&](Runtime&) { return asked += "b1", true; },
               .presented = [&](Runtime&, const DrawnFrame&) { return asked += "p1", true; }});
    // A hook may leave callbacks out, and they are passed over: this one has no `opened`, hence
    // o1o3 below. It reads second_goes_on at each call, so the later change takes effect.
    hooks.add({.frame_begins = [&](Runtime&) { return asked += "b2", second_goes_on; }});
    hooks.add({.opened = [&] { asked += "o3"; },
               .frame_begins = [&](Runtime&) { return asked += "b3", true; },
               .drawn = [&](Runtime&, const DrawnFrame&) { return asked += "d3", false; }});
    hooks.opened();
    EXPECT_TRUE(hooks.frame_begins(runtime));
    EXPECT_FALSE(hooks.drawn(runtime, DrawnFrame{}));
    EXPECT_TRUE(hooks.presented(runtime, DrawnFrame{}));
    // The third hook's false from `drawn` does not silence the later `presented`.
    EXPECT_EQ(asked, "o1o3b1b2b3d3p1");
    asked.clear();
    second_goes_on = false;
    EXPECT_FALSE(hooks.frame_begins(runtime));
    EXPECT_EQ(asked, "b1b2") << "the hooks after the one that ends the loop are not asked";
    EXPECT_TRUE(FrameHookList().drawn(runtime, DrawnFrame{})) << "no hooks, no end";
}

}  // namespace
