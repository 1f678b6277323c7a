// A turned interface object (the on-screen steering wheel) is drawn turned
// about the centre of its rectangle.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr int kSize = 256;

// The wheel picture alone in the middle of a dark 256 x 256 screen, turned `degrees` about the screen's normal.
snapshot::Picture wheel_turned(float degrees) {
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_ui_components(Registry::of(runtime));
    runtime.set_build_list({{"wheel", ""}}, [degrees](Scene& s, const SceneEntry&, std::string&) {
        Object* canvas = s.create_object("Canvas");
        auto* c = canvas->add<Canvas>();
        c->reference_width = c->reference_height = kSize;
        canvas->add<Image>()->color = Vec3(0.05f);
        Object* wheel = render_test::ui(s, canvas, "Wheel", {0.5f, 0.5f}, {0, 0}, {200, 200});
        wheel->add<Image>()->picture = "steering_wheel";
        wheel->set_local_euler({0.0f, 0.0f, degrees});
        return true;
    });
    EXPECT_TRUE(runtime.load_now(0));
    runtime.run_frame(1.0 / 60.0);
    snapshot::Picture shot;
    std::string error;
    EXPECT_TRUE(
        snapshot::take(runtime, "wheel_" + std::to_string(static_cast<int>(degrees)), kSize, kSize, shot, error))
        << error;
    return shot;
}

// Mean difference of summed brightness between `a` and `b` looked at through `map` (b's pixel for a's).
template <class Map>
double mean_difference(const snapshot::Picture& a, const snapshot::Picture& b, Map map) {
    double sum = 0.0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::ivec2 p = map(x, y);
            const glm::ivec3 ca = a.at(x, y), cb = b.at(p.x, p.y);
            sum += std::abs((ca.r + ca.g + ca.b) - (cb.r + cb.g + cb.b));
        }
    return sum / (kSize * kSize);
}

TEST(UiTurn, TheWheelPictureTurnsAboutItsCentre) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    const snapshot::Picture upright = wheel_turned(0.0f);
    ASSERT_EQ(upright.width, kSize);
    const auto same = [](int x, int y) { return glm::ivec2(x, y); };
    // Pixel centres sit half a pixel off the middle, so a quarter turn maps x to size - 1 - y.
    const auto quarter_clockwise = [](int x, int y) { return glm::ivec2(y, kSize - 1 - x); };
    const auto quarter_counter = [](int x, int y) { return glm::ivec2(kSize - 1 - y, x); };
    struct Case {
        float degrees;  // as the wheel sets it: a right turn is negative
        bool clockwise;
    };
    for (const Case c : {Case{-90.0f, true}, Case{90.0f, false}}) {
        SCOPED_TRACE(c.degrees);
        const snapshot::Picture turned = wheel_turned(c.degrees);
        ASSERT_EQ(turned.width, kSize);
        const double as_upright = mean_difference(turned, upright, same);
        const double as_turned = c.clockwise ? mean_difference(turned, upright, quarter_clockwise)
                                             : mean_difference(turned, upright, quarter_counter);
        const double other_way = c.clockwise ? mean_difference(turned, upright, quarter_counter)
                                             : mean_difference(turned, upright, quarter_clockwise);
        EXPECT_GT(as_upright, 10.0) << "the picture changed";
        EXPECT_LT(as_turned, 3.0) << "into the upright one turned a quarter";
        EXPECT_GT(other_way, 10.0) << "the right way round";
    }
}

}  // namespace
