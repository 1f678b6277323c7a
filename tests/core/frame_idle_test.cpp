// A component whose per-frame hook has nothing to do marks itself idle and
// the frame walk passes it by; woken, it runs from the walk that reaches it
// next, so a component woken by one before it in scene order runs in the
// same frame, as it did when every hook was called every frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/core/CoreFixture.h"

namespace {

using coretest::Recorder;

// Does its work only while it has some; idle otherwise.
class Chores : public engine::Component {
public:
    int left = 0;
    std::vector<std::uint64_t> ran;  // the frames its hook was called in

    void give(int n) {
        left += n;
        set_frame_idle(left == 0);
    }
    void on_start() override { set_frame_idle(left == 0); }
    void on_frame() override {
        ran.push_back(runtime().clock().frame);
        if (left > 0 && --left == 0) set_frame_idle(true);
    }
};

class FrameIdleTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        start([this](engine::Scene& s) {
            before = recorder(s.create_object("Before"), "before");
            chores = s.create_object("Chores")->add<Chores>();
            after = recorder(s.create_object("After"), "after");
        });
        frames(2);  // started, nothing to do
    }
    std::uint64_t frame() const { return runtime->clock().frame; }

    Recorder* before = nullptr;
    Chores* chores = nullptr;
    Recorder* after = nullptr;
};

TEST_F(FrameIdleTest, AnIdleHookIsNotCalled) {
    EXPECT_TRUE(chores->frame_idle());
    frames(5);
    EXPECT_TRUE(chores->ran.empty());
}

TEST_F(FrameIdleTest, WokenByAComponentBeforeItItRunsInTheSameFrame) {
    std::uint64_t woken_in = 0;
    before->at_frame = [&](Recorder&) {
        if (woken_in == 0) {
            woken_in = frame();
            chores->give(2);
        }
    };
    frames(4);
    EXPECT_EQ(chores->ran, (std::vector<std::uint64_t>{woken_in, woken_in + 1}));
    EXPECT_TRUE(chores->frame_idle());
}

TEST_F(FrameIdleTest, WokenByAComponentAfterItItRunsFromTheNextFrame) {
    std::uint64_t woken_in = 0;
    after->at_frame = [&](Recorder&) {
        if (woken_in == 0) {
            woken_in = frame();
            chores->give(1);
        }
    };
    frames(3);
    EXPECT_EQ(chores->ran, (std::vector<std::uint64_t>{woken_in + 1}));
}

TEST_F(FrameIdleTest, WokenBetweenFramesOrWhileDisabledItKeepsTheUsualRules) {
    chores->give(1);
    chores->set_enabled(false);
    frames(2);
    EXPECT_TRUE(chores->ran.empty()) << "a disabled component is not called, busy or not";
    chores->set_enabled(true);
    frames(2);
    EXPECT_EQ(chores->ran, (std::vector<std::uint64_t>{frame() - 1}));
}

}  // namespace
