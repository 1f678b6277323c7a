/*
 * Pins down the order in which component hooks run as scenes start, objects switch on and off,
 * copies are spawned, and objects or whole scenes go away. Recorders write lines such as "a:start"
 * to a shared journal, and take_journal hands the lines over and empties it, so an assertion sees
 * only what happened since the last take. Calls to frames drive the runtime: a frame runs start
 * work, then frame hooks, then after hooks, and only then removes what was marked for destruction.
 */
#include <gmock/gmock.h>

#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using coretest::Recorder;
using ::testing::ElementsAre;

TEST_F(CoreTest, CreatedHooksRunInSceneOrderBeforeAnyStart) {
    start([](engine::Scene& s) {
        auto* a = s.create_object("A");
        recorder(a, "a");
        recorder(s.create_object("A1", a), "a1");
        auto* hidden = s.create_object("Hidden");
        // Hidden writes nothing in this test, not even a created line, because that hook waits
        // until the object is first active.
        hidden->set_active(false);
        recorder(hidden, "hidden");
        recorder(s.create_object("B"), "b");
    });
    EXPECT_THAT(take_journal(), ElementsAre("a:created", "a:enable", "a1:created", "a1:enable", "b:created", "b:enable"));
    frames(1);
    // Each kind of hook is a full pass over the scene: all three starts come before the first
    // frame hook, and all frame hooks before the first after hook.
    EXPECT_THAT(take_journal(),
                ElementsAre("a:start", "a1:start", "b:start", "a:frame", "a1:frame", "b:frame", "a:after", "a1:after",
                            "b:after"));
}

TEST_F(CoreTest, StartAndCreatedRunOnceAcrossDisableAndDeactivate) {
    Recorder* r = nullptr;
    engine::Object* o = nullptr;
    start([&](engine::Scene& s) {
        o = s.create_object("O");
        r = recorder(o, "r");
    });
    frames(1);
    r->set_enabled(false);
    // A frame spent disabled adds no frame or after line; the journal shows just the disable
    // written when the flag changed.
    frames(1);
    r->set_enabled(true);
    // Going off and on between two frames still writes disable and enable at once, but neither
    // created nor start is repeated.
    o->set_active(false);
    o->set_active(true);
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("r:created", "r:enable", "r:start", "r:frame", "r:after", "r:disable",
                                            "r:enable", "r:disable", "r:enable", "r:frame", "r:after"));
}

TEST_F(CoreTest, ComponentDisabledInSceneStartsOnlyWhenEnabled) {
    Recorder* r = nullptr;
    start([&](engine::Scene& s) {
        r = recorder(s.create_object("O"), "r");
        r->set_enabled(false);
    });
    // Created runs even for a disabled component, while enable and start wait for the flag,
    // however many frames pass.
    frames(3);
    EXPECT_THAT(take_journal(), ElementsAre("r:created"));
    r->set_enabled(true);
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("r:enable", "r:start", "r:frame", "r:after"));
}

TEST_F(CoreTest, ActivatingRunsCreatedAtOnceAndStartInTheSameStartPass) {
    engine::Object* later = nullptr;
    start([&](engine::Scene& s) {
        auto* first = recorder(s.create_object("First"), "first");
        later = s.create_object("Later");
        later->set_active(false);
        recorder(later, "later");
        // Start work that activates more: the start pass repeats until none is left.
        first->at_start = [&](Recorder&) {
            // set_active runs created and enable before it returns, which is why both lines
            // precede "activated". The start of Later then still comes ahead of the first frame
            // hook.
            later->set_active(true);
            coretest::journal().push_back("activated");
        };
    });
    take_journal();
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("first:start", "later:created", "later:enable", "activated",
                                            "later:start", "first:frame", "later:frame", "first:after", "later:after"));
}

TEST_F(CoreTest, ActiveInHierarchyFollowsEveryParent) {
    engine::Object *root = nullptr, *mid = nullptr, *leaf = nullptr;
    start([&](engine::Scene& s) {
        root = s.create_object("Root");
        mid = s.create_object("Mid", root);
        leaf = s.create_object("Leaf", mid);
    });
    // The first three flags are what each object is set to; leaf_active is the expected result,
    // true only when all three are on.
    struct Case {
        bool root, mid, leaf;
        bool leaf_active;
    };
    const Case cases[] = {
        {true, true, true, true},   {false, true, true, false}, {true, false, true, false},
        {true, true, false, false}, {false, false, true, false},
    };
    // The same three objects are reused, so a row also tests the change from the row before. Going
    // from the second row to the third turns Root on and Mid off, and Leaf must stay hidden.
    for (const Case& c : cases) {
        root->set_active(c.root);
        mid->set_active(c.mid);
        leaf->set_active(c.leaf);
        EXPECT_EQ(leaf->active(), c.leaf_active) << c.root << c.mid << c.leaf;
        // active_self reports the object's own flag and ignores the parents: in the second row it
        // is true while active() is false.
        EXPECT_EQ(leaf->active_self(), c.leaf);
    }
}

TEST_F(CoreTest, ComponentsWithoutFrameWorkAreNotWalked) {
    start([&](engine::Scene& s) {
        for (int i = 0; i < 10; ++i) s.create_object("Q" + std::to_string(i))->add<coretest::Quiet>();
        recorder(s.create_object("R"), "r");
    });
    // Ten Quiet components and one Recorder make eleven in all, but only the Recorder is in the
    // list that is walked for frame work.
    EXPECT_EQ(runtime->scene()->frame_components()->size(), 1u);
    EXPECT_EQ(runtime->scene()->all_components()->size(), 11u);
}

TEST_F(CoreTest, RemovalTakesEffectAtTheEndOfTheFrameAndHandlesGoMissing) {
    engine::Object* victim = nullptr;
    start([&](engine::Scene& s) {
        victim = s.create_object("Victim");
        recorder(victim, "victim");
        recorder(s.create_object("Killer"), "killer")->at_frame = [&](Recorder& self) {
            // destroy only marks the object here; the removal itself waits until the frame's hooks
            // are done.
            self.destroy(victim);
            // Still there for the rest of this frame.
            EXPECT_NE(self.runtime().find_object("Victim"), nullptr);
        };
    });
    // The references must be taken while Victim exists. After the frame the raw pointer must not
    // be used, whereas the references simply test false.
    const engine::ObjectRef ref = victim->ref();
    const engine::CompRef<Recorder> comp(victim->get<Recorder>());
    take_journal();
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(runtime->find_object("Victim"), nullptr);
    const auto lines = take_journal();
    EXPECT_THAT(lines, ::testing::Contains("victim:destroy"));
    // This line is written after Killer's frame hook asked for the removal, so it shows that
    // Victim still finished the frame.
    EXPECT_THAT(lines, ::testing::Contains("victim:after"));
}

TEST_F(CoreTest, DelayedRemovalCountsScaledTime) {
    engine::Object* o = nullptr;
    start([&](engine::Scene& s) { o = s.create_object("O"); });
    // At 60 frames a second, 0.5 seconds is 30 frames. The first 29 are not enough, 100 frames at
    // scale zero add nothing, and one more at scale one reaches the deadline.
    runtime->destroy(o, 0.5f);
    const engine::ObjectRef ref = o->ref();
    frames(29);
    EXPECT_TRUE(ref);
    runtime->set_time_scale(0.0f);
    frames(100);
    EXPECT_TRUE(ref);
    runtime->set_time_scale(1.0f);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(CoreTest, SpawnedCopyIsCreatedAtOnceAndStartsNextFrame) {
    start([](engine::Scene& s) { s.create_object("Holder"); });
    // A template pairs a name with a function that builds the copy under the given parent and
    // returns its topmost object.
    engine::Template tmpl{"Thing", [](engine::Scene& s, engine::Object* parent, std::string&) {
                              auto* o = s.create_object("Thing", parent);
                              recorder(o, "thing");
                              return o;
                          }};
    engine::Object* holder = runtime->find_object("Holder");
    engine::Object* copy = runtime->spawn(tmpl, {1, 2, 3}, engine::rotation_from_yaw(90), holder);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), holder);
    EXPECT_NEAR(copy->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(copy->yaw(), 90.0f, 1e-3f);
    // No frame has run since the spawn, so created and enable must have run inside spawn itself;
    // start is left to the next frame.
    EXPECT_THAT(take_journal(), ElementsAre("thing:created", "thing:enable"));
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("thing:start", "thing:frame", "thing:after"));
}

TEST_F(CoreTest, SceneEndDisablesAndDestroysEveryComponent) {
    scenes({[](engine::Scene& s) { recorder(s.create_object("Old"), "old"); },
            [](engine::Scene& s) { recorder(s.create_object("New"), "new"); }});
    ASSERT_TRUE(runtime->load_now(0));
    frames(1);
    take_journal();
    ASSERT_TRUE(runtime->load_now(1));
    // load_now swaps scenes before it returns. The old component gets both disable and destroy
    // before the new one's created hook runs.
    EXPECT_THAT(take_journal(), ElementsAre("old:disable", "old:destroy", "new:created", "new:enable"));
}
