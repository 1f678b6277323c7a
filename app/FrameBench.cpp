/*
 * Measures frames as they reach the screen and turns the samples into a text report. The hook
 * added by attach takes wall and processor time for each frame and hands them to add, which drops
 * the warm-up frames, stores the rest and says when the run is complete. The report is built
 * afterwards from the stored samples, while the optional CSV is written as soon as the last
 * counted frame is in.
 */
#include "app/FrameBench.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace app {

namespace {

// Processor time of the whole process (every renderer thread), in ms.
double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds both become milliseconds: 2 s and 500 us give 2000.5.
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Nearest-rank percentile, so the result is always a measured value and never an average of two.
// Five values at 0.5 give ceil(2.5) - 1 = index 2, the middle one; 150 values at 0.99 give
// ceil(148.5) - 1 = index 148, the second largest. The vector is taken by value because sorting
// must not disturb the caller's frame order.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

// The frames at or above the 99th percentile of frame time, slowest first.
std::vector<std::size_t> slowest_frames(const std::vector<double>& frame_ms) {
    std::vector<std::size_t> order(frame_ms.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return frame_ms[a] > frame_ms[b]; });
    // One frame in a hundred, rounded down but at least one: 250 frames give 2, 80 give 1. The
    // minimum needs a non-empty input, which report ensures by returning early.
    order.resize(std::max<std::size_t>(order.size() / 100, 1));
    return order;
}

// Frame time that no phase accounts for, such as 3 ms of a 20 ms frame whose phases add up to 17.
// It is held at zero because the phases and the frame are timed separately and may disagree
// slightly.
double rest_of(double frame_ms, const engine::FramePhases& p) {
    return std::max(frame_ms - p.events - p.simulation - p.world - p.ui - p.swap, 0.0);
}

}  // namespace

void FrameBench::attach(engine::WindowOptions& window) {
    window.fixed_frames = true;
    if (const char* finish = std::getenv("BUSGAME_BENCH_FINISH"); finish && std::string(finish) == "1")
        window.finish_each_phase = true;
    // Processor time counts from here and frame time from construction; the first interval belongs
    // to a warm-up frame, so neither start affects the results.
    previous_cpu_ = process_cpu_ms();
    // The hook keeps a pointer to this object, so the bench must outlive the window's use of its
    // hooks.
    window.hooks.add({.presented = [this](engine::Runtime&, const engine::DrawnFrame& f) { return presented(f); }});
}

// From the end of one frame to the end of the next: events and hooks included.
bool FrameBench::presented(const engine::DrawnFrame& frame) {
    const auto done = std::chrono::steady_clock::now();
    const double cpu_now = process_cpu_ms();
    const bool more =
        add(frame, std::chrono::duration<double, std::milli>(done - previous_end_).count(), cpu_now - previous_cpu_);
    // Both clocks are read again after add, so storing samples and writing the CSV are not charged
    // to the next frame.
    previous_end_ = std::chrono::steady_clock::now();
    previous_cpu_ = process_cpu_ms();
    return more;
}

bool FrameBench::add(const engine::DrawnFrame& frame, double frame_ms, double cpu_ms) {
    // Frame numbers start at 1 and the first five are dropped. With 100 frames asked for, 6 to 105
    // are counted and add returns false at 105.
    if (frame.number <= static_cast<std::uint64_t>(kWarmUpFrames)) return true;
    frame_ms_.push_back(frame_ms);
    cpu_ms_.push_back(cpu_ms);
    phases_.push_back(frame.phases);
    numbers_.push_back(frame.number);
    stats_.push_back(frame.stats);
    still_redraws_ += frame.stats.still_shadows_redrawn ? 1 : 0;
    last_ = frame;
    // The copy outlives the frame it came from, so it must not keep that frame's PNG writer.
    last_.write_png = nullptr;
    const bool more = frame.number < static_cast<std::uint64_t>(frames_ + kWarmUpFrames);
    // Written once, on the last counted frame; a run that ends earlier leaves no file.
    if (const char* csv = std::getenv("BUSGAME_BENCH_CSV"); !more && csv && *csv) write_csv(csv);
    return more;
}

void FrameBench::write_csv(const std::string& path) const {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "RENDER: cannot write %s\n", path.c_str());
        return;
    }
    std::fprintf(out,
                 "frame,frame_ms,cpu_ms,events,simulation,world,interface,swap,drawn,triangles,casters,"
                 "moving_casters,draw_calls,still_shadows_redrawn\n");
    // The sample vectors grow together in add, so one index means the same frame in each of them.
    for (std::size_t i = 0; i < frame_ms_.size(); ++i) {
        const engine::FramePhases& p = phases_[i];
        const engine::WorldStats& s = stats_[i];
        std::fprintf(out, "%llu,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%zu,%zu,%zu,%zu,%zu,%d\n",
                     static_cast<unsigned long long>(numbers_[i]), frame_ms_[i], cpu_ms_[i], p.events, p.simulation,
                     p.world, p.ui, p.swap, s.drawn, s.triangles, s.casters, s.moving_casters, s.draw_calls,
                     s.still_shadows_redrawn ? 1 : 0);
    }
    std::fclose(out);
}

std::string FrameBench::report() const {
    if (frame_ms_.empty()) return "";
    const engine::WorldStats& s = last_.stats;
    const std::string smoothing =
        last_.samples > 1 ? std::to_string(last_.samples) + " samples a pixel" : std::string("no edge smoothing");
    char line[1024];
    std::snprintf(
        line, sizeof line,
        "RENDER: bench %zu frames at %dx%d (%s profile, world at %.2f, %s): median %.2f ms, 99th percentile %.2f ms, "
        "processor time per frame %.2f ms (median, all threads) "
        "(%zu meshes, %zu drawn, %zu triangles, %zu shadow casters of which %zu moving, %zu draw calls; "
        "still shadows drawn again in %d frames)\n",
        frame_ms_.size(), last_.width, last_.height, last_.light_profile ? "light" : "full", last_.world_scale, smoothing.c_str(),
        percentile(frame_ms_, 0.5), percentile(frame_ms_, 0.99), percentile(cpu_ms_, 0.5), s.meshes, s.drawn,
        s.triangles, s.casters, s.moving_casters, s.draw_calls, still_redraws_);
    return line + phases_line();
}

// Each phase's median and 99th percentile, and its mean over the slowest
// frames: what those frames spent more on than a median frame did.
std::string FrameBench::phases_line() const {
    // The same slowest frames serve every phase, so the tail means, rest included, add up to the
    // mean time of those frames unless rest was held at zero. The percentiles have no such link:
    // each phase is sorted by itself, and its 99th percentile may come from a different frame.
    const std::vector<std::size_t> slowest = slowest_frames(frame_ms_);
    std::string out = "RENDER: bench phases, ms, median / 99th percentile / mean of the slowest " +
                      std::to_string(slowest.size()) + " frames:";
    const auto add_phase = [&](const char* name, const auto& value_of) {
        std::vector<double> values(phases_.size());
        for (std::size_t i = 0; i < phases_.size(); ++i) values[i] = value_of(i);
        double tail = 0.0;
        for (std::size_t i : slowest) tail += values[i];
        char part[128];
        std::snprintf(part, sizeof part, " %s %.2f / %.2f / %.2f,", name, percentile(values, 0.5),
                      percentile(values, 0.99), tail / static_cast<double>(slowest.size()));
        out += part;
    };
    add_phase("events", [&](std::size_t i) { return phases_[i].events; });
    add_phase("simulation", [&](std::size_t i) { return phases_[i].simulation; });
    add_phase("world", [&](std::size_t i) { return phases_[i].world; });
    add_phase("interface", [&](std::size_t i) { return phases_[i].ui; });
    add_phase("swap", [&](std::size_t i) { return phases_[i].swap; });
    add_phase("rest", [&](std::size_t i) { return rest_of(frame_ms_[i], phases_[i]); });
    // Each phase ends in a comma; the last one becomes the line end.
    out.back() = '\n';
    return out;
}

}  // namespace app
