// Cost of drawing the minimap on a 1280x720 screen: the town's road graph
// (grid 0), and grids of crossings 20 m apart from none (grid 1) to 900
// points, ten markers, the bus turning and moving every frame. Needs a display
// (xvfb-run will do); the numbers that matter are on software OpenGL
// (LIBGL_ALWAYS_SOFTWARE=1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ContentDir.h"

#include "engine/content/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/minimap/MinimapController.h"
#include "engine/render/GpuResources.h"
#include "engine/render/HiddenGlContext.h"
#include "engine/render/MinimapRenderer.h"
#include "engine/store/Store.h"

namespace {

using namespace engine;

// An n x n grid of crossings 20 m apart, every neighbour linked.
void grid(MinimapRoads& roads, int n) {
    const auto at = [n](int i, int j) { return static_cast<std::int32_t>(i * n + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            roads.points.emplace_back(20.0f * static_cast<float>(j - n / 2), 0.0f, 20.0f * static_cast<float>(i - n / 2));
            if (j + 1 < n) roads.link_from.push_back(at(i, j)), roads.link_to.push_back(at(i, j + 1));
            if (i + 1 < n) roads.link_from.push_back(at(i, j)), roads.link_to.push_back(at(i + 1, j));
        }
    roads.width = 8.0f;
}

// The town of the pick-and-drop scene: the road graph its autopilot drives
// on, 12 m roads. False when the scene file cannot be read.
bool town(MinimapRoads& roads) {
    std::ifstream in(app::find_content_dir(nullptr) + "/pick_and_drop.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) return false;
    for (const auto& object : scene.value("objects", nlohmann::json::array())) {
        if (object.value("name", "") != "RoadGraph") continue;
        const nlohmann::json& fields = object.at("components").at(0).at("fields");
        for (const auto& p : fields.at("points")) roads.points.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        roads.link_from = fields.at("link_from").get<std::vector<std::int32_t>>();
        roads.link_to = fields.at("link_to").get<std::vector<std::int32_t>>();
        roads.width = 12.0f;
        return true;
    }
    return false;
}

// Frame times, for their low percentile: on a loaded machine the mean
// carries every pause another process causes, the fast frames do not.
class FrameTimes {
public:
    void start() { begun_ = std::chrono::steady_clock::now(); }
    void stop() {
        times_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begun_).count());
    }
    // The frame time that this share of frames were faster than, microseconds.
    double percentile(double share) {
        if (times_.empty()) return 0.0;
        const auto at = times_.begin() + static_cast<std::ptrdiff_t>(share * static_cast<double>(times_.size() - 1));
        std::nth_element(times_.begin(), at, times_.end());
        return *at;
    }

private:
    std::chrono::steady_clock::time_point begun_;
    std::vector<double> times_;
};

struct MapScene {
    std::unique_ptr<Store> store = Store::in_memory();
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>(*store);
    MinimapController* map = nullptr;
    Object* bus = nullptr;

    bool ok = true;

    // An n x n grid, or for 0 the town.
    explicit MapScene(int n) {
        register_minimap_components(Registry::of(*runtime));
        runtime->set_build_list({{"Map", ""}}, [this, n](Scene& s, const SceneEntry&, std::string&) {
            bus = s.create_object("Bus");
            auto* roads = s.create_object("Roads")->add<MinimapRoads>();
            if (n > 0)
                grid(*roads, n);
            else
                ok = town(*roads);
            for (int i = 0; i < 10; ++i) {
                Object* stop = s.create_object("Stop" + std::to_string(i));
                stop->set_local_position(Vec3(37.0f * static_cast<float>(i - 5), 0.0f, 23.0f * static_cast<float>(i % 4)));
                stop->add<MinimapMarker>()->icon = i % 2 ? "marker" : "";
            }
            map = s.create_object("Map")->add<MinimapController>();
            map->target = ObjectRef(bus);
            return true;
        });
        runtime->load_now(0);
        runtime->run_frame(1.0 / 60.0);
    }
};

// One map of `side` px in the top-left corner of a 1280x720 screen: 204 is the
// free-mode map of the shipped driving screen there, 150 the levels' map.
void BM_MinimapDraw(benchmark::State& state) {
    HiddenGlContext gl;
    std::string error;
    if (!gl.open(1280, 720, error)) return state.SkipWithError(error.c_str());
    TextureLibrary textures;
    MinimapRenderer renderer;
    if (!renderer.init(textures, error)) return state.SkipWithError(error.c_str());
    MapScene scene(static_cast<int>(state.range(0)));
    if (!scene.ok) return state.SkipWithError("the town's road graph cannot be read");
    scene.map->rotate_with_target = state.range(1) != 0;
    // Several maps side by side share one wait for the renderer, which a
    // frame pays once whatever it draws: their cost over the baseline,
    // divided by their number, is what one map adds to a frame.
    const int maps = static_cast<int>(state.range(2));
    const float side = static_cast<float>(state.range(3));
    const UiRect rect{Vec2(10.0f), Vec2(side)};
    const auto place = [&](int i) {
        return maps == 1 ? rect : UiRect{Vec2(20.0f + 310.0f * static_cast<float>(i % 4), 20.0f + 340.0f * static_cast<float>(i / 4)), Vec2(side)};
    };
    const Vec2 screen(static_cast<float>(gl.width()), static_cast<float>(gl.height()));
    // The first frame builds the roads and makes the textures.
    renderer.draw(*scene.map, rect, screen);
    gl.finish();
    const float reach = state.range(0) > 0 ? 8.0f * static_cast<float>(state.range(0)) : 200.0f;
    float t = 0.0f;
    FrameTimes times;
    for (auto _ : state) {
        times.start();
        t += 1.0f / 60.0f;
        // Round and round inside the grid, so there are always roads to draw.
        scene.bus->set_local_position(Vec3(reach * std::sin(0.7f * t), 0.0f, reach * std::cos(0.5f * t)));
        scene.bus->set_yaw(std::fmod(20.0f * t, 360.0f));
        gl.clear(0.3f, 0.5f, 0.3f);
        for (int i = 0; i < maps; ++i) renderer.draw(*scene.map, place(i), screen);
        gl.finish();
        times.stop();
    }
    state.counters["p10_us"] = times.percentile(0.1);
    state.SetItemsProcessed(state.iterations() * maps);
    state.counters["road_triangles"] = static_cast<double>(renderer.road_triangles());
    state.counters["road_texture"] = static_cast<double>(renderer.road_texture_size());
    // Those of the last map.
    state.counters["draws"] = static_cast<double>(renderer.last_draw_calls());
    state.counters["road_builds"] = static_cast<double>(renderer.road_builds());
}
BENCHMARK(BM_MinimapDraw)
    ->ArgNames({"grid", "turning", "maps", "side"})
    ->Args({1, 1, 1, 260})
    ->Args({0, 0, 1, 260})
    ->Args({0, 1, 1, 260})
    ->Args({0, 1, 8, 260})
    ->Args({0, 1, 8, 204})
    ->Args({0, 1, 8, 150})
    ->Args({15, 1, 1, 260})
    ->Args({15, 1, 8, 260})
    ->Args({30, 1, 1, 260})
    ->Args({30, 1, 8, 260})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The frame around the map: clearing the screen and waiting for the
// renderer to finish, which a software renderer pays over the whole screen
// whatever is drawn. The map's own cost is the difference.
void BM_MinimapBaseline(benchmark::State& state) {
    HiddenGlContext gl;
    std::string error;
    if (!gl.open(1280, 720, error)) return state.SkipWithError(error.c_str());
    FrameTimes times;
    for (auto _ : state) {
        times.start();
        gl.clear(0.3f, 0.5f, 0.3f);
        gl.finish();
        times.stop();
    }
    state.counters["p10_us"] = times.percentile(0.1);
}
BENCHMARK(BM_MinimapBaseline)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
