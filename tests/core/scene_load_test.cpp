/*
 * Checks when a change of scene takes effect and what lives on through it. The fixture lists three
 * scenes with one recorder each, loads the first and runs a frame; tests then ask for them by
 * index 0 to 2 or by name S0 to S2. load_scene leaves a request for the end of the frame, load_now
 * switches before it returns, and load_scene_async takes two frames.
 */
#include <gmock/gmock.h>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using coretest::Recorder;

class SceneLoadTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scenes({[](engine::Scene& s) { recorder(s.create_object("First"), "first"); },
                [](engine::Scene& s) { recorder(s.create_object("Second"), "second"); },
                [](engine::Scene& s) { recorder(s.create_object("Third"), "third"); }});
        ASSERT_TRUE(runtime->load_now(0));
        frames(1);
    }
};

TEST_F(SceneLoadTest, LoadTakesEffectAtTheEndOfTheFrame) {
    auto* first = runtime->find_component<Recorder>();
    bool others_ran = false;
    first->at_frame = [&](Recorder& self) {
        self.runtime().load_scene("S1");
        EXPECT_EQ(self.runtime().scene()->name(), "S0");
    };
    // This recorder's hook comes after the one that asks for the load, so others_ran shows that
    // the request does not cut the frame short.
    recorder(runtime->find_object("First"), "late")->at_frame = [&](Recorder&) { others_ran = true; };
    frames(1);
    EXPECT_TRUE(others_ran);
    EXPECT_EQ(runtime->scene()->name(), "S1");
    EXPECT_EQ(runtime->scene()->build_index(), 1);
}

TEST_F(SceneLoadTest, LaterRequestInTheSameFrameWins) {
    runtime->load_scene(1);
    // Requests by index and by name replace one another, so S2 is loaded and S1 is not.
    runtime->load_scene("S2");
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "S2");
}

TEST_F(SceneLoadTest, UnknownSceneIsIgnored) {
    runtime->load_scene("Nope");
    // The list has three entries, so index 7 is out of range; like the unknown name, it leaves S0
    // running.
    runtime->load_scene(7);
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "S0");
}

TEST_F(SceneLoadTest, TimeScaleAndGameTimeSurviveLoads) {
    runtime->set_time_scale(0.25f);
    frames(4);
    const float before = runtime->time();
    runtime->load_scene(1);
    frames(1);
    EXPECT_FLOAT_EQ(runtime->time_scale(), 0.25f);
    // The frame that performs the load still counts: at scale 0.25 it adds a quarter of 1/60
    // second.
    EXPECT_NEAR(runtime->time(), before + 0.25f / 60.0f, 1e-6f);
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressThenTakesOver) {
    auto load = runtime->load_scene_async("S2");
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    EXPECT_FALSE(load->done());
    frames(1);  // data loaded at the end of this frame
    // 0.9 means loaded but not yet taken over; S0 keeps running for one more frame.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->done());
    EXPECT_EQ(runtime->scene()->name(), "S0");
    // The new scene's objects exist but none of their hooks ran.
    EXPECT_THAT(take_journal(), ::testing::Not(::testing::Contains("third:created")));
    frames(1);
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_TRUE(load->done());
    EXPECT_EQ(runtime->scene()->name(), "S2");
    EXPECT_THAT(take_journal(), ::testing::Contains("third:created"));
}

TEST_F(SceneLoadTest, AsyncLoadOfUnknownSceneNeverCompletes) {
    auto load = runtime->load_scene_async("Nope");
    frames(5);
    // The caller still gets a handle to ask, but it does not become done.
    EXPECT_FALSE(load->done());
    EXPECT_EQ(runtime->scene()->name(), "S0");
}

TEST_F(SceneLoadTest, FailedBuildKeepsTheRunningScene) {
    runtime->set_build_list({{"Good", ""}, {"Bad", ""}},
                            [](engine::Scene& s, const engine::SceneEntry& e, std::string& error) {
                                // The recorder is added before the failure, so there is a
                                // half-built object whose hooks could show up in the journal.
                                recorder(s.create_object("Half"), "half");
                                if (e.name == "Bad") {
                                    error = "broken";
                                    return false;
                                }
                                return true;
                            });
    take_journal();
    EXPECT_FALSE(runtime->load_now(1));
    EXPECT_EQ(runtime->scene()->name(), "S0");
    frames(1);
    // Nothing of the half-built scene ran, and the old one goes on.
    const auto lines = take_journal();
    EXPECT_THAT(lines, ::testing::Not(::testing::Contains(::testing::HasSubstr("half"))));
    EXPECT_THAT(lines, ::testing::Contains("first:frame"));
}

// A scene counts as run once a frame has done its start work and hooks, so
// that nothing draws it as it stood before them.
TEST_F(SceneLoadTest, ASceneHasRunOnceAFrameHasPassedThroughIt) {
    EXPECT_TRUE(runtime->scene()->ran_first_frame());
    ASSERT_TRUE(runtime->load_now(1));
    EXPECT_FALSE(runtime->scene()->ran_first_frame()) << "loaded at once";
    frames(1);
    EXPECT_TRUE(runtime->scene()->ran_first_frame());
    runtime->load_scene(2);
    // This frame still runs the hooks of S1. S2 takes over at its end and needs a frame of its own
    // before the flag is set.
    frames(1);
    EXPECT_EQ(runtime->scene()->name(), "S2");
    EXPECT_FALSE(runtime->scene()->ran_first_frame()) << "taken over at the end of the frame";
    frames(1);
    EXPECT_TRUE(runtime->scene()->ran_first_frame());
}
