// Rounded plates round their corners by the same amount across and down,
// however wide the plate: a stretched picture would not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/view/ViewComponents.h"
#include "tests/common/Display.h"
#include "tests/render/RenderScenes.h"
#include "tests/render/Snapshot.h"

namespace {

using namespace engine;

struct Corner {
    int across = -1, down = -1;  // how far the top left corner is cut, in pixels
};

bool lit(const glm::ivec3& c) { return c.r > 128; }

// The plate's box is where its light pixels are; the cut is measured along its top row and left column.
Corner top_left_corner(const snapshot::Picture& p, int x0, int y0, int x1, int y1) {
    int left = x1, top = y1, right = x0, bottom = y0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (lit(p.at(x, y))) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    Corner c;
    for (int x = left; x <= right && c.across < 0; ++x)
        if (lit(p.at(x, top))) c.across = x - left;
    for (int y = top; y <= bottom && c.down < 0; ++y)
        if (lit(p.at(left, y))) c.down = y - top;
    return c;
}

void build(Scene& s) {
    Object* canvas = s.create_object("Canvas");
    canvas->add<Canvas>();
    // A wide panel with the rounded picture and a plain button plate.
    Object* wide = render_test::ui(s, canvas, "Wide", {0.5f, 0.0f}, {0, 100}, {900, 90});
    auto* image = wide->add<Image>();
    image->picture = "rounded_rect";
    Object* button = render_test::ui(s, canvas, "Button", {0.5f, 0.0f}, {0, 400}, {500, 120});
    button->add<Image>();
    button->add<Button>();
}

TEST(RoundedCorners, CornersAreRoundedEquallyAcrossAndDownWhateverTheShape) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"plates", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
        build(scene);
        return true;
    });
    ASSERT_TRUE(runtime.load_now(0));
    runtime.run_frame(1.0 / 60.0);
    snapshot::Picture shot;
    std::string error;
    ASSERT_TRUE(snapshot::take(runtime, "rounded_plates", 1280, 720, shot, error)) << error;
    struct Case {
        const char* name;
        int y0, y1;
    };
    for (const Case& c : {Case{"wide picture", 0, 300}, Case{"button plate", 300, 720}}) {
        SCOPED_TRACE(c.name);
        const Corner corner = top_left_corner(shot, 0, c.y0, shot.width, c.y1);
        EXPECT_GE(corner.across, 3) << "the corner is rounded";
        EXPECT_LE(std::abs(corner.across - corner.down), 2) << corner.across << " across, " << corner.down << " down";
    }
}

}  // namespace
