/*
 * Checks that the boot components load the main menu after their delay, counted in scaled time,
 * and that they do so by build index. BootDelay builds a boot scene around the component its
 * parameter names and steps it to the exact frame where the load is due. The last test leaves out
 * the delay and calls the same methods by name through the registry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/state/AAA.h"
#include "game/state/Loadingscreen.h"
#include "game/state/SceneTable.h"
#include "tests/state/StateFixture.h"

namespace {

using statetest::StateTest;

// The delay is in seconds of scaled time. The scale must be above zero, since the frame count
// divides by it.
struct BootCase {
    const char* component;
    float delay;
    float time_scale;
};

class BootDelay : public StateTest, public ::testing::WithParamInterface<BootCase> {
protected:
    void SetUp() override {
        StateTest::SetUp();
        // Copied into the builder by value, because the builder runs at load time, after SetUp()
        // has returned.
        const std::string type = GetParam().component;
        // The order here sets the build indices, so it has to agree with the constants in
        // game::scenes that the tests load and compare.
        scenes({{game::scenes::boot_name,
                 [type](engine::Scene& scene) {
                     engine::Object* boot = scene.create_object("Boot");
                     if (type == "AAA")
                         boot->add<game::AAA>();
                     else
                         boot->add<game::Loadingscreen>();
                 }},
                {game::scenes::main_menu_name, plain("Menu")},
                {game::scenes::pick_and_drop_name, plain("Level")}});
    }
    // The start frame, then the delay in frames of scaled time at 60 frames a second.
    int frames_until_load() const {
        // A delay of 3 at scale 1 is 1 + 180 = 181 frames, at scale 0.5 it is 361, and 0.5 at
        // scale 0.25 is 121. Rounding keeps a float just under a whole number from losing a frame.
        return 1 + static_cast<int>(std::lround(GetParam().delay * 60.0f / GetParam().time_scale));
    }
};

TEST_P(BootDelay, LoadsTheMainMenuOnceTheDelayHasPassedAndLeavesTheTimeScale) {
    runtime->set_time_scale(GetParam().time_scale);
    ASSERT_TRUE(runtime->load_now(game::scenes::boot));
    const int due = frames_until_load();

    // One frame short of due, the boot scene is still there and no load has even been asked for,
    // so an early request would be caught too.
    frames(due - 1);
    EXPECT_EQ(scene_index(), game::scenes::boot);
    EXPECT_FALSE(runtime->load_pending());

    frames(1);
    EXPECT_EQ(scene_index(), game::scenes::main_menu);
    EXPECT_EQ(runtime->scene()->name(), "MainMenu");
    EXPECT_FLOAT_EQ(runtime->time_scale(), GetParam().time_scale);
}

TEST_P(BootDelay, WaitsWhileTheTimeScaleIsZeroAndCountsOnlyScaledTime) {
    runtime->set_time_scale(0.0f);
    ASSERT_TRUE(runtime->load_now(game::scenes::boot));
    // Over 33 seconds of real frames, far more than the longest case's 361, so a delay counted in
    // unscaled time would have run out.
    frames(2000);
    EXPECT_EQ(scene_index(), game::scenes::boot);
    EXPECT_EQ(runtime->time_scale(), 0.0f);

    // The frozen frames counted nothing: the whole delay is still ahead.
    runtime->set_time_scale(GetParam().time_scale);
    // The start frame was already spent while frozen, so only the delay is left. For 3 seconds at
    // scale 1 that is 180 frames: 179 must change nothing and the next one loads.
    frames(frames_until_load() - 2);
    EXPECT_EQ(scene_index(), game::scenes::boot);
    frames(1);
    EXPECT_EQ(scene_index(), game::scenes::main_menu);
    EXPECT_FLOAT_EQ(runtime->time_scale(), GetParam().time_scale);
}

INSTANTIATE_TEST_SUITE_P(Components, BootDelay,
                         ::testing::Values(BootCase{"AAA", 3.0f, 1.0f}, BootCase{"AAA", 3.0f, 0.5f},
                                           BootCase{"AAA", 3.0f, 2.0f}, BootCase{"Loadingscreen", 0.5f, 1.0f},
                                           BootCase{"Loadingscreen", 0.5f, 0.25f}),
                         [](const ::testing::TestParamInfo<BootCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is written in hundredths: 0.25 gives "Loadingscreen_scale25".
                             return std::string(info.param.component) + "_scale" +
                                    std::to_string(static_cast<int>(info.param.time_scale * 100));
                         });

// The delayed calls go by name, so the names must be registered methods.
TEST_F(StateTest, BootMethodsAreCallableByNameAndLoadBuildIndexOne) {
    struct Row {
        const char* type;
        const char* method;
    };
    for (const Row& row : {Row{"AAA", "Up"}, Row{"Loadingscreen", "laodnewScene"}}) {
        SCOPED_TRACE(row.type);
        const engine::TypeInfo* info = engine::Registry::of(*runtime).find(row.type);
        ASSERT_NE(info, nullptr);
        const engine::MethodInfo* method = info->method(row.method);
        ASSERT_NE(method, nullptr);
        // The method takes no argument, which is why an empty Value is passed in the call below.
        EXPECT_EQ(method->arg, engine::ArgKind::none);

        // Index 1 under another name: the load goes by index, not by "MainMenu".
        scenes({{"First", plain("A")}, {"Second", plain("B")}, {"MainMenu", plain("C")}});
        ASSERT_TRUE(runtime->load_now(0));
        engine::Object* holder = runtime->scene()->create_object("Holder");
        // Built through the type's description instead of add<T>(), so one loop body serves both
        // types. The object takes over ownership, and the pointer it returns is the one to use
        // afterwards.
        auto component = info->create();
        engine::Component* c = holder->add_component(std::move(component), info);
        // Called before any frame has run, so the component's own delay cannot be what causes the
        // load.
        method->call(*c, engine::Value());
        EXPECT_EQ(scene_index(), 0) << "the load waits for the end of the frame";
        frames(1);
        EXPECT_EQ(scene_index(), 1);
        EXPECT_EQ(runtime->scene()->name(), "Second");
    }
}

}  // namespace
