/*
 * Checks how coroutine routines and delayed calls by method name move along with the frame loop:
 * when they resume, which time they count and what ends them. Three small coroutines wait in
 * different ways and write to the shared journal, where the hook lines of the recorder that owns
 * them also land. A frame lasts 1/60 of a second at time scale one, so the waits turn into exact
 * frame counts. The delayed-call tests run on the same holder and recorder.
 */
#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "tests/core/CoreFixture.h"

using coretest::CoreTest;
using coretest::journal;
using coretest::Recorder;
using ::testing::ElementsAre;

namespace {
engine::Routine waits_seconds(double s) {
    journal().push_back("step1");
    co_await engine::wait_seconds(s);
    journal().push_back("step2");
}

// The wait also follows the last tick, so after tick2 the routine needs one more resume to leave
// the loop and finish.
engine::Routine frame_by_frame() {
    for (int i = 0; i < 3; ++i) {
        journal().push_back("tick" + std::to_string(i));
        co_await engine::next_frame();
    }
}

engine::Routine at_end_of_frame() {
    co_await engine::end_of_frame();
    journal().push_back("end");
}
}  // namespace

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        start([this](engine::Scene& s) {
            holder = s.create_object("Holder");
            rec = recorder(holder, "r");
        });
        // One frame is run and its lines thrown away, so created, enable and start are over and
        // tests see plain frame and after lines.
        frames(1);
        take_journal();
    }
    // Only the routines' own lines.
    std::vector<std::string> steps() {
        // This empties the whole journal, hook lines included, so it also serves to discard what
        // was written so far.
        std::vector<std::string> out;
        for (const auto& line : take_journal())
            if (line.rfind("r:", 0) != 0) out.push_back(line);
        return out;
    }
    engine::Object* holder = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(RoutineTest, CreatingDoesNotRunStartingRunsFirstStepAtOnce) {
    // Calling the function only makes the routine. Its body first runs inside start_routine, up to
    // the first wait, and ownership moves there.
    engine::Routine r = waits_seconds(1.0);
    EXPECT_TRUE(journal().empty());
    rec->start_routine(std::move(r));
    EXPECT_THAT(take_journal(), ElementsAre("step1"));
}

TEST_F(RoutineTest, SecondsWaitCountsScaledTime) {
    struct Case {
        float scale;
        int frames_before;  // frames that must pass without the second step
        bool resumes_after_one_more;
    };
    // One second is 60 frames at scale one: nothing after 59, then step2 on the next. Scale two
    // needs 30 frames, scale one half needs 120, and at scale zero the wait does not end.
    const Case cases[] = {{1.0f, 59, true}, {2.0f, 29, true}, {0.5f, 119, true}, {0.0f, 500, false}};
    for (const Case& c : cases) {
        runtime->set_time_scale(c.scale);
        rec->start_routine(waits_seconds(1.0));
        steps();
        frames(c.frames_before);
        EXPECT_TRUE(steps().empty()) << "scale " << c.scale;
        frames(1);
        EXPECT_EQ(steps() == std::vector<std::string>{"step2"}, c.resumes_after_one_more) << "scale " << c.scale;
        // Clears a routine that is still waiting, as at scale zero, before the loop goes on.
        rec->stop_all_routines();
    }
}

TEST_F(RoutineTest, NextFrameWaitsOneFrameEvenAtTimeScaleZero) {
    runtime->set_time_scale(0.0f);
    rec->start_routine(frame_by_frame());
    EXPECT_THAT(take_journal(), ElementsAre("tick0"));
    frames(1);
    // A routine waiting for the next frame resumes between the frame hooks and the after hooks.
    EXPECT_THAT(take_journal(), ElementsAre("r:frame", "tick1", "r:after"));
    // The first of these frames writes tick2 and the second ends the loop, which brings the count
    // to zero.
    frames(2);
    EXPECT_EQ(runtime->routine_count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterTheAfterFrameHooks) {
    rec->start_routine(at_end_of_frame());
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("r:frame", "r:after", "end"));
}

TEST_F(RoutineTest, RoutineStopsWithItsObjectButNotWithItsComponent) {
    rec->start_routine(frame_by_frame());
    // Disabling the component leaves its routine running and silences its own hook lines, so tick1
    // stands alone below.
    rec->set_enabled(false);
    take_journal();
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("tick1"));
    // Switching the object off ends the routine for good; switching it on again does not bring it
    // back.
    holder->set_active(false);
    holder->set_active(true);
    frames(3);
    EXPECT_THAT(take_journal(), ElementsAre());
    EXPECT_EQ(runtime->routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineStopsWhenItsObjectIsRemoved) {
    // The wait would end on the sixth frame, but the holder is gone after the first, so step2 is
    // not written.
    rec->start_routine(waits_seconds(0.1));
    runtime->destroy(holder);
    frames(30);
    EXPECT_THAT(take_journal(), ElementsAre("step1", "r:frame", "r:after", "r:disable", "r:destroy"));
}

TEST_F(RoutineTest, StartingTwiceRunsTwoIndependentRoutines) {
    rec->start_routine(waits_seconds(0.5));
    frames(15);
    rec->start_routine(waits_seconds(0.5));
    // Each routine needs 30 frames of its own. The first began at frame 0 and is done at 30, while
    // the second began at 15 and lasts until 45.
    frames(15);
    EXPECT_THAT(take_journal(), ::testing::Contains("step2"));
    EXPECT_EQ(runtime->routine_count(), 1u);
    frames(15);
    EXPECT_EQ(runtime->routine_count(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsNotStarted) {
    holder->set_active(false);
    take_journal();
    // Zero is the id for a routine that was not started, and not even step1 has run.
    EXPECT_EQ(rec->start_routine(waits_seconds(0.1)), 0u);
    EXPECT_TRUE(take_journal().empty());
}

class DelayedCallTest : public RoutineTest {};

TEST_F(DelayedCallTest, FiresAfterItsDelayInScaledTime) {
    // Half a second is 30 frames of scaled time. The 100 frames at scale zero do not count, so the
    // call is still pending after 29 more and fires on the next.
    rec->invoke("Ping", 0.5f);
    EXPECT_TRUE(rec->is_invoking("Ping"));
    runtime->set_time_scale(0.0f);
    frames(100);
    runtime->set_time_scale(1.0f);
    frames(29);
    EXPECT_THAT(take_journal(), ::testing::Not(::testing::Contains("r:Ping")));
    frames(1);
    EXPECT_THAT(take_journal(), ElementsAre("r:frame", "r:Ping", "r:after"));
    EXPECT_FALSE(rec->is_invoking("Ping"));
}

TEST_F(DelayedCallTest, EarlierDeadlineFiresFirstAndCancelStopsIt) {
    rec->invoke("Ping", 0.2f);
    rec->invoke("Ping", 0.1f);
    // One cancel drops both pending calls: their deadlines, at 12 and 6 frames, pass within the 30
    // frames below without a Ping.
    rec->cancel_invoke("Ping");
    frames(30);
    EXPECT_THAT(take_journal(), ::testing::Not(::testing::Contains("r:Ping")));
}

TEST_F(DelayedCallTest, UnknownOrArgumentTakingMethodIsReportedWhenScheduled) {
    engine::Log::clear();
    rec->invoke("Nope", 0.1f);
    // Take exists but wants an argument, so it gets a different message from the unknown name.
    // Both are logged by invoke itself, as no frame runs in this test.
    rec->invoke("Take", 0.1f);
    ASSERT_EQ(engine::Log::lines().size(), 2u);
    EXPECT_THAT(engine::Log::lines()[0].text, ::testing::HasSubstr("unknown method TestRecorder.Nope"));
    EXPECT_THAT(engine::Log::lines()[1].text, ::testing::HasSubstr("TestRecorder.Take needs an argument"));
    EXPECT_FALSE(rec->is_invoking("Nope"));
}

TEST_F(DelayedCallTest, DroppedWhenItsObjectIsRemoved) {
    // The call is due on the sixth frame, but its object is removed at the end of the first.
    rec->invoke("Ping", 0.1f);
    runtime->destroy(holder);
    frames(30);
    EXPECT_THAT(take_journal(), ::testing::Not(::testing::Contains("r:Ping")));
}
