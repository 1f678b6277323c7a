/*
 * Tests how load progress becomes a bar value and a percentage, and how the loading component
 * drives them. The fixture builds a menu scene with the loader on a panel, and a sampler on the
 * canvas records the text and bar after each frame. When the loader's object is first active, it
 * hides the bar, then shows it and starts one load unless loading is already marked. A routine
 * then writes the progress until the new scene takes over.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"
#include "game/state/LoadingBarScript.h"
#include "game/state/LoadingProgress.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;
using statetest::VisibilityProbe;

struct ProgressCase {
    float progress;
    float bar;
    const char* text;
};

TEST(LoadingProgress, BarIsFullAtNinetyPercentAndTextHasUpToSevenDigits) {
    // The bar is the progress divided by 0.9 and held between 0 and 1, so 0.45 gives 0.5, and both
    // 0.95 and 1.0 give a full bar. The text is a hundred times that with at most seven
    // significant digits and no trailing zeros: 0.3 gives "33.33334%", 0.45 gives "50%".
    const std::vector<ProgressCase> table = {
        {0.0f, 0.0f, "0%"},
        {0.09f, 0.1f, "10%"},
        {0.3f, 0.33333334f, "33.33334%"},
        {0.45f, 0.5f, "50%"},
        {0.5f, 0.5555556f, "55.55556%"},
        {0.333f, 0.37f, "37%"},
        {0.001f, 0.0011111111f, "0.1111111%"},
        {0.899f, 0.9988889f, "99.88889%"},
        {0.9f, 1.0f, "100%"},
        {0.95f, 1.0f, "100%"},
        {1.0f, 1.0f, "100%"},
        {-0.5f, 0.0f, "0%"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.progress);
        EXPECT_FLOAT_EQ(game::loading_bar_value(row.progress), row.bar);
        EXPECT_EQ(game::percent_text(row.progress), row.text);
    }
    // Half way exactly, as the bar shows it.
    EXPECT_EQ(game::loading_bar_value(0.45f), 0.5f);
}

// What the loader shows at the end of a frame, after its routine has run.
struct Sample {
    std::string text;
    float bar;
    bool bar_shown;
    // Exact float comparison is enough here, because the expected bars are 0, 1 or the untouched
    // 0.7f.
    bool operator==(const Sample& o) const { return text == o.text && bar == o.bar && bar_shown == o.bar_shown; }
};

// GoogleTest finds this by argument-dependent lookup and uses it to print samples in failure
// messages, so it must stay in the same namespace as Sample.
void PrintTo(const Sample& s, std::ostream* os) {
    *os << "{\"" << s.text << "\", " << s.bar << (s.bar_shown ? ", shown}" : ", hidden}");
}

// Put it on an object that stays active, as build() does with the canvas, so that frames are
// recorded even while the loading panel is hidden. All three pointers must be set before the first
// frame, since none is checked.
class Sampler : public engine::Component {
public:
    std::vector<Sample>* out = nullptr;
    engine::Text* text = nullptr;
    engine::Slider* bar = nullptr;
    void on_after_frame() override { out->push_back({text->text, bar->value, bar->object().active()}); }
};

class LoadingBar : public StateTest {
protected:
    // The defaults describe the plain case: a visible panel, no load begun, and a target scene
    // that exists.
    struct Options {
        bool panel_active = true;
        bool preset_loading = false;
        std::string scene_name = "PickAndDropGamePlay";
    };

    void build(Options options) {
        scenes({{"MainMenu",
                 [this, options](engine::Scene& scene) {
                     engine::Object* canvas = scene.create_object("Canvas");
                     engine::Object* panel = scene.create_object("LoadingPanel", canvas);
                     // Hidden before the loader is added, so that with panel_active false the
                     // loader has never been on an active object.
                     panel->set_active(options.panel_active);
                     engine::Object* text_object = scene.create_object("LoadingText", panel);
                     engine::Object* bar_object = scene.create_object("Bar", panel);
                     auto* text = text_object->add<engine::Text>();
                     text->text = "Please wait";
                     auto* bar = bar_object->add<engine::Slider>();
                     // This value and the text "Please wait" are ones the loader does not write in
                     // these tests, so finding them later proves that it left the widgets alone.
                     bar->value = 0.7f;
                     probe = bar_object->add<VisibilityProbe>();
                     auto* loader = panel->add<game::LoadingBarScript>();
                     loader->LoadingSceneName = options.scene_name;
                     loader->loadScene = options.preset_loading;
                     loader->loadingText = text;
                     loader->sliderBar = bar;
                     auto* sampler = canvas->add<Sampler>();
                     sampler->out = &samples;
                     sampler->text = text;
                     sampler->bar = bar;
                 }},
                {"PickAndDropGamePlay", plain("Level")}});
        ASSERT_TRUE(runtime->load_now(0));
        // Drops whatever the probe noted while the scene was being built, so the tests see only
        // what the frames cause.
        probe->notes.clear();
        // The loader must be found even when its panel is hidden, as it is with panel_active
        // false.
        loader = runtime->find_component<game::LoadingBarScript>(true);
        ASSERT_NE(loader, nullptr);
    }

    VisibilityProbe* probe = nullptr;
    game::LoadingBarScript* loader = nullptr;
    std::vector<Sample> samples;
};

TEST_F(LoadingBar, LoadsOnItsFirstFrameAndShowsProgressUntilTheSceneTakesOver) {
    build({});
    frames(1);
    EXPECT_TRUE(loader->loadScene);
    // Hidden by its start work, shown again by the start check in the same frame.
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"hidden", "shown"}));
    // The one routine is the load still in progress.
    EXPECT_EQ(runtime->routine_count(), 1u);

    // The engine's load has its data in after the first frame and takes over after the second.
    frames(1);
    EXPECT_EQ(samples, (std::vector<Sample>{{"0%", 0.0f, true}, {"100%", 1.0f, true}}));
    EXPECT_EQ(runtime->scene()->name(), "PickAndDropGamePlay");
}

TEST_F(LoadingBar, DoesNothingWhileItsObjectIsHiddenThenStartsWhenShown) {
    build({.panel_active = false});
    frames(120);
    EXPECT_EQ(scene_index(), 0);
    EXPECT_FALSE(loader->loadScene);
    EXPECT_EQ(runtime->routine_count(), 0u);
    EXPECT_EQ(runtime->find_object("Canvas/LoadingPanel/LoadingText")->get<engine::Text>()->text, "Please wait");

    runtime->find_object("Canvas/LoadingPanel")->set_active(true);
    // Cleared after the panel is shown, so that the notes hold only what the loader's own start
    // does to the bar.
    probe->notes.clear();
    samples.clear();
    frames(1);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_EQ(samples, (std::vector<Sample>{{"0%", 0.0f, true}}));
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "PickAndDropGamePlay");
}

TEST_F(LoadingBar, AlreadyLoadingKeepsTheBarHiddenAndStartsNothing) {
    // The start work still hides the bar, but the check that follows finds the load already marked
    // and skips showing it, so "hidden" is the only note.
    build({.preset_loading = true});
    frames(30);
    EXPECT_EQ(probe->notes, (std::vector<std::string>{"hidden"}));
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back(), (Sample{"Please wait", 0.7f, false}));
    EXPECT_EQ(runtime->routine_count(), 0u);
    EXPECT_EQ(scene_index(), 0);
}

TEST_F(LoadingBar, StartsItsLoadOnceAndKeepsUpdatingALoadThatNeverFinishes) {
    // No scene of this name is registered, so the load never finishes. The loader's flag must stop
    // it from asking again on each of the 200 frames.
    build({.scene_name = "Nowhere"});
    frames(200);
    EXPECT_EQ(log_count("asynchronous load of scene 'Nowhere'"), 1u);
    EXPECT_EQ(runtime->routine_count(), 1u);
    EXPECT_EQ(scene_index(), 0);

    // Overwritten on the next frame: the routine still runs.
    auto* text = runtime->find_object("Canvas/LoadingPanel/LoadingText")->get<engine::Text>();
    auto* bar = runtime->find_object("Canvas/LoadingPanel/Bar")->get<engine::Slider>();
    text->text = "stale";
    bar->set_value_without_notify(0.4f);
    samples.clear();
    frames(1);
    EXPECT_EQ(samples, (std::vector<Sample>{{"0%", 0.0f, true}}));
}

TEST_F(LoadingBar, LoadNewSceneByNameRunsItsFirstStepInsideTheCallAndKeepsTheTimeScale) {
    // With loading already marked, the loader starts nothing by itself, so the load seen below can
    // only come from the call.
    build({.preset_loading = true});
    frames(1);
    runtime->set_time_scale(0.25f);
    // Looks the method up by name in the component's type information, and checks that it is
    // registered as taking one string.
    const engine::MethodInfo* method = loader->type()->method("LoadNewScene");
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->arg, engine::ArgKind::string);

    method->call(*loader, engine::Value(std::string("PickAndDropGamePlay")));
    // No frame has run since the call, so the text and bar can only have been written by the
    // routine's first step inside it.
    EXPECT_EQ(runtime->find_object("Canvas/LoadingPanel/LoadingText")->get<engine::Text>()->text, "0%");
    EXPECT_EQ(runtime->find_object("Canvas/LoadingPanel/Bar")->get<engine::Slider>()->value, 0.0f);
    // Requested between frames: the data comes in at the end of the next frame.
    samples.clear();
    frames(2);
    // The bar is filled but stays hidden: the start work hid it, and LoadNewScene does not show
    // it.
    EXPECT_EQ(samples, (std::vector<Sample>{{"0%", 0.0f, false}, {"100%", 1.0f, false}}));
    EXPECT_EQ(runtime->scene()->name(), "PickAndDropGamePlay");
    EXPECT_FLOAT_EQ(runtime->time_scale(), 0.25f);
}

TEST_F(StateTest, LoaderWithoutBarOrTextStillLoadsAndReportsEachMissingFieldOnce) {
    scenes({{"MainMenu",
             [](engine::Scene& scene) {
                 scene.create_object("Loader")->add<game::LoadingBarScript>()->LoadingSceneName = "Level";
             }},
            {"Level", plain("L")}});
    ASSERT_TRUE(runtime->load_now(0));
    frames(1);
    EXPECT_EQ(log_count("STATE: LoadingBarScript 'Loader'.sliderBar: is not set"), 1u);
    EXPECT_EQ(log_count("STATE: LoadingBarScript 'Loader'.loadingText: is not set"), 1u);
    // Counts every message about this loader, so the total of two is the bar's report and the
    // text's report with no repeats.
    EXPECT_EQ(log_count("LoadingBarScript 'Loader'"), 2u) << "nothing more, however many progress steps";
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "Level");
}

}  // namespace
