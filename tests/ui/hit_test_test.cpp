// Which object a point lands on: topmost wins, hidden objects, disabled and
// non-interactable controls are passed over, at landscape and portrait.
#include <gtest/gtest.h>

#include "engine/ui/HitTest.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::Vec2;
using uitest::Place;
using uitest::UiTest;

// Canvas
//   Left      button, left edge, middle height, 200x100
//   Blocker   non-interactable button over Left's top half
//   Panel     raycast image, centred 600x400
//     Ok      button, bottom-middle of the panel, 200x80
//   Plain     image that is not a raycast target, full screen
//   Hidden    inactive, full screen raycast image
//   Shelf     inactive, with a full-screen button inside
//   Off       button, disabled component, top-left 100x100
//   NoRect    button without a layout
void build(Scene& s) {
    Object* canvas = uitest::canvas(s);
    uitest::ui(s, "Left", canvas, {{0, 0.5f}, {0, 0.5f}, {20, 0}, {200, 100}, {0, 0.5f}})->add<engine::Button>();
    uitest::ui(s, "Blocker", canvas, {{0, 0.5f}, {0, 0.5f}, {20, -50}, {200, 50}, {0, 0}})
        ->add<engine::Button>()
        ->interactable = false;
    Object* panel = uitest::ui(s, "Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}, {0.5f, 0.5f}});
    panel->add<engine::Image>()->raycast_target = true;
    uitest::ui(s, "Ok", panel, {{0.5f, 1}, {0.5f, 1}, {0, -20}, {200, 80}, {0.5f, 1}})->add<engine::Button>();
    uitest::ui(s, "Plain", canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}})->add<engine::Image>();
    Object* hidden = uitest::ui(s, "Hidden", canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    hidden->add<engine::Image>()->raycast_target = true;
    hidden->set_active(false);
    Object* shelf = uitest::ui(s, "Shelf", canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    uitest::ui(s, "Inside", shelf, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}})->add<engine::Button>();
    shelf->set_active(false);
    uitest::ui(s, "Off", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}})
        ->add<engine::Button>()
        ->set_enabled(false);
    s.create_object("NoRect", canvas)->add<engine::Button>();
}

struct HitCase {
    const char* name;
    Vec2 screen;
    Vec2 point;
    const char* expect;  // object name, or "" for nothing
};

// Portrait rectangles (scale 0.5625): Left (11.25, 611.875)-(123.75, 668.125); Blocker covers
// y 611.875..640; Panel (191.25, 527.5)-(528.75, 752.5); Ok (303.75, 696.25)-(416.25, 741.25).
const std::vector<HitCase> kHitCases = {
    {"button_landscape", {1280, 720}, {100, 400}, "Left"},
    {"non_interactable_button_lets_the_press_through", {1280, 720}, {100, 320}, "Left"},
    {"child_drawn_over_its_parent_wins", {1280, 720}, {640, 500}, "Ok"},
    {"raycast_image_takes_presses", {1280, 720}, {400, 200}, "Panel"},
    {"left_and_top_edges_are_inside", {1280, 720}, {20, 310}, "Left"},
    {"right_edge_is_outside", {1280, 720}, {220, 400}, ""},
    {"hidden_and_plain_objects_take_nothing", {1280, 720}, {1200, 50}, ""},
    {"disabled_button_takes_nothing", {1280, 720}, {50, 50}, ""},
    {"button_portrait", {720, 1280}, {60, 650}, "Left"},
    {"landscape_point_misses_in_portrait", {720, 1280}, {100, 400}, ""},
    {"non_interactable_portrait", {720, 1280}, {60, 620}, "Left"},
    {"child_portrait", {720, 1280}, {360, 720}, "Ok"},
    {"panel_portrait", {720, 1280}, {200, 540}, "Panel"},
    {"outside_the_panel_portrait", {720, 1280}, {190, 540}, ""},
};

class HitTests : public UiTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTests, TopmostObjectThatTakesPressesIsHit) {
    const HitCase& c = GetParam();
    start(build);
    const engine::UiHit hit = engine::hit_test(*runtime->scene(), c.point, c.screen);
    EXPECT_EQ(hit.object ? hit.object->name() : std::string(), c.expect);
    if (hit.object) {
        engine::UiRect own;
        ASSERT_TRUE(engine::ui_rect(*hit.object, c.screen, own));
        EXPECT_EQ(hit.rect.min, own.min);
        EXPECT_EQ(hit.rect.size, own.size);
    }
}

INSTANTIATE_TEST_SUITE_P(Ui, HitTests, ::testing::ValuesIn(kHitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ShowingAnObjectOrMakingAButtonUsableChangesWhatIsHit) {
    start(build);
    Scene& s = *runtime->scene();
    EXPECT_EQ(engine::hit_test(s, {1200, 50}).object, nullptr);
    find("Canvas/Shelf")->set_active(true);
    EXPECT_EQ(engine::hit_test(s, {1200, 50}).object, find("Canvas/Shelf/Inside"));
    find("Canvas/Shelf")->set_active(false);
    find("Canvas/Blocker")->get<engine::Button>()->interactable = true;
    EXPECT_EQ(engine::hit_test(s, {100, 320}).object, find("Canvas/Blocker"));
    // The default screen size is the one the backend set.
    ASSERT_TRUE(engine::set_screen_size(*runtime, {720, 1280}));
    EXPECT_EQ(engine::hit_test(s, {60, 650}).object, find("Canvas/Left"));
}

}  // namespace
