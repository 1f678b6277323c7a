// Nothing of a scene is drawn before its first frame has run: its start
// work (which controls show, what the texts say) would still change it.
#include <gtest/gtest.h>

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

// Hides its object when it starts, as a level's controller hides the control schemes it does not use.
class HideOnStart : public Component {
public:
    void on_start() override { object().set_active(false); }
    static void describe(Describer<HideOnStart>&) {}
};

bool flat(const snapshot::Picture& p) { return p.colours(0, 0, p.width, p.height) == 1; }

TEST(FirstFrame, ASceneShowsOnlyOnceItsFirstFrameHasRun) {
    if (const std::string why = testkit::no_display_reason(); !why.empty()) GTEST_SKIP() << why;
    auto store = Store::in_memory();
    Runtime runtime(*store);
    register_view_components(Registry::of(runtime));
    register_ui_components(Registry::of(runtime));
    Registry::of(runtime).add<HideOnStart>("HideOnStart");
    runtime.set_build_list({{"showcase", ""}}, [](Scene& scene, const SceneEntry&, std::string&) {
        render_test::build_showcase(scene);
        scene.find("Canvas/Play")->add<HideOnStart>();
        return true;
    });
    ASSERT_TRUE(runtime.load_now(0));
    std::string error;
    snapshot::Picture before, after;
    ASSERT_TRUE(snapshot::take(runtime, "before_first_frame", 320, 180, before, error)) << error;
    EXPECT_TRUE(flat(before)) << "neither the world nor the button hidden at the start";
    EXPECT_EQ(before.at(160, 90), glm::ivec3(0)) << "a black picture";

    runtime.run_frame(1.0 / 60.0);
    ASSERT_TRUE(snapshot::take(runtime, "after_first_frame", 320, 180, after, error)) << error;
    EXPECT_FALSE(flat(after));
    const glm::ivec3 sky = after.at(15, 30);
    EXPECT_GT(sky.b, sky.r + 20) << "the world is drawn";
    // The orange button in the bottom right corner hid itself at the start.
    EXPECT_LT(after.at(290, 165).r, 180);
}

}  // namespace
