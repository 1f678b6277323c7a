// Every touch target of the shipped screens, laid out on a tall phone, is at
// least 9 mm across: a 6.4-inch 1080x2340 screen has about 400 pixels per
// inch, so 9 mm is 142 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/HitTest.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "tests/common/ShippedGameTest.h"

namespace {

constexpr float kPixelsPerMm = 400.0f / 25.4f;
constexpr float kSmallestTarget = 9.0f * kPixelsPerMm;
const engine::Vec2 kTallPhone{1080, 2340};

class TouchTargets : public testkit::ShippedGameTest, public ::testing::WithParamInterface<const char*> {};

// What a finger presses: buttons, sliders and the driving controls, shown or not.
std::vector<engine::Object*> targets(engine::Runtime& runtime) {
    std::vector<engine::Object*> out;
    for (auto* b : runtime.find_components<engine::Button>(true)) out.push_back(&b->object());
    for (auto* s : runtime.find_components<engine::Slider>(true)) out.push_back(&s->object());
    for (auto* p : runtime.find_components<engine::PointerTarget>(true)) out.push_back(&p->object());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

TEST_P(TouchTargets, AreAtLeastNineMillimetresAcrossInPortrait) {
    const int index = scene_index(GetParam());
    ASSERT_GE(index, 0);
    ASSERT_TRUE(runtime->load_now(index));
    ASSERT_TRUE(engine::set_screen_size(*runtime, kTallPhone));
    frames(2);
    const std::vector<engine::Object*> found = targets(*runtime);
    ASSERT_FALSE(found.empty());
    for (engine::Object* o : found) {
        engine::UiRect r;
        if (!engine::ui_rect(*o, r)) continue;  // not on a screen canvas
        // A slider's bar is thin by design; its track must be long enough to drag along.
        const bool slider = o->get<engine::Slider>() != nullptr;
        const float across = slider ? std::max(r.size.x, r.size.y) : std::min(r.size.x, r.size.y);
        EXPECT_GE(across, kSmallestTarget) << o->path() << " is " << r.size.x << "x" << r.size.y << " px";
        // And it is on the screen.
        EXPECT_GE(r.min.x, -0.5f) << o->path();
        EXPECT_LE(r.max().x, kTallPhone.x + 0.5f) << o->path();
        EXPECT_GE(r.min.y, -0.5f) << o->path();
        EXPECT_LE(r.max().y, kTallPhone.y + 0.5f) << o->path();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TouchTargets,
                         ::testing::Values("MainMenu", "PickAndDropGamePlay", "ParkingGamePlay",
                                           "TimedParkingGamePlay"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
