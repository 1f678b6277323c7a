/*
 * Builds the pick-and-drop scene in code and loads it through a real runtime over an in-memory
 * store. A test may set extra, then calls play() or play_free_mode(), which writes the choices to
 * the store and loads the scene; the loader builds the objects, wires them into the controller's
 * fields and records them in s. The first frame has already run when these calls return, and the
 * test goes on with frames() or seconds() and inspects s, the store or the log.
 */
#pragma once
// An in-code pick-and-drop scene: the level controller with its panels and
// texts, twenty levels with their start points, three buses, and the
// countdown; a test adds what else it needs through `extra`. The build list
// is boot, main menu, pick-and-drop, as the game's table has it, and the
// runtime steps at 60 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapController.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/GameComponents.h"
#include "game/pickdrop/CounterDisplayManagerPickDrop.h"
#include "game/pickdrop/GamePlayPickDrop.h"
#include "game/state/SavedKeys.h"
#include "game/state/SceneTable.h"
#include "game/state/Tags.h"

namespace pickdroptest {

inline constexpr int kLevels = 20;
inline constexpr int kBuses = 3;
inline constexpr double kFrame = 1.0 / 60.0;

// What the last build of the level scene made; valid while that scene lives.
struct LevelScene {
    engine::Object* controller_object = nullptr;
    game::GamePlayPickDrop* controller = nullptr;
    engine::Object *fail_panel = nullptr, *pause_panel = nullptr, *complete_panel = nullptr, *settings_panel = nullptr;
    engine::Object *timer = nullptr, *sound_on = nullptr, *sound_off = nullptr, *timer_img = nullptr,
                   *coin_img = nullptr, *pause_btn = nullptr, *vdx = nullptr, *next_btn = nullptr,
                   *new_next_btn = nullptr;
    engine::Object *levels_pick = nullptr, *free_course = nullptr, *free_rails = nullptr, *map = nullptr,
                   *refill_bar = nullptr, *petrol_panel = nullptr, *additional = nullptr;
    engine::Object *hide4 = nullptr, *hide6 = nullptr, *hide10 = nullptr;
    engine::Object* free_start = nullptr;
    engine::Text *coins = nullptr, *fail_earned = nullptr, *fail_balance = nullptr, *complete_earned = nullptr,
                 *complete_balance = nullptr, *complete_timer = nullptr, *fail_timer = nullptr;
    // Filled in the same order: levels[i] and starts[i] belong to the object named "Level" plus i
    // + 1, and buses[n] is "Bus" plus n.
    std::vector<engine::Object*> levels, starts, buses;
    engine::Object* countdown_object = nullptr;
    game::CounterDisplayManagerPickDrop* countdown = nullptr;
    engine::Text* countdown_text = nullptr;
    engine::AudioSource* music = nullptr;

    // n runs from 0 to kBuses - 1 and is not checked.
    engine::Object* bus(int n) const { return buses[static_cast<std::size_t>(n)]; }
    // The level builder gives each bus a RigidBody, but this fixture makes no PhysicsWorld of its
    // own to step them.
    engine::RigidBody* body(int n) const { return bus(n)->get<engine::RigidBody>(); }
};

using Extra = std::function<void(engine::Scene&, LevelScene&)>;

class PickDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        game::register_components(registry);
        std::vector<engine::SceneEntry> entries;
        // The order fixes the build indices: boot is 0, the main menu 1 and pick-and-drop 2.
        // pick_and_drop_index() has to agree with it.
        for (const char* name :
             {game::scenes::boot_name, game::scenes::main_menu_name, game::scenes::pick_and_drop_name})
            entries.push_back({name, ""});
        // Called on each load, so a restart of the level builds the scene and refreshes s again.
        // The other two scenes get a single named root object, enough for a test to see through
        // scene_index() that the game has moved there.
        runtime->set_build_list(entries, [this](engine::Scene& scene, const engine::SceneEntry& entry, std::string&) {
            if (entry.name == game::scenes::pick_and_drop_name)
                build_level_scene(scene);
            else
                scene.create_object(entry.name + " root");
            return true;
        });
    }
    // Ends the runtime while the store it was built on still exists.
    void TearDown() override { runtime.reset(); }

    // Saves the level (and bus) the menu would have saved, and loads the scene.
    void play(int level, int bus = 0) {
        // Both values must be in the store before load(), because that call already runs the
        // scene's first frame.
        store->set_int(game::keys::level_no, level);
        store->set_int(game::keys::bus_no, bus);
        load();
    }
    void play_free_mode(int bus = 0) {
        // play() does not write this key, so a mode of 1 stays in the store for a later play() in
        // the same test unless something else changes it.
        store->set_int(game::keys::mode, 1);
        store->set_int(game::keys::bus_no, bus);
        load();
    }
    // Loads the scene as it stands in the store and runs its first frame.
    void load() {
        // A failure here leaves only load(), without running the first frame; the calling test
        // carries on.
        ASSERT_TRUE(runtime->load_now(pick_and_drop_index()));
        frames(1);
    }
    static int pick_and_drop_index() { return 2; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->run_frame(kFrame);
    }
    // Rounds to the nearest whole frame instead of cutting off, so a quotient just below a whole
    // number does not lose a frame. For example, 0.51 s is 30.6 frames and runs 31.
    void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    // Gives -1 when no scene is loaded, which no real build index can equal.
    int scene_index() const { return runtime->scene() ? runtime->scene()->build_index() : -1; }
    // Counts the lines that contain part, not how often it occurs in them. SetUp does not clear
    // the log itself, so a test that needs an exact number should clear it or compare counts
    // before and after.
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // Asks whether the key is present, whatever its value, by looking with peek().
    bool saved(const std::string& key) const { return store->peek(key).has_value(); }

    // Usable only after the level scene has been built; until then the pointer is null.
    game::GamePlayPickDrop& controller() const { return *s.controller; }

    // Declared before the runtime because members are destroyed in reverse order, so the store
    // outlives the runtime that refers to it.
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    // Rewritten only when the level scene is built. Once the game has moved to another scene, the
    // pointers in it still hold the old addresses and must not be followed.
    LevelScene s;
    // Must be set before play() or load(). It is kept, so it runs again on each rebuild of the
    // level scene.
    Extra extra;

private:
    static engine::Text* text(engine::Scene& scene, engine::Object* parent, const std::string& name) {
        return scene.create_object(name, parent)->add<engine::Text>();
    }
    static engine::Object* object(engine::Scene& scene, engine::Object* parent, const std::string& name,
                                  bool active = true) {
        engine::Object* o = scene.create_object(name, parent);
        o->set_active(active);
        return o;
    }

    void build_level_scene(engine::Scene& scene) {
        // Starts from an empty record, as the lists below are filled with push_back and a second
        // build would otherwise append to pointers from the previous scene.
        s = LevelScene{};
        engine::Object* ui = object(scene, nullptr, "Canvas");
        // The panels start hidden, so a panel found active was shown by the code under test. The
        // texts inside are active themselves and appear together with their panel.
        s.fail_panel = object(scene, ui, "FailPanel", false);
        s.fail_earned = text(scene, s.fail_panel, "Earned");
        s.fail_balance = text(scene, s.fail_panel, "Balance");
        s.fail_timer = text(scene, s.fail_panel, "Timer");
        s.pause_panel = object(scene, ui, "PausePanel", false);
        s.complete_panel = object(scene, ui, "CompletePanel", false);
        s.complete_earned = text(scene, s.complete_panel, "Earned");
        s.complete_balance = text(scene, s.complete_panel, "Balance");
        s.complete_timer = text(scene, s.complete_panel, "Timer");
        s.next_btn = object(scene, s.complete_panel, "NextBtn");
        s.new_next_btn = object(scene, s.complete_panel, "NewNextBtn");
        s.settings_panel = object(scene, ui, "SettingsPanel", false);
        s.timer = object(scene, ui, "Timer", false);
        s.sound_on = object(scene, ui, "SoundOn");
        s.sound_off = object(scene, ui, "SoundOff");
        s.timer_img = object(scene, ui, "TimerImg", false);
        s.coin_img = object(scene, ui, "CoinImg");
        s.coins = text(scene, s.coin_img, "Coins");
        s.pause_btn = object(scene, ui, "PauseBtn", false);
        s.vdx = object(scene, ui, "VDX");
        s.map = object(scene, ui, "Map");
        s.map->add<engine::MinimapController>();
        s.refill_bar = object(scene, ui, "RefillBar", false);
        s.petrol_panel = object(scene, ui, "PetrolPanel", false);

        // Only the parent is hidden. The twenty levels under it are active in themselves, so
        // showing the parent without hiding the others would show them all.
        s.levels_pick = object(scene, nullptr, "Levels", false);
        for (int i = 0; i < kLevels; ++i) {
            engine::Object* level = object(scene, s.levels_pick, "Level" + std::to_string(i + 1));
            engine::Object* start = object(scene, level, "Start");
            start->set_tag(game::tags::start_point);
            // Each start has its own place and yaw, so a pose tells which level it came from:
            // level 3 starts at x = 30 facing 27 degrees, level 20 at x = 200 facing 180.
            start->set_local_position({10.0f * static_cast<float>(i + 1), 0.0f, 5.0f});
            start->set_local_euler({0.0f, 9.0f * static_cast<float>(i + 1), 0.0f});
            s.levels.push_back(level);
            s.starts.push_back(start);
        }
        s.additional = object(scene, nullptr, "AdditionalLevels", false);
        s.hide4 = object(scene, nullptr, "Level4Hide");
        s.hide6 = object(scene, nullptr, "Level6Hide");
        s.hide10 = object(scene, nullptr, "Level10Hide");
        s.free_course = object(scene, nullptr, "FreeCourse", false);
        s.free_start = object(scene, s.free_course, "FreeStart");
        s.free_start->set_tag(game::tags::start_point);
        // Negative on both axes, unlike the level starts, so the two modes cannot be confused by
        // position although their starts share a tag.
        s.free_start->set_local_position({-40.0f, 0.0f, -40.0f});
        s.free_rails = object(scene, nullptr, "FreeRails");

        for (int b = 0; b < kBuses; ++b) {
            // All buses start hidden, so whichever is active later was picked by the game code.
            engine::Object* bus = object(scene, nullptr, "Bus" + std::to_string(b), false);
            bus->set_tag(game::tags::player);
            bus->add<engine::RigidBody>();
            s.buses.push_back(bus);
        }

        // Created after the objects it refers to, so that each reference assigned below already
        // has its target.
        s.controller_object = object(scene, nullptr, "GamePlay");
        s.music = s.controller_object->add<engine::AudioSource>();
        s.music->clip = "level_music";
        s.music->loop = true;
        auto* c = s.controller_object->add<game::GamePlayPickDrop>();
        s.controller = c;
        c->freeModeLevels = s.free_course->ref();
        c->freeModerails = s.free_rails->ref();
        c->NextBtnForLevelCompletePanel = s.next_btn->ref();
        c->NewNextBtn = s.new_next_btn->ref();
        c->levelsPick = s.levels_pick->ref();
        c->levelFailPanel = s.fail_panel->ref();
        c->levelPausePanel = s.pause_panel->ref();
        c->levelCompletePanel = s.complete_panel->ref();
        c->settingsPanel = s.settings_panel->ref();
        c->timer = s.timer->ref();
        c->soundOnBtn = s.sound_on->ref();
        c->soundOffBtn = s.sound_off->ref();
        c->timerImg = s.timer_img->ref();
        c->coinImg = s.coin_img->ref();
        c->pauseBtn = s.pause_btn->ref();
        c->coinsText = s.coins;
        c->VDX_Buttons = s.vdx->ref();
        // Copied in the order of s.buses and s.levels, so an index means the same bus or level to
        // the controller and to the test.
        for (engine::Object* bus : s.buses) c->buses.push_back(bus->ref());
        for (engine::Object* level : s.levels) c->lvls.push_back(level->ref());
        c->audioGanerator = s.music;
        c->rewardedMoneySlot1GameFail = s.fail_earned;
        c->rewardedMoneySlot2GameFail = s.fail_balance;
        c->rewardedMoneySlot1GameComplete = s.complete_earned;
        c->rewardedMoneySlot2GameComplete = s.complete_balance;
        c->LevelCompleteTimerText = s.complete_timer;
        c->LevelFailedTimerText = s.fail_timer;
        c->level10hide = s.hide10->ref();
        c->level4hide = s.hide4->ref();
        c->level6hide = s.hide6->ref();
        c->map = s.map->ref();
        c->refillBar = s.refill_bar->ref();
        c->petrolBaranel = s.petrol_panel->ref();
        c->additionalLevels = s.additional->ref();

        // After the controller in scene order, as the game's scene has it.
        s.countdown_object = object(scene, nullptr, "Countdown");
        s.countdown_text = s.countdown_object->add<engine::Text>();
        s.countdown = s.countdown_object->add<game::CounterDisplayManagerPickDrop>();
        // The text sits on the same object, but the component is still given it explicitly through
        // its field.
        s.countdown->CrntTimeText = s.countdown_text;

        // Runs last, so it sees the finished record and may add to the scene or change the wiring.
        // The check is needed because calling an empty std::function throws.
        if (extra) extra(scene, s);
    }
};

}  // namespace pickdroptest
