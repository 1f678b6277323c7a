// What the app does around the window's frames, driven as run_window drives
// it: the frame limit of --screenshot and the timing of --bench-frames.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameBench.h"
#include "app/FrameScreenshot.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace {

using ::testing::HasSubstr;

// These tests stand in for the window loop: they build drawn frames by hand, pass them to the
// hooks that FrameScreenshot and FrameBench attach to the window options, and stop when a hook
// returns false. The object under test must be attached before the first frame is passed through
// the hooks. Results are then read from the log, from the exit code of finish() or from the text
// of report().
engine::DrawnFrame frame_number(std::uint64_t n) {
    engine::DrawnFrame frame;
    frame.number = n;
    return frame;
}

// The log is shared by the whole process, so the last line may come from an earlier test; the
// empty check keeps back() off an empty list.
std::string last_log_line() { return engine::Log::lines().empty() ? "" : engine::Log::lines().back().text; }

// A window's frames: the drawn hooks of each frame from the first, until one ends the loop.
class ScreenshotHook : public ::testing::Test {
protected:
    // Frames run until the hooks end the loop or `frames` have run; the frames drawn.
    int run(int frames) {
        for (int n = 1; n <= frames; ++n) {
            engine::DrawnFrame frame = frame_number(static_cast<std::uint64_t>(n));
            frame.write_png = [this, n](const std::string& path, std::string& error) {
                written.push_back(path + "@" + std::to_string(n));
                // The error is filled in even when the write succeeds, so a hook has to go by the
                // returned value and not by the text.
                error = "disk full";
                return write_succeeds;
            };
            if (!window.hooks.drawn(runtime, frame)) return n;
        }
        // A loop stopped at its last frame returns the same number as one that ran out, so callers
        // also check what was written.
        return frames;
    }

    // The runtime is built from *store, so the store has to stay declared before it: members are
    // built in this order and destroyed in reverse.
    std::unique_ptr<engine::Store> store = engine::Store::in_memory();
    engine::Runtime runtime{*store};
    engine::WindowOptions window;
    std::vector<std::string> written;
    bool write_succeeds = true;
};

TEST_F(ScreenshotHook, WritesTheAskedFrameAndEndsThere) {
    app::FrameScreenshot shot("out.png", 4);
    shot.attach(window);
    EXPECT_TRUE(window.fixed_frames) << "the picture must be the same every run";
    EXPECT_EQ(run(10), 4);
    EXPECT_THAT(written, ::testing::ElementsAre("out.png@4"));
    EXPECT_EQ(last_log_line(), "RENDER: screenshot out.png");
    EXPECT_EQ(shot.finish(), 0);
}

TEST_F(ScreenshotHook, AFrameThatCannotBeWrittenFailsTheRun) {
    write_succeeds = false;
    app::FrameScreenshot shot("out.png", 0);
    shot.attach(window);
    EXPECT_EQ(run(10), 1) << "frames before the first are the first";
    EXPECT_EQ(last_log_line(), "RENDER: screenshot failed: disk full");
    EXPECT_EQ(shot.finish(), 1);
}

TEST_F(ScreenshotHook, AGameThatEndsFirstFailsTheRun) {
    app::FrameScreenshot shot("out.png", 60);
    shot.attach(window);
    EXPECT_EQ(run(3), 3);
    EXPECT_TRUE(written.empty());
    // finish() comes before the log check here, as it is the call that finds no picture was taken;
    // the other tests read the log first.
    EXPECT_EQ(shot.finish(), 1);
    EXPECT_EQ(last_log_line(), "RENDER: the game ended before the screenshot frame");
}

// The warm-up frames are left out; the line reports the counted ones and the last frame's drawing.
TEST(FrameBenchLine, CountsAfterTheWarmUpAndEndsAtTheLastFrame) {
    app::FrameBench bench(4);
    engine::WindowOptions window;
    bench.attach(window);
    EXPECT_TRUE(window.fixed_frames);
    const int warm = app::FrameBench::kWarmUpFrames;
    // The 1000 ms times are far above the counted ones, so a warm-up frame that slipped into the
    // figures would show at once.
    for (int n = 1; n <= warm; ++n) EXPECT_TRUE(bench.add(frame_number(n), 1000.0, 1000.0));
    EXPECT_EQ(bench.report(), "") << "nothing counted yet";
    const double times[] = {4.0, 2.0, 3.0, 10.0};
    for (int i = 0; i < 4; ++i) {
        engine::DrawnFrame frame = frame_number(static_cast<std::uint64_t>(warm + 1 + i));
        frame.width = 640;
        frame.height = 360;
        frame.light_profile = true;
        frame.world_scale = 0.5f;
        frame.samples = 4;
        frame.stats.meshes = 7 + i;
        frame.stats.draw_calls = 3;
        frame.stats.still_shadows_redrawn = i % 2 == 0;
        frame.phases.world = times[i] / 2.0;
        frame.phases.swap = 1.0;
        // Processor time is twice the frame time, which keeps the two medians apart in the report:
        // 3 ms against 6 ms.
        EXPECT_EQ(bench.add(frame, times[i], times[i] * 2.0), i < 3) << "frame " << i;
    }
    // Sorted, the times are 2, 3, 4 and 10, and the median is the lower middle one, 3. The rest is
    // time less world and swap: 1, 0, 0.5 and 4, so its median is 0.5 and its tail 4. Meshes are
    // the last frame's, 7 + 3 = 10, while redrawn shadows are counted over frames 0 and 2.
    EXPECT_EQ(bench.report(),
              "RENDER: bench 4 frames at 640x360 (light profile, world at 0.50, 4 samples a pixel): median 3.00 ms, 99th percentile "
              "10.00 ms, processor time per frame 6.00 ms (median, all threads) (10 meshes, 0 drawn, 0 triangles, "
              "0 shadow casters of which 0 moving, 3 draw calls; still shadows drawn again in 2 frames)\n"
              "RENDER: bench phases, ms, median / 99th percentile / mean of the slowest 1 frames: events 0.00 / 0.00 "
              "/ 0.00, simulation 0.00 / 0.00 / 0.00, world 1.50 / 5.00 / 5.00, interface 0.00 / 0.00 / 0.00, swap "
              "1.00 / 1.00 / 1.00, rest 0.50 / 4.00 / 4.00\n")
        << "the slowest frame's phases are the tail's; the rest is what no phase took";
}

TEST(FrameBenchLine, TimesFramesOnTheScreenThroughItsHook) {
    app::FrameBench bench(2);
    engine::WindowOptions window;
    bench.attach(window);
    auto store = engine::Store::in_memory();
    engine::Runtime runtime(*store);
    int frames = 0;
    // The call that returns false is not counted, so two timed frames after the warm-up leave the
    // counter at the warm-up plus one.
    for (std::uint64_t n = 1; window.hooks.presented(runtime, frame_number(n)); ++n) ++frames;
    EXPECT_EQ(frames, app::FrameBench::kWarmUpFrames + 1) << "the loop ends with the last counted frame";
    EXPECT_THAT(bench.report(),
                HasSubstr("RENDER: bench 2 frames at 0x0 (full profile, world at 1.00, no edge smoothing): median "));
}

}  // namespace
