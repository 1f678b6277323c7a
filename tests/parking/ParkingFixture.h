/*
 * Builds the parking and timed parking scenes in code whenever the runtime loads one, and gives
 * tests short calls to play, step and inspect them. Control runs from a play call, which saves the
 * level and bus, through the load and the build callback registered in SetUp, to a builder that
 * refills p or t with pointers into the new scene. The save has to come before the load, since the
 * controllers take their selection from the store. Tests then advance fixed frames and hand
 * contacts straight to the components' handlers, so no physics contact is needed. Pointers copied
 * out of p or t go stale at the next load.
 */
#pragma once
// In-code parking and timed parking scenes. The parking scene has its
// GameManager with ten levels, spawn points and completion effects, three
// buses (the first carries the CollisionDetector), the fail effect, the
// on-screen controls, the panels and their texts. The timed scene has its
// GamePlayParking with fifteen levels (each with a start point), three
// buses, the panels, the settings slider and music, the countdown, a finish
// point, an obstacle, the explosion and parkingLevelManager's fourteen sets.
// The build list is the game's: boot, menu, pick-and-drop, parking, timed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/GameComponents.h"
#include "game/parking/BusExploded.h"
#include "game/parking/BusParkingHurdleScript.h"
#include "game/parking/CollisionDetector.h"
#include "game/parking/CounterDisplayManagerParking.h"
#include "game/parking/FinishPointParking.h"
#include "game/parking/GameManager.h"
#include "game/parking/GamePlayParking.h"
#include "game/parking/parkingLevelManager.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "game/state/Tags.h"

namespace parkingtest {

// The out-of-range test quotes this count and kBuses inside its expected log text, as "10 levels"
// and "3 buses", so changing either number means changing that text too.
inline constexpr int kParkingLevels = 10;
inline constexpr int kTimedLevels = 15;
inline constexpr int kBuses = 3;
// One fewer than kTimedLevels, so sets and levels do not pair off to the end: the last set has
// index 13, the last level index 14.
inline constexpr int kLevelSets = 14;
inline constexpr double kFrame = 1.0 / 60.0;

// Plain pointers into the scene built last, null or empty until build_parking has run. The lists
// count from zero while levels are numbered from one, so level 4 is levels[3], spawns[3] and
// completefx[3].
struct ParkingScene {
    game::GameManager* manager = nullptr;
    // Sits on bus 0 whichever bus is being played; bus_hits calls it directly, so the chosen bus
    // makes no difference to an injected contact.
    game::CollisionDetector* detector = nullptr;
    std::vector<engine::Object*> levels, spawns, buses, completefx;
    engine::Object *failfx = nullptr, *vdx = nullptr, *pause_panel = nullptr, *complete_panel = nullptr,
                   *fail_panel = nullptr, *parking_image = nullptr;
    engine::Image* circle = nullptr;
    engine::AudioSource* music = nullptr;
    engine::Text *win_level = nullptr, *win_balance = nullptr, *win_earned = nullptr, *lose_level = nullptr,
                 *lose_balance = nullptr, *lose_earned = nullptr;
    // The three kinds of thing a bus can touch: obstacle carries the fail tag, target the target
    // tag, and kerb is left untagged.
    engine::Object *obstacle = nullptr, *target = nullptr, *kerb = nullptr;
};

// The timed counterpart of ParkingScene, refilled by build_timed. starts[i] is the child of
// levels[i], so both lists must be filled in step.
struct TimedScene {
    game::GamePlayParking* controller = nullptr;
    std::vector<engine::Object*> levels, starts, buses, sets;
    engine::Object *fail_panel = nullptr, *pause_panel = nullptr, *complete_panel = nullptr, *settings_panel = nullptr,
                   *timer = nullptr, *timer_img = nullptr, *pause_btn = nullptr, *next_btn = nullptr,
                   *progress = nullptr, *explosion = nullptr;
    engine::Text *fail_1 = nullptr, *fail_2 = nullptr, *complete_1 = nullptr, *complete_2 = nullptr, *cash = nullptr,
                 *complete_timer = nullptr, *fail_timer = nullptr;
    engine::Slider* slider = nullptr;
    engine::AudioSource* music = nullptr;
    engine::Object* countdown_object = nullptr;
    game::CounterDisplayManagerParking* countdown = nullptr;
    engine::Text* countdown_text = nullptr;
    game::FinishPointParking* finish = nullptr;
    game::BusParkingHurdleScript* hurdle = nullptr;
    game::parkingLevelManager* level_sets = nullptr;
    engine::Object* cone = nullptr;

    // n counts from 0 to 2 and is not checked; the timed scene must have been built, because the
    // list is empty before that.
    engine::Object* bus(int n) const { return buses[static_cast<std::size_t>(n)]; }
};

// GoogleTest makes a new fixture object for each test, so the store, the runtime and both scene
// structs start afresh and nothing saved by one test reaches the next.
class ParkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        // The runtime is built on *store, so the store has to exist first and must outlive it.
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        game::register_components(registry);
        std::vector<engine::SceneEntry> entries;
        // The entries keep the order of the scene table, because load and scene_after_frame use
        // the table's constants as build indexes. Reordering here would make
        // load(game::scenes::parking) open another scene.
        for (const char* name : game::scenes::names) entries.push_back({name, ""});
        // Runs again on each load, which is how reloading a level gives new objects and new p or t
        // pointers. It captures this, so the fixture must stay alive for as long as the runtime
        // can load scenes.
        runtime->set_build_list(entries, [this](engine::Scene& scene, const engine::SceneEntry& entry, std::string&) {
            // The two parking scenes are picked by name. Other entries get a single root object,
            // enough for a test to land in the menu and read its build index.
            if (entry.name == game::scenes::parking_name)
                build_parking(scene);
            else if (entry.name == game::scenes::timed_parking_name)
                build_timed(scene);
            else
                scene.create_object(entry.name + " root");
            return true;
        });
    }
    // Ends the runtime while the store and the fixture's members still exist, as its scene and the
    // build callback refer to them.
    void TearDown() override { runtime.reset(); }

    // Saves what the menu would have saved, and loads the scene.
    void play_parking(int level, int bus = 0) {
        // Both keys are written before loading and without a range check, which lets a test save
        // level 11 or bus -1 on purpose.
        store->set_int(game::keys::parking_level_no, level);
        store->set_int(game::keys::bus_no, bus);
        load(game::scenes::parking);
    }
    void play_timed(int level, int bus = 0) {
        // The timed mode has its own level key but shares the bus key with the parking mode.
        store->set_int(game::keys::level_no, level);
        store->set_int(game::keys::bus_no, bus);
        load(game::scenes::timed_parking);
    }
    // A failed ASSERT_TRUE leaves this function but not the calling test, which would carry on
    // with the old pointers. On success one frame runs, so tests begin 1/60 s into the scene.
    void load(int index) {
        ASSERT_TRUE(runtime->load_now(index));
        frames(1);
    }
    // Frames have a fixed length whatever the real time taken. They also run while the time scale
    // is 0, which is how tests show that a pause holds the delayed steps.
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->run_frame(kFrame);
    }
    // Rounds to the nearest frame, as the quotient can land just under a whole number and a plain
    // cast would lose a frame. For example, 2.9 s is 174 frames and a further 0.2 s is 12, making
    // 186 frames or 3.1 s.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Runs the end-of-frame load a button asked for; the build index afterwards.
    int scene_after_frame() {
        // The load happens at the end of the frame, so the index read before this step would still
        // be the old scene's. The result is -1 without a scene. Going to the menu refills neither
        // p nor t, so their pointers must not be used afterwards.
        frames(1);
        return runtime->scene() ? runtime->scene()->build_index() : -1;
    }
    // Counts lines holding part anywhere in their text; a line that holds it twice still counts
    // once.
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    int coins() const { return store->get_int(game::keys::rewarded_coins); }
    // Tells a key that was never written from one saved as 0, which get_int cannot do.
    bool saved(const std::string& key) const { return store->peek(key).has_value(); }

    // Contacts as the physics reports them.
    void bus_hits(engine::Object* other) { p.detector->on_collision_enter(*other); }
    // Needs play_timed first, as t.finish and t.hurdle are null until then. No overlap is tested,
    // so who may stand anywhere.
    void enter_finish(engine::Object* who) { t.finish->on_trigger_enter(*who); }
    void enter_obstacle(engine::Object* who) { t.hurdle->on_trigger_enter(*who); }

    // Declared before the runtime so that it is destroyed after it.
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    ParkingScene p;
    TimedScene t;

private:
    static engine::Object* object(engine::Scene& scene, engine::Object* parent, const std::string& name,
                                  bool active = true) {
        engine::Object* o = scene.create_object(name, parent);
        o->set_active(active);
        return o;
    }
    static engine::Text* text(engine::Scene& scene, engine::Object* parent, const std::string& name) {
        return scene.create_object(name, parent)->add<engine::Text>();
    }
    // Shared by both scenes. The buses begin inactive, so an active one has been chosen by the
    // controller under test.
    std::vector<engine::Object*> make_buses(engine::Scene& scene) {
        std::vector<engine::Object*> buses;
        for (int b = 0; b < kBuses; ++b) {
            engine::Object* bus = object(scene, nullptr, "Bus" + std::to_string(b), false);
            bus->set_tag(game::tags::player);
            bus->add<engine::RigidBody>();
            buses.push_back(bus);
        }
        return buses;
    }

    void build_parking(engine::Scene& scene) {
        // Cleared first because the lists below are appended to. Without this a second load would
        // leave twenty levels, with levels[0] still pointing into the previous scene.
        p = ParkingScene{};
        engine::Object* ui = object(scene, nullptr, "Canvas");
        p.vdx = object(scene, ui, "VDX");
        p.pause_panel = object(scene, ui, "PausePanel", false);
        p.complete_panel = object(scene, ui, "CompletePanel", false);
        p.win_level = text(scene, p.complete_panel, "Level");
        p.win_balance = text(scene, p.complete_panel, "Balance");
        p.win_earned = text(scene, p.complete_panel, "Earned");
        p.fail_panel = object(scene, ui, "FailPanel", false);
        p.lose_level = text(scene, p.fail_panel, "Level");
        p.lose_balance = text(scene, p.fail_panel, "Balance");
        p.lose_earned = text(scene, p.fail_panel, "Earned");
        p.circle = object(scene, ui, "ParkingCircle")->add<engine::Image>();
        // Starts empty so that a full circle after the completion delay can be put down to the
        // sequence.
        p.circle->fill_amount = 0.0f;
        p.parking_image = object(scene, ui, "ParkingImage", false);
        p.failfx = object(scene, nullptr, "FailFx", false);
        for (int i = 0; i < kParkingLevels; ++i) {
            const std::string n = std::to_string(i + 1);
            p.levels.push_back(object(scene, nullptr, "Level" + n, false));
            engine::Object* spawn = object(scene, nullptr, "Spawn" + n);
            // Gives each level its own place and heading, so a bus on the wrong spawn point is
            // noticed: level 4 has x = 28 and a yaw of 80 degrees.
            spawn->set_local_position({7.0f * static_cast<float>(i + 1), 0.5f, -3.0f});
            spawn->set_local_euler({0.0f, 20.0f * static_cast<float>(i + 1), 0.0f});
            p.spawns.push_back(spawn);
            p.completefx.push_back(object(scene, nullptr, "CompleteFx" + n, false));
        }
        p.buses = make_buses(scene);
        p.obstacle = object(scene, nullptr, "Cone");
        p.obstacle->set_tag(game::tags::fail_point);
        // Placed away from the origin, so a fail effect that was never moved cannot pass for one
        // moved to the obstacle.
        p.obstacle->set_local_position({4.0f, 0.0f, 9.0f});
        p.target = object(scene, nullptr, "Bay");
        p.target->set_tag(game::tags::target_point);
        p.kerb = object(scene, nullptr, "Kerb");

        auto* m = object(scene, nullptr, "GameManager")->add<game::GameManager>();
        p.manager = m;
        // The controller's lists keep the order built above, as one level index has to select the
        // matching spawn point, level and completion effect.
        for (engine::Object* o : p.spawns) m->spawnPoints.push_back(o->ref());
        for (engine::Object* o : p.levels) m->levels.push_back(o->ref());
        for (engine::Object* o : p.buses) m->buses.push_back(o->ref());
        for (engine::Object* o : p.completefx) m->completefx.push_back(o->ref());
        m->failfx = p.failfx->ref();
        m->VDX_Buttons = p.vdx->ref();
        m->pausePanel = p.pause_panel->ref();
        m->completePanel = p.complete_panel->ref();
        m->failPanel = p.fail_panel->ref();
        m->parkingCircle = p.circle;
        m->parkingImage = p.parking_image->ref();
        m->winLevelTxt = p.win_level;
        // This text shows the balance after the reward and winCRtxt the amount earned: 1200 and
        // 1000 for a player who had 200.
        m->winTCtxt = p.win_balance;
        m->winCRtxt = p.win_earned;
        m->loseLvlTxt = p.lose_level;
        m->loseTCtxt = p.lose_balance;
        m->loseCRtxt = p.lose_earned;
        p.music = object(scene, nullptr, "LevelMusic")->add<engine::AudioSource>();
        p.music->clip = "level_music";
        m->music = p.music;
        p.detector = p.buses[0]->add<game::CollisionDetector>();
        p.detector->gameManager = m;
    }

    void build_timed(engine::Scene& scene) {
        t = TimedScene{};
        engine::Object* ui = object(scene, nullptr, "Canvas");
        t.fail_panel = object(scene, ui, "FailPanel", false);
        t.fail_1 = text(scene, t.fail_panel, "Coins1");
        t.fail_2 = text(scene, t.fail_panel, "Coins2");
        t.fail_timer = text(scene, t.fail_panel, "Timer");
        t.pause_panel = object(scene, ui, "PausePanel", false);
        t.cash = text(scene, t.pause_panel, "Cash");
        t.complete_panel = object(scene, ui, "CompletePanel", false);
        t.complete_1 = text(scene, t.complete_panel, "Coins1");
        t.complete_2 = text(scene, t.complete_panel, "Coins2");
        t.complete_timer = text(scene, t.complete_panel, "Timer");
        t.next_btn = object(scene, t.complete_panel, "NextBtn");
        t.settings_panel = object(scene, ui, "SettingsPanel", false);
        t.slider = object(scene, t.settings_panel, "Volume")->add<engine::Slider>();
        t.timer = object(scene, ui, "Timer", false);
        t.timer_img = object(scene, ui, "TimerImg");
        t.pause_btn = object(scene, ui, "PauseBtn");
        t.progress = object(scene, ui, "ParkingProgress", false);
        for (int i = 0; i < kTimedLevels; ++i) {
            // The levels begin active here, unlike those of the parking scene, so one found
            // inactive has been switched off by the code under test.
            engine::Object* level = object(scene, nullptr, "Level" + std::to_string(i + 1));
            // The controller is given no reference to this object; its parent and its tag are what
            // tie it to the level. Level 2 starts at x = 10 with a yaw of 20 degrees.
            engine::Object* start = object(scene, level, "Start");
            start->set_tag(game::tags::start_point);
            start->set_local_position({5.0f * static_cast<float>(i + 1), 0.0f, 2.0f});
            start->set_local_euler({0.0f, 10.0f * static_cast<float>(i + 1), 0.0f});
            t.levels.push_back(level);
            t.starts.push_back(start);
        }
        for (int i = 0; i < kLevelSets; ++i) t.sets.push_back(object(scene, nullptr, "Set" + std::to_string(i)));
        t.buses = make_buses(scene);
        t.explosion = object(scene, nullptr, "Explosion", false);
        t.cone = object(scene, nullptr, "LooseCone");

        engine::Object* gameplay = object(scene, nullptr, "GamePlay");
        t.music = gameplay->add<engine::AudioSource>();
        t.music->clip = "level_music";
        auto* c = gameplay->add<game::GamePlayParking>();
        t.controller = c;
        for (engine::Object* o : t.buses) c->buses.push_back(o->ref());
        for (engine::Object* o : t.levels) c->lvls.push_back(o->ref());
        c->levelFailPanel = t.fail_panel->ref();
        c->levelPausePanel = t.pause_panel->ref();
        c->levelCompletePanel = t.complete_panel->ref();
        c->settingsPanel = t.settings_panel->ref();
        c->timer = t.timer->ref();
        c->timerImg = t.timer_img->ref();
        c->pauseBtn = t.pause_btn->ref();
        c->audioGanerator = t.music;
        c->Sliderr = t.slider;
        c->rewardedMoneySlot1GameFail = t.fail_1;
        c->rewardedMoneySlot2GameFail = t.fail_2;
        c->rewardedMoneySlot1GameComplete = t.complete_1;
        c->rewardedMoneySlot2GameComplete = t.complete_2;
        c->totalCash = t.cash;
        c->LevelCompleteTimerText = t.complete_timer;
        c->LevelFailedTimerText = t.fail_timer;
        // Shares the GamePlay object with the controller, the music and the level sets; the
        // explosion it shows is a separate object that starts hidden.
        gameplay->add<game::BusExploded>()->BusExplosion = t.explosion->ref();
        t.level_sets = gameplay->add<game::parkingLevelManager>();
        for (engine::Object* o : t.sets) t.level_sets->lvls.push_back(o->ref());

        t.countdown_object = object(scene, ui, "Countdown");
        t.countdown_text = t.countdown_object->add<engine::Text>();
        t.countdown = t.countdown_object->add<game::CounterDisplayManagerParking>();
        t.countdown->CrntTimeText = t.countdown_text;

        engine::Object* finish = object(scene, nullptr, "Finish");
        t.finish = finish->add<game::FinishPointParking>();
        t.finish->parkingProgress = t.progress->ref();
        // Takes the countdown's object, not the component on it.
        t.finish->counterDisplayManager = t.countdown_object->ref();
        t.finish->NextLevelBtnForGameComplete = t.next_btn->ref();
        // No field is assigned, so the obstacle has to reach the controller by itself.
        t.hurdle = object(scene, nullptr, "Barrier")->add<game::BusParkingHurdleScript>();
    }
};

}  // namespace parkingtest
