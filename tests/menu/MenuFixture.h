/*
 * Builds a main menu in memory, runs it frame by frame and lets a test read back panels, saved
 * keys and log lines. SetUp makes an empty store and a runtime on it; a test may then write saved
 * keys before open_menu loads build index 1, which runs build_menu and one frame. From there the
 * test calls the menu's handlers through m, the record of the built objects, and runs further
 * frames to let scene changes happen. Each build of the menu refills m.
 */
#pragma once
// A main menu built in code, as a scene would lay it out: the main panel
// shown, every other panel hidden, both music buttons and all three scheme
// indicators shown (so the start work has to pick), three buses of which
// only the first is shown and owned from the start. The build list follows
// the scene table, so the level launches reach real indices.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/minimap/MinimapComponents.h"
#include "engine/path/PathComponents.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "engine/vehicle/ControlSettings.h"
#include "game/GameComponents.h"
#include "game/cameras/CameraMove.h"
#include "game/menu/BusSelectionPane.h"
#include "game/menu/BusStatus.h"
#include "game/menu/mainmenu.h"

namespace menutest {

using Builder = std::function<void(engine::Scene&)>;

// Prices of the buses in garage order; bus 0 is owned from the start.
inline constexpr std::int32_t kPrices[3] = {0, 2000, 4000};

// Plain pointers to what build_menu created last. Loading another scene does not clear them, so
// read panels before running the frame that leaves the menu.
struct MenuObjects {
    std::map<std::string, engine::Object*> named;
    game::mainmenu* menu = nullptr;
    game::CameraMove* cam = nullptr;
    game::BusSelectionPane* pane = nullptr;
    engine::AudioSource* music = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* score = nullptr;
    engine::Text* price = nullptr;
    std::vector<engine::Object*> buses;
    std::vector<engine::Object*> details;

    // at() throws on a name that was never added, so a misspelt name fails the test instead of
    // yielding null.
    engine::Object* operator[](const std::string& name) const { return named.at(name); }
};

// Each test gets its own store and runtime. Nothing is loaded until open_menu, which leaves room
// to prepare saved keys first.
class MenuTest : public ::testing::Test {
protected:
    // The store comes first because the runtime is constructed on a reference to it.
    void SetUp() override {
        store = engine::Store::in_memory();
        runtime = std::make_unique<engine::Runtime>(*store);
        // Not a value any start state gives, so a missed write shows.
        engine::Audio::of(*runtime).set_master_volume(0.37f);
        engine::Registry& registry = engine::Registry::of(*runtime);
        engine::register_ui_components(registry);
        engine::register_path_components(registry);
        engine::register_audio_components(registry);
        engine::register_anim_components(registry);
        engine::register_minimap_components(registry);
        game::register_components(registry);
    }
    // The runtime goes while the store it refers to is still alive.
    void TearDown() override { runtime.reset(); }

    // Loads the menu and runs its first frame (created hooks, then start work).
    void open_menu(Builder extra = {}) {
        // Kept as a member because the builder runs later, inside load_now, and again if the menu
        // is loaded again.
        extra_ = std::move(extra);
        const Builder plain = [](engine::Scene& s) { s.create_object("Level"); };
        // One builder for each build list entry, in the same order: index 1 builds the menu, the
        // other four a single "Level" object. An entry added to the list below needs a builder
        // here too, as the index is not checked.
        builders_ = {plain, [this](engine::Scene& s) { build_menu(s); }, plain, plain, plain};
        runtime->set_build_list({{"Boot", ""},
                                 {"MainMenu", ""},
                                 {"PickAndDropGamePlay", ""},
                                 {"ParkingGamePlay", ""},
                                 {"TimedParkingGamePlay", ""}},
                                [this](engine::Scene& scene, const engine::SceneEntry&, std::string&) {
                                    builders_[static_cast<std::size_t>(scene.build_index())](scene);
                                    return true;
                                });
        // A failed ASSERT leaves only open_menu, not the test that called it.
        ASSERT_TRUE(runtime->load_now(1));
        frames(1);
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) runtime->run_frame(dt);
    }
    // Rounds to the nearest whole frame at 60 a second: 0.33 s gives 19.8 + 0.5, cut to 20 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Reads the object's own flag, not its parents': BuyBtn counts as shown while
    // BusSelectionPanel is still hidden.
    bool shown(const std::string& name) const { return m[name]->active_self(); }
    // Empty when no scene is loaded.
    std::string scene_name() const { return runtime->scene() ? runtime->scene()->name() : ""; }
    // Tells whether the key exists, whatever its value: a saved 0 counts as saved.
    bool saved(const std::string& key) const { return store->peek(key).has_value(); }
    // Counts matching lines, not matches: a line holding the text twice adds one.
    static std::size_t log_count(const std::string& part) {
        std::size_t n = 0;
        for (const auto& line : engine::Log::lines())
            if (line.text.find(part) != std::string::npos) ++n;
        return n;
    }

    // Declared before the runtime so that member destruction, which runs in reverse, also ends the
    // runtime first.
    std::unique_ptr<engine::Store> store;
    std::unique_ptr<engine::Runtime> runtime;
    MenuObjects m;

private:
    // Names must be unique over the whole menu, even under different parents, since a repeated one
    // replaces the earlier entry in m.named.
    engine::Object* add(engine::Scene& s, const std::string& name, engine::Object* parent, bool active) {
        engine::Object* o = s.create_object(name, parent);
        o->set_active(active);
        m.named[name] = o;
        return o;
    }

    void build_menu(engine::Scene& s) {
        // Starting from an empty record keeps a second build from appending to the lists, which
        // would leave six buses instead of three.
        m = MenuObjects();
        engine::Object* garage = add(s, "Garage", nullptr, true);
        engine::Object* camera = add(s, "Camera", garage, true);
        camera->set_position({-23.5f, 2.0f, -6.0f});
        m.cam = camera->add<game::CameraMove>();
        // busIndex equals the bus's place in m.buses, and so in pane.buses below. Bus 2, for
        // instance, is hidden, costs 4000 and is not the first one.
        for (int i = 0; i < 3; ++i) {
            engine::Object* bus = add(s, "Bus" + std::to_string(i), garage, i == 0);
            auto* status = bus->add<game::BusStatus>();
            status->isFirstOne = i == 0;
            status->busPrice = kPrices[i];
            status->busIndex = i;
            m.buses.push_back(bus);
        }

        engine::Object* canvas = add(s, "Canvas", nullptr, true);
        m.score = add(s, "Coins", canvas, true)->add<engine::Text>();
        engine::Object* music = add(s, "Music", canvas, true);
        m.music = music->add<engine::AudioSource>();
        m.music->clip = "menu_music";
        m.music->loop = true;

        add(s, "MainPanel", canvas, true);
        add(s, "IconBus", canvas, true);
        engine::Object* bus_panel = add(s, "BusSelectionPanel", canvas, false);
        m.pane = bus_panel->add<game::BusSelectionPane>();
        // Details0 to Details2 follow the order of the buses, so one index picks a bus and its
        // details.
        for (int i = 0; i < 3; ++i) m.details.push_back(add(s, "Details" + std::to_string(i), bus_panel, false));
        add(s, "BuyBtn", bus_panel, true);
        add(s, "PlayBtn", bus_panel, true);
        add(s, "NecPanel", bus_panel, false);
        m.price = add(s, "Price", bus_panel, true)->add<engine::Text>();
        // Not a price of any bus, so a price written later can be told from the starting text.
        m.price->text = "-";
        add(s, "ModeSelectionPanel", canvas, false);
        // The panel and both lists inside it start hidden, so a list comes into view only when its
        // own flag and the panel's are both set.
        engine::Object* level_panel = add(s, "LevelSelectionPanel", canvas, false);
        add(s, "PickDropLevels", level_panel, false);
        add(s, "ParkingLevels", level_panel, false);
        add(s, "ParkingLevelSelectionPanel", canvas, false);
        add(s, "TimedParkingLevelsPanel", canvas, false);
        engine::Object* settings = add(s, "SettingsPanel", canvas, false);
        add(s, "MusicOnBtn", settings, true);
        add(s, "MusicOffBtn", settings, true);
        add(s, "SteeringImg", settings, true);
        add(s, "AccImg", settings, true);
        add(s, "TiltImg", settings, true);
        m.slider = add(s, "VolumeSlider", settings, true)->add<engine::Slider>();
        add(s, "QuitPanel", canvas, false);
        add(s, "LevelLockedPanel", canvas, false);
        add(s, "LoadingPanel", canvas, false);

        // Made last, once everything it points to exists, and wired during the build, before
        // open_menu runs the frame that does the start work.
        engine::Object* controller = add(s, "Menu", nullptr, true);
        m.menu = controller->add<game::mainmenu>();
        game::mainmenu& menu = *m.menu;
        menu.loadingPanel = m["LoadingPanel"]->ref();
        menu.cam = m.cam;
        menu.parkingLevelSelectionPanel = m["ParkingLevelSelectionPanel"]->ref();
        menu.mainMenuPanel = m["MainPanel"]->ref();
        menu.busSelectionPanel = bus_panel->ref();
        menu.levelSelectionPanel = level_panel->ref();
        menu.modeSelectionPanel = m["ModeSelectionPanel"]->ref();
        menu.settingsPanel = settings->ref();
        menu.gameQuitPanel = m["QuitPanel"]->ref();
        menu.garage = garage->ref();
        menu.parkingLevelsPanel = m["ParkingLevels"]->ref();
        menu.pickDropLevelPanel = m["PickDropLevels"]->ref();
        menu.musicOnBtn = m["MusicOnBtn"]->ref();
        menu.musicOffBtn = m["MusicOffBtn"]->ref();
        menu.steeringimg = m["SteeringImg"]->ref();
        menu.accimg = m["AccImg"]->ref();
        menu.tiltimg = m["TiltImg"]->ref();
        menu.scoreDisplay = m.score;
        menu.iconBus = m["IconBus"]->ref();
        menu.audioSource = m.music;
        menu.busSelectionPane = m.pane;
        menu.slider = m.slider;
        menu.levelLockedPanel = m["LevelLockedPanel"]->ref();
        menu.timedParkingLevelSelectionPanel = m["TimedParkingLevelsPanel"]->ref();

        game::BusSelectionPane& pane = *m.pane;
        // These two loops keep bus order; pushing in another order would pair a bus with the wrong
        // details.
        for (engine::Object* bus : m.buses) pane.buses.push_back(bus->ref());
        for (engine::Object* panel : m.details) pane.busSpecs.push_back(panel->ref());
        pane.buyBtn = m["BuyBtn"]->ref();
        pane.playBtn = m["PlayBtn"]->ref();
        pane.necPanel = m["NecPanel"]->ref();
        pane.busPrice = m.price;

        // Runs last, so a test's extra step finds m filled and can change any wiring before the
        // first frame. The default empty function is skipped.
        if (extra_) extra_(s);
    }

    Builder extra_;
    // Indexed by build index; filled by open_menu before any load.
    std::vector<Builder> builders_;
};

}  // namespace menutest
