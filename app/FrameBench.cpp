/*
 * Collects wall-clock and processor times for each presented frame and sums them up in one line.
 * attach() must come before the run, since it sets the processor-time baseline and adds the hook
 * that calls presented(). That measures the gap since the last frame and passes it to add(), whose
 * false return marks the end. report() then reads what add() stored.
 */
#include "app/FrameBench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

// Processor time of the whole process (every renderer thread), in ms.
double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Nearest rank, with no averaging: for 4 values and 0.5, ceil(2) - 1 gives index 1, the second
// smallest. The values are taken by copy, so sorting leaves the recorded order alone.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

}  // namespace

void FrameBench::attach(engine::WindowOptions& window) {
    window.fixed_frames = true;
    previous_cpu_ = process_cpu_ms();
    window.hooks.add({.presented = [this](engine::Runtime&, const engine::DrawnFrame& f) { return presented(f); }});
}

// From the end of one frame to the end of the next: events and hooks included.
bool FrameBench::presented(const engine::DrawnFrame& frame) {
    const auto done = std::chrono::steady_clock::now();
    const double cpu_now = process_cpu_ms();
    const bool more =
        add(frame, std::chrono::duration<double, std::milli>(done - previous_end_).count(), cpu_now - previous_cpu_);
    // Both clocks are read again so that the work done in add() is not charged to the next frame.
    previous_end_ = std::chrono::steady_clock::now();
    previous_cpu_ = process_cpu_ms();
    return more;
}

bool FrameBench::add(const engine::DrawnFrame& frame, double frame_ms, double cpu_ms) {
    // The first interval runs from construction, so it covers start-up too; it is dropped with the
    // warm-up frames.
    if (frame.number <= static_cast<std::uint64_t>(kWarmUpFrames)) return true;
    frame_ms_.push_back(frame_ms);
    cpu_ms_.push_back(cpu_ms);
    still_redraws_ += frame.stats.still_shadows_redrawn ? 1 : 0;
    last_ = frame;
    // Only the numbers are needed for the report, so the kept copy does not hold on to the frame's
    // callback.
    last_.write_png = nullptr;
    // For 100 frames, numbers 6 to 105 are recorded and 105 returns false.
    return frame.number < static_cast<std::uint64_t>(frames_ + kWarmUpFrames);
}

std::string FrameBench::report() const {
    if (frame_ms_.empty()) return "";
    const engine::WorldStats& s = last_.stats;
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "RENDER: bench %zu frames at %dx%d (%s profile, world at %.2f): median %.2f ms, 99th percentile %.2f ms, "
        "processor time per frame %.2f ms (median, all threads) "
        "(%zu meshes, %zu drawn, %zu triangles, %zu shadow casters of which %zu moving, %zu draw calls; "
        "still shadows drawn again in %d frames)\n",
        frame_ms_.size(), last_.width, last_.height, last_.light_profile ? "light" : "full", last_.world_scale,
        percentile(frame_ms_, 0.5), percentile(frame_ms_, 0.99), percentile(cpu_ms_, 0.5), s.meshes, s.drawn,
        s.triangles, s.casters, s.moving_casters, s.draw_calls, still_redraws_);
    return line;
}

}  // namespace app
