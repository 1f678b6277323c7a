// Screen rectangles from anchors, sizes and pivots at landscape and
// portrait screens, and layout fields in scene files.
#include <gmock/gmock.h>

#include "engine/content/SceneFile.h"
#include "engine/ui/HitTest.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Object;
using engine::Scene;
using engine::UiRect;
using engine::Vec2;
using uitest::Place;
using uitest::UiTest;

// One row: a layout, the screen it is shown on and the rectangle expected in screen pixels. When
// child is false, own is not used.
struct LayoutCase {
    const char* name;
    Place parent;  // the parent's layout, right under the canvas
    bool child;    // check a child placed by `own` inside the parent, else the parent
    Place own;
    Vec2 screen;
    UiRect expect;
};

// The same size as the canvas's reference, so the scale is 1 and layout units equal pixels.
const Vec2 kLandscape{1280, 720};
// The scale is the smaller of 720/1280 and 1280/720.
const Vec2 kPortrait{720, 1280};  // scale 0.5625

// Relies on the defaults of Place, which the first two rows pin: 100x100, centred on the parent.
const Place kCentred{};
// The values are anchor min, anchor max, position, size and pivot. On landscape the anchor is
// (1280, 720), the offset moves it to (1260, 700), and the pivot (1, 1) makes that the far corner,
// so the rectangle starts at (1060, 600). On portrait the offset and size shrink by the scale, but
// the anchor follows the real screen.
const Place kCorner{{1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1}};
// Where the anchors are apart, size is added to the distance between them: a width of 0 means the
// full width of the parent, while the height of 80 stands alone.
const Place kTopBar{{0, 0}, {1, 0}, {0, 0}, {0, 80}, {0.5f, 0}};
// The size of -40 takes 40 off the span, 1280 to 1240, and the middle pivot splits it into 20 on
// each side.
const Place kInset{{0, 0}, {1, 1}, {0, 0}, {-40, -40}, {0.5f, 0.5f}};
// Placed from the parent's near corner: inside kCorner on landscape that gives 1060 + 10 and 600 +
// 10.
const Place kInCorner{{0, 0}, {0, 0}, {10, 10}, {50, 50}, {0, 0}};

// In the last row the width would be 1280 - 2000 = -720; it must come out as 0 and not as a
// negative size.
const std::vector<LayoutCase> kLayoutCases = {
    {"centred_landscape", kCentred, false, {}, kLandscape, {{590, 310}, {100, 100}}},
    {"centred_portrait", kCentred, false, {}, kPortrait, {{331.875f, 611.875f}, {56.25f, 56.25f}}},
    {"corner_landscape", kCorner, false, {}, kLandscape, {{1060, 600}, {200, 100}}},
    {"corner_portrait", kCorner, false, {}, kPortrait, {{596.25f, 1212.5f}, {112.5f, 56.25f}}},
    {"top_bar_landscape", kTopBar, false, {}, kLandscape, {{0, 0}, {1280, 80}}},
    {"top_bar_portrait", kTopBar, false, {}, kPortrait, {{0, 0}, {720, 45}}},
    {"inset_landscape", kInset, false, {}, kLandscape, {{20, 20}, {1240, 680}}},
    {"inset_portrait", kInset, false, {}, kPortrait, {{11.25f, 11.25f}, {697.5f, 1257.5f}}},
    {"nested_landscape", kCorner, true, kInCorner, kLandscape, {{1070, 610}, {50, 50}}},
    {"nested_portrait", kCorner, true, kInCorner, kPortrait, {{601.875f, 1218.125f}, {28.125f, 28.125f}}},
    {"shrunk_past_nothing_is_empty",
     {{0, 0}, {1, 1}, {0, 0}, {-2000, 0}, {0, 0}},
     false,
     {},
     kLandscape,
     {{0, 0}, {0, 720}}},
};

class Layouts : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, RectangleFollowsAnchorsAtTheScreenSize) {
    const LayoutCase& c = GetParam();
    start([&](Scene& s) {
        Object* parent = uitest::ui(s, "Parent", uitest::canvas(s), c.parent);
        if (c.child) uitest::ui(s, "Child", parent, c.own);
    });
    // Set after the scene has started, so the rectangles must be worked out from the current
    // screen when asked for.
    ASSERT_TRUE(engine::set_screen_size(*runtime, c.screen));
    UiRect r;
    ASSERT_TRUE(engine::ui_rect(*find(c.child ? "Canvas/Parent/Child" : "Canvas/Parent"), r));
    EXPECT_NEAR(r.min.x, c.expect.min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expect.min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.expect.size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.expect.size.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ui, Layouts, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, ObjectsWithoutLayoutTakeTheirParentsRectangleAndOnlyCanvasesStartOne) {
    start([](Scene& s) {
        Object* panel = uitest::ui(s, "Panel", uitest::canvas(s), kCorner);
        // Group has no layout of its own, so it hands the panel's rectangle on and Dot is placed
        // as if it sat directly in the panel.
        Object* group = s.create_object("Group", panel);
        uitest::ui(s, "Dot", group, kInCorner);
        // Has a layout but no canvas above it, so there is no rectangle to start from and ui_rect
        // returns false.
        uitest::ui(s, "Loose", s.create_object("World"), kCentred);
    });
    UiRect group, dot;
    ASSERT_TRUE(engine::ui_rect(*find("Canvas/Panel/Group"), group));
    EXPECT_EQ(group.min, Vec2(1060, 600));
    EXPECT_EQ(group.size, Vec2(200, 100));
    ASSERT_TRUE(engine::ui_rect(*find("Canvas/Panel/Group/Dot"), dot));
    EXPECT_EQ(dot.min, Vec2(1070, 610));
    UiRect loose;
    EXPECT_FALSE(engine::ui_rect(*find("World/Loose"), loose));
}

TEST(CanvasScale, FitsTheReferenceAreaOnTheScreen) {
    struct ScaleCase {
        float ref_w, ref_h;
        Vec2 screen;
        float scale;
    };
    // The scale is the smaller of the width and height ratios, so the whole reference area fits:
    // 1280x720 on 1280x1440 gives 1 and 2, hence 1. A zero, negative or NaN reference must still
    // give a usable scale; the last row gets the 0.5 that 1280x720 would give on 640x360.
    const ScaleCase cases[] = {
        {1280, 720, {1280, 720}, 1.0f},  {1280, 720, {720, 1280}, 0.5625f}, {1280, 720, {2560, 1440}, 2.0f},
        {1280, 720, {1280, 1440}, 1.0f}, {720, 1280, {1280, 720}, 0.5625f}, {0, 720, {2560, 1440}, 2.0f},
        {NAN, -5, {640, 360}, 0.5f},
    };
    for (const auto& c : cases) {
        engine::Canvas canvas;
        canvas.reference_width = c.ref_w;
        canvas.reference_height = c.ref_h;
        EXPECT_FLOAT_EQ(canvas.scale_for(c.screen), c.scale) << c.ref_w << "x" << c.ref_h;
    }
}

TEST(ScreenSize, RefusesSizesThatAreNotPositiveAndFinite) {
    auto store = engine::Store::in_memory();
    auto runtime = std::make_unique<engine::Runtime>(*store);
    EXPECT_EQ(engine::screen_size(*runtime), Vec2(1280, 720)) << "until the backend sets it";
    ASSERT_TRUE(engine::set_screen_size(*runtime, {800, 600}));
    EXPECT_FALSE(engine::set_screen_size(*runtime, {0, 600}));
    EXPECT_FALSE(engine::set_screen_size(*runtime, {800, -1}));
    EXPECT_FALSE(engine::set_screen_size(*runtime, {NAN, 600}));
    // The three refused calls must leave the last good size in place.
    EXPECT_EQ(engine::screen_size(*runtime), Vec2(800, 600));
}

class LayoutFile : public UiTest {
protected:
    // Wraps the given JSON object as the fields of a button's layout and loads it into a new
    // scene, replacing the one from the previous call along with any pointers into it.
    bool load(const std::string& fields) {
        scene = std::make_unique<Scene>(runtime.get(), "File", 0);
        const std::string text = R"({"objects": [{"name": "Canvas", "components": [{"type": "UICanvas"}],
            "children": [{"name": "Button", "components": [{"type": "UIRectLayout", "fields": )" +
                                 fields + "}]}]}]}";
        // Cleared so that a message left by an earlier load cannot satisfy the check of a later
        // one.
        error.clear();
        return engine::load_scene_text(*scene, text, "ui.json", "", error);
    }
    std::unique_ptr<Scene> scene;
    std::string error;
};

// Every pair is given unequal or non-default values, negative and fractional ones among them, so
// that swapped or skipped fields would show.
TEST_F(LayoutFile, PairsAreReadFromScenes) {
    ASSERT_TRUE(load(R"({"anchor_min": [0, 1], "anchor_max": [0.5, 1], "anchored_position": [12, -8.5],
                         "size": [300, 90], "pivot": [0, 1]})"))
        << error;
    const auto* r = scene->find("Canvas/Button")->get<engine::RectLayout>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->anchor_min, Vec2(0, 1));
    EXPECT_EQ(r->anchor_max, Vec2(0.5f, 1));
    EXPECT_EQ(r->anchored_position, Vec2(12, -8.5f));
    EXPECT_EQ(r->size, Vec2(300, 90));
    EXPECT_EQ(r->pivot, Vec2(0, 1));
}

TEST_F(LayoutFile, BadPairsFailTheLoadNamingTheField) {
    // Too many numbers, no list at all, an element that is not a number, and an empty list: a pair
    // must be exactly two numbers.
    for (const char* bad : {R"({"size": [1, 2, 3]})", R"({"size": 5})", R"({"pivot": ["a", 1]})", R"({"size": []})"}) {
        EXPECT_FALSE(load(bad)) << bad;
        EXPECT_THAT(error, ::testing::HasSubstr("ui.json")) << bad;
        // The message has to name the field as well as the file, so that whoever edits the scene
        // can find the mistake.
        EXPECT_THAT(error, ::testing::AnyOf(::testing::HasSubstr(".size"), ::testing::HasSubstr(".pivot"))) << error;
    }
}

}  // namespace

namespace {

TEST(CanvasScale, APortraitReferenceTakesOverOnTallScreensOnly) {
    struct TallCase {
        float tall_w, tall_h;
        Vec2 screen;
        float scale;
    };
    // On 1080x2340 the ratios are 1.5 and about 1.83, and the smaller one counts. If either
    // portrait value is unusable the landscape reference applies, giving 720/1280 = 0.5625 on a
    // 720x1280 screen.
    const TallCase cases[] = {
        {720, 1280, {720, 1280}, 1.0f},   // a portrait phone gets landscape-sized units
        {720, 1280, {1080, 2340}, 1.5f},  // a tall phone: the width decides
        {720, 1280, {1280, 720}, 1.0f},   // landscape keeps the landscape reference
        {0, 1280, {720, 1280}, 0.5625f},  // half a portrait reference is none
        {NAN, NAN, {720, 1280}, 0.5625f},
    };
    for (const auto& c : cases) {
        engine::Canvas canvas;
        canvas.portrait_reference_width = c.tall_w;
        canvas.portrait_reference_height = c.tall_h;
        EXPECT_FLOAT_EQ(canvas.scale_for(c.screen), c.scale) << c.tall_w << "x" << c.tall_h << " on " << c.screen.x;
    }
}

// A pad in the bottom-right corner in landscape that spans the bottom in portrait.
class PortraitPlacement : public UiTest {
protected:
    // The pad carries both layouts. The portrait one hangs from the bottom edge: its size of -40
    // leaves 20 units free at either side and its bottom sits 10 units up. Dot has only the
    // ordinary layout and must follow the pad in both orientations.
    void SetUp() override {
        UiTest::SetUp();
        start([](Scene& s) {
            Object* pad = uitest::ui(s, "Pad", uitest::canvas(s), kCorner);
            pad->add<engine::Button>();
            auto* tall = pad->add<engine::PortraitLayout>();
            tall->anchor_min = {0, 1};
            tall->anchor_max = {1, 1};
            tall->anchored_position = {0, -10};
            tall->size = {-40, 200};
            tall->pivot = {0.5f, 1};
            uitest::ui(s, "Dot", pad, kInCorner);
        });
    }
    // Uses EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    UiRect rect(const char* path) {
        UiRect r;
        EXPECT_TRUE(engine::ui_rect(*find(path), r));
        return r;
    }
};

TEST_F(PortraitPlacement, FollowsTheOrientationBothWaysAndCarriesItsChildren) {
    ASSERT_TRUE(engine::set_screen_size(*runtime, kPortrait));
    UiRect pad = rect("Canvas/Pad");
    EXPECT_NEAR(pad.min.x, 11.25f, 1e-3f);
    EXPECT_NEAR(pad.size.x, 697.5f, 1e-3f);
    // Checks the bottom edge, which the pivot and the offset fix at 1280 - 5.625, whatever the
    // height.
    EXPECT_NEAR(pad.min.y + pad.size.y, 1280 - 10 * 0.5625f, 1e-3f);
    const UiRect dot = rect("Canvas/Pad/Dot");
    EXPECT_NEAR(dot.min.x, pad.min.x + 10 * 0.5625f, 1e-3f);
    EXPECT_NEAR(dot.min.y, pad.min.y + 10 * 0.5625f, 1e-3f);
    // A touch lands where the pad is drawn, not where the landscape pad would be.
    EXPECT_EQ(engine::hit_test(*runtime->scene(), {40, 1200}, kPortrait).object, find("Canvas/Pad"));

    // Turning back must restore the landscape rectangle exactly, with nothing left over from
    // portrait.
    ASSERT_TRUE(engine::set_screen_size(*runtime, kLandscape));
    pad = rect("Canvas/Pad");
    EXPECT_EQ(pad.min, Vec2(1060, 600));
    EXPECT_EQ(pad.size, Vec2(200, 100));
    // This point lies near the bottom left, under the strip the pad would span in portrait, while
    // the landscape pad starts only at x 1060.
    EXPECT_EQ(engine::hit_test(*runtime->scene(), {40, 700}, kLandscape).object, nullptr);
}

TEST_F(PortraitPlacement, ADisabledPortraitLayoutLeavesTheLandscapeOne) {
    // With the component off, the pad falls back to kCorner even on a tall screen, scaled by
    // 0.5625: 200 wide becomes 112.5.
    find("Canvas/Pad")->get<engine::PortraitLayout>()->set_enabled(false);
    ASSERT_TRUE(engine::set_screen_size(*runtime, kPortrait));
    const UiRect pad = rect("Canvas/Pad");
    EXPECT_NEAR(pad.min.x, 596.25f, 1e-3f);
    EXPECT_NEAR(pad.size.x, 112.5f, 1e-3f);
}

}  // namespace
