// What an explosion of 2,000 dots costs a frame. BM_ParticleDrawFrame draws a
// small street (ground, a wall, two posts, the sun's shadows) through the
// real window loop, with the burst frozen half a second after it went off
// (time scale 0, so every measured frame draws the same picture: dots of
// about 0.45 m, 1 to 4 m from the centre, 16 m from the camera) or without
// it; the difference is the drawing's cost. BM_ParticleSimulate is the other
// half: one frame of moving the 2,000 dots, headless.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/view/Camera.h"
#include "engine/view/Lighting.h"
#include "engine/view/MeshView.h"
#include "engine/view/ParticleEmitter.h"
#include "engine/view/ViewComponents.h"

namespace {

using namespace engine;

constexpr int kDots = 2000;
constexpr int kWarmUpFrames = 10;

void mesh(Scene& s, const char* name, const char* kind, Vec3 position, Vec3 scale, Vec3 colour) {
    Object* o = s.create_object(name);
    o->set_local_position(position);
    o->set_local_scale(scale);
    auto* r = o->add<MeshView>();
    r->mesh = kind;
    r->color = colour;
}

// An explosion's look: hot orange to grey smoke, growing and fading.
void explosion(ParticleEmitter& e) {
    e.burst = kDots;
    e.max_particles = kDots;
    e.lifetime = 1.5f;
    e.speed = 7.0f;
    e.spread = 180.0f;
    e.gravity = 2.0f;
    e.size_start = 0.6f;
    e.size_end = 0.2f;
    e.color_start = {1.0f, 0.7f, 0.2f};
    e.color_end = {0.3f, 0.3f, 0.3f};
    e.alpha_start = 0.9f;
    e.alpha_end = 0.2f;
}

void build_street(Scene& s, bool with_burst) {
    Object* sun = s.create_object("Sun");
    sun->set_local_euler({38.0f, 320.0f, 0.0f});
    sun->add<DirectionalLight>();
    sun->add<SkySettings>();
    Object* cam = s.create_object("Cam");
    cam->set_local_position({0.0f, 3.0f, -16.0f});
    cam->set_local_euler({5.0f, 0.0f, 0.0f});
    cam->add<Camera>();
    mesh(s, "Ground", "plane", {0.0f, 0.0f, 0.0f}, {200.0f, 1.0f, 200.0f}, {0.35f, 0.45f, 0.3f});
    mesh(s, "Wall", "box", {0.0f, 4.0f, 10.0f}, {40.0f, 8.0f, 0.5f}, {0.6f, 0.55f, 0.5f});
    mesh(s, "PostLeft", "box", {-4.0f, 2.0f, -2.0f}, {0.4f, 4.0f, 0.4f}, {0.2f, 0.2f, 0.2f});
    mesh(s, "PostRight", "box", {4.0f, 2.0f, -2.0f}, {0.4f, 4.0f, 0.4f}, {0.2f, 0.2f, 0.2f});
    if (!with_burst) return;
    Object* fx = s.create_object("Explosion");
    fx->set_local_position({0.0f, 1.5f, 0.0f});
    explosion(*fx->add<ParticleEmitter>());
}

struct Street {
    std::unique_ptr<Store> store = Store::in_memory();
    Runtime runtime{*store};

    explicit Street(bool with_burst) {
        register_view_components(Registry::of(runtime));
        runtime.set_build_list({{"Street", ""}}, [with_burst](Scene& s, const SceneEntry&, std::string&) {
            build_street(s, with_burst);
            return true;
        });
        runtime.load_now(0);
    }
};

// Processor time of the whole process (the renderer's threads too), in seconds.
double process_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return s(usage.ru_utime) + s(usage.ru_stime);
}

bool have_display() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// range(0): 1 with the burst, 0 without; range(1): 0 the profile the game
// picks (light on software renderers), 1 the full one.
void BM_ParticleDrawFrame(benchmark::State& state) {
    if (!have_display()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Street street(state.range(0) != 0);
    // Half a second of flight, then held still for the measurement.
    for (int i = 0; i < 30; ++i) street.runtime.run_frame(1.0 / 60.0);
    street.runtime.set_time_scale(0.0f);
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.fixed_frames = true;
    options.profile = state.range(1) ? RenderProfile::full : RenderProfile::automatic;
    std::size_t dots = 0;
    bool timing = false;
    auto last = std::chrono::steady_clock::now();
    double cpu_start = 0.0;
    // One iteration per frame on the screen, from the end of one to the end of the next.
    options.hooks.add({.presented = [&](Runtime&, const DrawnFrame& frame) {
        const auto now = std::chrono::steady_clock::now();
        if (frame.number <= static_cast<std::uint64_t>(kWarmUpFrames)) {
            last = now;
            cpu_start = process_seconds();
            return true;
        }
        if (timing) state.SetIterationTime(std::chrono::duration<double>(now - last).count());
        timing = true;
        dots = frame.stats.particles;
        last = std::chrono::steady_clock::now();
        return state.KeepRunning();
    }});
    if (run_window(street.runtime, options) != 0) state.SkipWithError("no window");
    state.counters["dots_drawn"] = static_cast<double>(dots);
    // All threads' processor time per frame, in ms: steadier than the wall clock on a busy machine.
    state.counters["process_ms"] =
        (process_seconds() - cpu_start) * 1000.0 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_ParticleDrawFrame)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"burst", "full"})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The same frames as above, with and without the burst in turn, frame after
// frame in one window: the host's load drifts over seconds, so two
// neighbouring frames see the same machine, where two runs a few seconds
// apart may not. Every other frame the burst is made fully transparent,
// which leaves it out of the frame before it is placed or drawn (the dots
// are still walked once: a few microseconds). The counters are the medians
// of each kind of frame, wall clock and all threads' processor time, and
// `extra_ms`, the median over neighbouring pairs of with less without.
void BM_ParticleDrawPaired(benchmark::State& state) {
    if (!have_display()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Street street(true);
    for (int i = 0; i < 30; ++i) street.runtime.run_frame(1.0 / 60.0);
    street.runtime.set_time_scale(0.0f);
    auto* fx = street.runtime.find_object("Explosion")->get<ParticleEmitter>();
    const float alpha_start = fx->alpha_start, alpha_end = fx->alpha_end;
    WindowOptions options;
    options.width = 1280;
    options.height = 720;
    options.fixed_frames = true;
    options.profile = state.range(0) ? RenderProfile::full : RenderProfile::automatic;
    std::vector<double> with_ms, without_ms, with_cpu, without_cpu, pairs;
    bool shown = true, timing = false;
    double last_without = -1.0;
    auto last = std::chrono::steady_clock::now();
    double last_cpu = 0.0;
    options.hooks.add({.frame_begins =
                           [&](Runtime&) {
                               shown = !shown;
                               fx->alpha_start = shown ? alpha_start : 0.0f;
                               fx->alpha_end = shown ? alpha_end : 0.0f;
                               return true;
                           },
                       .presented =
                           [&](Runtime&, const DrawnFrame& frame) {
                               const auto now = std::chrono::steady_clock::now();
                               const double cpu = process_seconds();
                               const double ms = std::chrono::duration<double, std::milli>(now - last).count();
                               const double cpu_ms = (cpu - last_cpu) * 1000.0;
                               last = now;
                               last_cpu = cpu;
                               if (frame.number <= static_cast<std::uint64_t>(kWarmUpFrames)) return true;
                               if (shown) {
                                   with_ms.push_back(ms);
                                   with_cpu.push_back(cpu_ms);
                                   if (last_without >= 0.0) pairs.push_back(ms - last_without);
                                   if (timing) state.SetIterationTime(ms / 1000.0);
                                   timing = true;
                                   return state.KeepRunning();
                               }
                               without_ms.push_back(ms);
                               without_cpu.push_back(cpu_ms);
                               last_without = ms;
                               return true;
                           }});
    if (run_window(street.runtime, options) != 0) state.SkipWithError("no window");
    state.counters["with_ms"] = median(with_ms);
    state.counters["without_ms"] = median(without_ms);
    state.counters["extra_ms"] = median(pairs);
    state.counters["process_with_ms"] = median(with_cpu);
    state.counters["process_without_ms"] = median(without_cpu);
}
BENCHMARK(BM_ParticleDrawPaired)
    ->ArgNames({"full"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

void BM_ParticleSimulate(benchmark::State& state) {
    Street street(true);
    auto* fx = street.runtime.find_object("Explosion")->get<ParticleEmitter>();
    fx->lifetime = 1e9f;  // millions of frames are run
    street.runtime.run_frame(1.0 / 60.0);
    for (auto _ : state) street.runtime.run_frame(1.0 / 60.0);
    state.counters["dots"] = static_cast<double>(fx->live_count());
}
BENCHMARK(BM_ParticleSimulate)->Unit(benchmark::kMicrosecond);

}  // namespace
