// Cost of one headless frame of a pick-and-drop level: with the bus standing
// at the start, with the QA autopilot driving it, and with no autopilot but
// the autopilot's own inputs played back on the controls, frame by frame.
// The last is the same drive (same physics, same stops) without the
// autopilot's work, so it is the fair reference for what the autopilot costs.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ContentDir.h"
#include "app/Session.h"
#include "engine/content/SceneFile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/Store.h"
#include "engine/vehicle/OnScreenControls.h"
#include "game/pickdrop/Autopilot.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "game/state/Tags.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLevel = 5;
// Past the first frames' start work, with the bus under way.
constexpr int kWarmUpFrames = 120;
// Level 5 takes the autopilot well over a minute; 40 s of measured frames
// stay inside the level, so every run times the level being played.
constexpr int kMeasuredFrames = 2400;

// What the controls hold after each frame (nothing: the player's controls).
using Drive = std::vector<std::optional<engine::DriverInput>>;

enum Mode { kStanding = 0, kAutopilot = 1, kPlayedBack = 2 };

// A session with the game's build list and level 5 chosen, nothing loaded yet.
std::unique_ptr<app::Session> level_session() {
    auto session = std::make_unique<app::Session>(engine::Store::in_memory());
    const std::string content = app::find_content_dir(nullptr);
    std::vector<engine::SceneEntry> entries;
    std::string error;
    if (!engine::load_build_list(content, entries, error)) return nullptr;
    session->runtime().set_build_list(std::move(entries), engine::scene_file_source(content));
    session->store().set_int("level" + std::to_string(kLevel) + "Unlock", 1);
    session->store().set_int(game::keys::level_no, kLevel);
    return session;
}

class Level {
public:
    explicit Level(bool autopilot) : session_(level_session()) {
        if (!session_) return;
        std::string error;
        // Read by the autopilot's start work, in the first frame.
        game::Autopilot::set_engaged_by_default(session_->runtime(), autopilot);
        ok_ = session_->load_now(game::scenes::pick_and_drop, error);
        if (ok_) frame();
        controls_ = runtime().find_component<engine::VehicleControls>(true);
        ok_ = ok_ && controls_;
    }

    bool ok() const { return ok_; }
    engine::Runtime& runtime() { return session_->runtime(); }
    void frame() { runtime().run_frame(kFrame); }

    std::optional<engine::DriverInput> held() const {
        if (!controls_->holding()) return std::nullopt;
        return controls_->driver_input();
    }
    void hold(const std::optional<engine::DriverInput>& input) {
        if (input)
            controls_->hold(*input);
        else
            controls_->release_hold();
    }
    engine::Vec3 bus_position() const {
        const engine::Object* bus = session_->runtime().find_with_tag(game::tags::player);
        return bus ? bus->position() : engine::Vec3(0.0f);
    }

private:
    std::unique_ptr<app::Session> session_;
    engine::VehicleControls* controls_ = nullptr;
    bool ok_ = false;
};

// The autopilot's inputs over the warm-up and the measured frames, and where its bus ended.
Drive record_drive(engine::Vec3& bus_at_end) {
    Level level(true);
    Drive drive;
    if (!level.ok()) return drive;
    drive.push_back(level.held());
    for (int i = 1; i < kWarmUpFrames + kMeasuredFrames; ++i) {
        level.frame();
        drive.push_back(level.held());
    }
    bus_at_end = level.bus_position();
    return drive;
}

// Adds up the time Bullet spends inside its internal steps.
struct BulletClock {
    std::chrono::steady_clock::time_point began;
    double seconds = 0.0;

    static void pre(btDynamicsWorld* world, btScalar) {
        static_cast<BulletClock*>(world->getWorldUserInfo())->began = std::chrono::steady_clock::now();
    }
    static void post(btDynamicsWorld* world, btScalar) {
        auto* self = static_cast<BulletClock*>(world->getWorldUserInfo());
        self->seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - self->began).count();
    }
    void attach(btDiscreteDynamicsWorld& world) {
        world.setInternalTickCallback(&BulletClock::pre, this, true);
        world.setInternalTickCallback(&BulletClock::post, this, false);
    }
    void detach(btDiscreteDynamicsWorld& world) {
        world.setInternalTickCallback(nullptr, nullptr, true);
        world.setInternalTickCallback(nullptr, nullptr, false);
    }
};

void BM_PickDropFrame(benchmark::State& state) {
    const auto mode = static_cast<Mode>(state.range(0));
    engine::Vec3 recorded_end(0.0f);
    const Drive drive = mode == kPlayedBack ? record_drive(recorded_end) : Drive();
    Level level(mode == kAutopilot);
    if (!level.ok() || (mode == kPlayedBack && drive.empty())) {
        state.SkipWithError("the pick-and-drop scene does not load");
        return;
    }
    // Frame i plays back what was held after frame i - 1, which is what its physics read.
    std::size_t at = 0;
    auto step = [&] {
        if (mode == kPlayedBack) level.hold(drive[at]);
        ++at;
        level.frame();
    };
    for (int i = 1; i < kWarmUpFrames; ++i) step();
    const engine::Vec3 start = level.bus_position();
    // Bullet's own step of the scene's bodies (the world's internal tick,
    // from its first callback to its last), timed inside the same frames:
    // the bare physics that the rest of the frame is compared with.
    BulletClock bullet;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(level.runtime());
    if (physics) bullet.attach(physics->bullet_world());
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    const double frames_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (physics) bullet.detach(physics->bullet_world());
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / std::max(frames_s, 1e-9);
    state.counters["bullet_us"] = bullet.seconds * 1e6 / frames;
    state.counters["frame_per_bullet"] = bullet.seconds > 0.0 ? frames_s / bullet.seconds : 0.0;
    // Straight-line distance over the measured frames: whether the bus was driven at all.
    state.counters["bus_moved_m"] = glm::distance(level.bus_position(), start);
    const auto* controller = level.runtime().find_component<game::GamePlayPickDrop>();
    state.counters["level_over"] = controller && controller->gameOver ? 1.0 : 0.0;
    if (mode == kPlayedBack) state.counters["bus_apart_m"] = glm::distance(level.bus_position(), recorded_end);
}
BENCHMARK(BM_PickDropFrame)
    ->ArgName("mode")
    ->Arg(kStanding)
    ->Arg(kAutopilot)
    ->Arg(kPlayedBack)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Building the level's scene (about 2,450 objects) and its created hooks.
void BM_PickDropLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto session = level_session();
        std::string error;
        state.ResumeTiming();
        if (!session || !session->load_now(game::scenes::pick_and_drop, error)) {
            state.SkipWithError("the pick-and-drop scene does not load");
            break;
        }
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickDropLoad)->Unit(benchmark::kMillisecond);

}  // namespace
