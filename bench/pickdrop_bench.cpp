// Cost of one headless frame of a pick-and-drop level, with the QA autopilot
// driving the bus and without it (the bus then stands at the start).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ContentDir.h"
#include "app/Session.h"
#include "engine/content/SceneFile.h"
#include "engine/store/Store.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Level 5 takes the autopilot well over a minute; 40 s of measured frames
// stay inside the level, so both runs time the level being played.
constexpr int kMeasuredFrames = 2400;

struct Level {
    std::unique_ptr<app::Session> session;
    bool ok = false;

    Level(int level_no, bool autopilot) {
        static const bool registered = (app::register_all_components(), true);
        (void)registered;
        session = std::make_unique<app::Session>(engine::Store::in_memory());
        const std::string content = app::find_content_dir(nullptr);
        std::vector<engine::SceneEntry> entries;
        std::string error;
        if (!engine::load_build_list(content, entries, error)) return;
        session->runtime().set_build_list(std::move(entries), engine::scene_file_source(content));
        session->store().set_int("level" + std::to_string(level_no) + "Unlock", 1);
        session->store().set_int(game::keys::level_no, level_no);
        game::Autopilot::set_engaged_by_default(autopilot);
        ok = session->load_now(game::scenes::pick_and_drop, error);
        // Past the first frames' start work (which engages the autopilot), with the bus under way.
        for (int i = 0; ok && i < 120; ++i) session->runtime().run_frame(kFrame);
        game::Autopilot::set_engaged_by_default(false);
    }
};

void BM_PickDropFrame(benchmark::State& state) {
    const bool autopilot = state.range(0) != 0;
    Level level(5, autopilot);
    if (!level.ok) {
        state.SkipWithError("the pick-and-drop scene does not load");
        return;
    }
    for (auto _ : state) level.session->runtime().run_frame(kFrame);
    const auto* controller = game::GamePlayPickDrop::_instance;
    state.counters["level_over"] = controller && controller->gameOver ? 1.0 : 0.0;
}
BENCHMARK(BM_PickDropFrame)
    ->ArgName("autopilot")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
