// A type with a batch hook gets each run of its components that follow each
// other in a frame walk in one call, and the walk passes over components on
// inactive objects. The frame must be the one the plain
// walk gave: every component called in scene order, each checked as the
// walk reaches it, so one woken, disabled or switched off by a component
// before it (in its run or not) is treated as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/core/CoreFixture.h"

namespace {

using coretest::journal;
using coretest::Recorder;

// The sizes of the runs the batch hooks were given, in the order given.
std::vector<std::string>& batches() {
    static std::vector<std::string> calls;
    return calls;
}

// Batched in both walks; notes each call as a Recorder does.
class Ticker : public engine::Component {
public:
    std::string label;
    std::function<void()> at_frame;

    void on_frame() override {
        journal().push_back(label + ":frame");
        if (at_frame) at_frame();
    }
    void on_after_frame() override { journal().push_back(label + ":after"); }
    engine::BatchHook frame_batch() const override { return &frame_run; }
    engine::BatchHook after_frame_batch() const override { return &after_run; }

private:
    static void frame_run(engine::Component* const* first, std::size_t count) {
        batches().push_back("frame x" + std::to_string(count));
        engine::run_frame_batch<Ticker>(first, count);
    }
    static void after_run(engine::Component* const* first, std::size_t count) {
        batches().push_back("after x" + std::to_string(count));
        engine::run_after_frame_batch<Ticker>(first, count);
    }
};

class BatchHookTest : public coretest::CoreTest {
public:
    void SetUp() override {
        CoreTest::SetUp();
        batches().clear();
        // Scene order: a b | plain | c, then d under c, then e on a root of its own.
        start([this](engine::Scene& s) {
            a = ticker(s.create_object("A"), "a");
            b = ticker(s.create_object("B"), "b");
            plain = recorder(s.create_object("Plain"), "plain");
            engine::Object* c_object = s.create_object("C");
            c = ticker(c_object, "c");
            d = ticker(s.create_object("D", c_object), "d");
            e = ticker(s.create_object("E"), "e");
        });
        frames(1);  // started
        take_journal();
        batches().clear();
    }
    static Ticker* ticker(engine::Object* o, const char* label) {
        auto* t = o->add<Ticker>();
        t->label = label;
        return t;
    }
    // One frame's journal, recorder lines for after-frame hooks left out.
    std::vector<std::string> frame_lines() {
        frames(1);
        std::vector<std::string> lines;
        for (const std::string& line : take_journal())
            if (line != "plain:after") lines.push_back(line);
        return lines;
    }

    Ticker *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
    Recorder* plain = nullptr;
};

TEST_F(BatchHookTest, RunsOfOneTypeGoToOneCallInSceneOrder) {
    EXPECT_EQ(frame_lines(), (std::vector<std::string>{"a:frame", "b:frame", "plain:frame", "c:frame", "d:frame",
                                                       "e:frame", "a:after", "b:after", "c:after", "d:after",
                                                       "e:after"}));
    // The plain component splits the frame walk; the after-frame walk of
    // the recorder splits it there too.
    EXPECT_EQ(batches(), (std::vector<std::string>{"frame x2", "frame x3", "after x2", "after x3"}));
}

TEST_F(BatchHookTest, EachComponentIsCheckedAsTheWalkReachesIt) {
    struct Case {
        const char* what;
        std::function<void(BatchHookTest&)> arrange;
        std::vector<std::string> frame_hooks;  // this frame's on_frame lines
    };
    const std::vector<Case> cases = {
        {"woken by the one before it in its run",
         [](BatchHookTest& t) {
             t.b->set_frame_idle(true);
             t.a->at_frame = [&t] { t.b->set_frame_idle(false); };
         },
         {"a:frame", "b:frame", "plain:frame", "c:frame", "d:frame", "e:frame"}},
        {"sent idle by the one before it in its run",
         [](BatchHookTest& t) { t.a->at_frame = [&t] { t.b->set_frame_idle(true); }; },
         {"a:frame", "plain:frame", "c:frame", "d:frame", "e:frame"}},
        {"disabled by a plain component before its run",
         [](BatchHookTest& t) { t.plain->at_frame = [&t](Recorder&) { t.d->set_enabled(false); }; },
         {"a:frame", "b:frame", "plain:frame", "c:frame", "e:frame"}},
        {"its object switched off by the one before it",
         [](BatchHookTest& t) { t.c->at_frame = [&t] { t.e->object().set_active(false); }; },
         {"a:frame", "b:frame", "plain:frame", "c:frame", "d:frame"}},
        {"switched back on by a plain component before it",
         [](BatchHookTest& t) {
             t.e->object().set_active(false);
             t.plain->at_frame = [&t](Recorder&) { t.e->object().set_active(true); };
         },
         {"a:frame", "b:frame", "plain:frame", "c:frame", "d:frame", "e:frame"}},
        {"switched back on by the one before it in a run of its type",
         [](BatchHookTest& t) {
             t.d->object().set_active(false);
             t.c->at_frame = [&t] { t.d->object().set_active(true); };
         },
         {"a:frame", "b:frame", "plain:frame", "c:frame", "d:frame", "e:frame"}},
        {"a parent switched off in the middle of a run",
         [](BatchHookTest& t) { t.plain->at_frame = [&t](Recorder&) { t.c->object().set_active(false); }; },
         {"a:frame", "b:frame", "plain:frame", "e:frame"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh scene for each case.
        TearDown();
        SetUp();
        k.arrange(*this);
        std::vector<std::string> hooks;
        for (const std::string& line : frame_lines())
            if (line.find(":frame") != std::string::npos) hooks.push_back(line);
        EXPECT_EQ(hooks, k.frame_hooks);
    }
}

TEST_F(BatchHookTest, AComponentAddedInTheWalkRunsFromTheNextFrameInItsPlace) {
    // Added by a: it joins the scene's order (after e), starts in the next
    // frame's start pass and then runs in the run of e.
    Ticker* f = nullptr;
    a->at_frame = [&] {
        if (!f) f = ticker(runtime->scene()->create_object("F"), "f");
    };
    const auto first = frame_lines();
    EXPECT_EQ(std::count(first.begin(), first.end(), "f:frame"), 0);
    batches().clear();
    const auto second = frame_lines();
    EXPECT_EQ(second.back(), "f:after");
    EXPECT_EQ(std::find(second.begin(), second.end(), "f:frame") - second.begin(), 6) << "after e, before the after-frame hooks";
    EXPECT_EQ(batches(), (std::vector<std::string>{"frame x2", "frame x4", "after x2", "after x4"}));
}

}  // namespace
