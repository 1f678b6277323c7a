#pragma once
// --bench-frames: times that many frames on the screen, after a few warm-up
// frames that compile shaders and upload textures, and reports the median
// and 99th-percentile frame times, the processor time per frame and what
// the last frame drew; then where the time of a frame went (events,
// simulation, world, interface, swap), for the median frame and for the
// slowest frames. BUSGAME_BENCH_FINISH=1 waits for the driver after each
// drawing phase, so that its drawing is not counted in the swap;
// BUSGAME_BENCH_CSV=<file> writes every counted frame's times there.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace app {

class FrameBench {
public:
    static constexpr int kWarmUpFrames = 5;

    explicit FrameBench(int frames) : frames_(frames) {}
    FrameBench(const FrameBench&) = delete;
    FrameBench& operator=(const FrameBench&) = delete;

    // Asks for fixed frames and adds the hook that times each frame on the screen.
    void attach(engine::WindowOptions& window);

    // One frame on the screen, `frame_ms` after the end of the one before, of
    // which `cpu_ms` processor time; false once the last counted frame is in.
    bool add(const engine::DrawnFrame& frame, double frame_ms, double cpu_ms);
    // The result lines; empty when no frame was counted.
    std::string report() const;

private:
    bool presented(const engine::DrawnFrame& frame);
    std::string phases_line() const;
    void write_csv(const std::string& path) const;

    int frames_;
    std::vector<double> frame_ms_, cpu_ms_;
    std::vector<engine::FramePhases> phases_;
    std::vector<std::uint64_t> numbers_;
    std::vector<engine::WorldStats> stats_;
    int still_redraws_ = 0;
    engine::DrawnFrame last_;
    std::chrono::steady_clock::time_point previous_end_ = std::chrono::steady_clock::now();
    double previous_cpu_ = 0.0;
};

}  // namespace app
