/*
 * Checks three parts of startup: measuring the time to a usable menu, opening the sound device in
 * the background, and making pictures ahead of use. The bench tests call the window hooks by hand,
 * in the order frame_begins, run_frame, presented, so no window is needed and game time moves by a
 * fixed step. The audio tests pass in fake device openers and watch which backend the runtime ends
 * up with. One of those openers waits for g_release, a process-wide flag that the fixture clears
 * before a test starts. Expected report and log texts are matched literally, so rewording a
 * message means changing it here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "app/StartupBench.h"
#include "app/StartupWork.h"
#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Ui.h"
#include "engine/view/Pictures.h"
#include "game/art/GameArt.h"

using ::testing::HasSubstr;

namespace {

TEST(ProcessStart, StartTimeIsFieldTwentyTwoOfTheStatLine) {
    // The process id and the name in parentheses are fields 1 and 2, so the S that opens this tail
    // is field 3 and 123456, nineteen fields on, is field 22.
    const std::string tail = " S 1 7 7 0 -1 4194560 500 0 0 0 3 1 0 0 20 0 1 0 123456 10000 200";
    const struct {
        std::string line;
        std::optional<std::uint64_t> ticks;
    } cases[] = {
        {"4242 (busgame)" + tail, 123456},
        // The name may hold spaces and parentheses of its own.
        {"4242 (bus (game) 2)" + tail, 123456},
        {"4242 (busgame) S 1 7", std::nullopt},
        {"4242 busgame" + tail, std::nullopt},
        {"4242 (busgame) S 1 7 7 0 -1 4194560 500 0 0 0 3 1 0 0 20 0 1 0 12x456 10000", std::nullopt},
        {"4242 (busgame) S 1 7 7 0 -1 4194560 500 0 0 0 3 1 0 0 20 0 1 0 -5 10000", std::nullopt},
        {"4242 (busgame) S 1 7 7 0 -1 4194560 500 0 0 0 3 1 0 0 20 0 1 0 99999999999999999999999 1", std::nullopt},
        {"", std::nullopt},
    };
    // A line that is too short, lacks the parentheses, or has letters, a minus sign or more digits
    // than 64 bits hold in field 22 must give no value at all, not zero or a clipped number.
    for (const auto& c : cases) EXPECT_EQ(app::start_ticks_of_stat(c.line), c.ticks) << c.line;
}

TEST(ProcessStart, ThisProcessStartedBeforeNowAndNotLongAgo) {
    const std::optional<double> since = app::seconds_since_process_start();
    ASSERT_TRUE(since.has_value());
    EXPECT_GE(*since, 0.0);
    // Holds only while the test process is less than an hour old, so a long pause in a debugger
    // fails it.
    EXPECT_LT(*since, 3600.0);
}

// The bench driven as the window drives it, over a boot scene and a menu
// with one button, in frames of half a second.
class StartupBenchTest : public ::testing::Test {
protected:
    // The order matters: the build list must exist before scene 0 is loaded, and attach must fill
    // the window's hooks before opened can be called.
    void SetUp() override {
        engine::register_ui_components(engine::Registry::of(runtime_));
        runtime_.set_build_list({{"Boot", "boot.json"}, {"MainMenu", "main_menu.json"}},
                                [this](engine::Scene& scene, const engine::SceneEntry& entry, std::string&) {
                                    // The scene is built in code, so the json names are never
                                    // opened here. button_usable_ is read at this moment, which is
                                    // why a test has to change it before the menu loads.
                                    if (entry.name == "MainMenu") build_menu(scene);
                                    return true;
                                });
        ASSERT_TRUE(runtime_.load_now(0));
        bench_.attach(window_, runtime_);
        window_.hooks.opened();
    }
    void build_menu(engine::Scene& scene) {
        engine::Object* canvas = scene.create_object("Canvas");
        canvas->add<engine::Canvas>();
        // The parent and name together form the path Canvas/PlayBtn, which the report is expected
        // to quote.
        engine::Object* play = scene.create_object("PlayBtn", canvas);
        play->add<engine::RectLayout>()->size = engine::Vec2(200.0f, 80.0f);
        play->add<engine::Button>()->interactable = button_usable_;
    }
    // One frame as run_window makes it; false when the bench ends the loop.
    bool frame() {
        // A refusal here ends the loop before any game time passes; a refusal from presented comes
        // after the frame has run.
        if (!window_.hooks.frame_begins(runtime_)) return false;
        runtime_.run_frame(0.5);
        return window_.hooks.presented(runtime_, engine::DrawnFrame{});
    }

    std::unique_ptr<engine::Store> store_ = engine::Store::in_memory();
    // Built on *store_, so it must stay declared after it: members are destroyed in reverse order,
    // and the store then outlives the runtime. The bench, declared last, goes first.
    engine::Runtime runtime_{*store_};
    engine::WindowOptions window_;
    // The second argument is in seconds: 0.004 comes back in the report as "before main 4.0 ms".
    app::StartupBench bench_{std::chrono::steady_clock::now(), 0.004};
    bool button_usable_ = true;
};

TEST_F(StartupBenchTest, EndsAtTheFirstMenuFrameAndTakesOffTheGameTimeBeforeIt) {
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame());
    // Only asks for the change; unlike load_now in SetUp, it leaves the boot scene running for one
    // more frame.
    runtime_.load_scene(1);
    // The menu takes over at the end of this frame, after 1.5 s of game time.
    EXPECT_TRUE(frame());
    EXPECT_FALSE(bench_.finished());
    EXPECT_FALSE(frame()) << "the menu's first frame is on the screen with a usable button";
    ASSERT_TRUE(bench_.finished());
    const std::string report = bench_.report();
    // Three boot frames of 0.5 s make 1500 ms. The menu's own first frame, the fourth, is not
    // counted, or this would read 2000.
    EXPECT_THAT(report, HasSubstr("designed delay 1500.0 ms"));
    EXPECT_THAT(report, HasSubstr("before main 4.0 ms"));
    EXPECT_THAT(report, HasSubstr("'Canvas/PlayBtn' takes a click"));
    EXPECT_THAT(report, HasSubstr("first menu frame"));
}

TEST_F(StartupBenchTest, MenuWhoseButtonsTakeNoClickIsNotTheEnd) {
    button_usable_ = false;
    runtime_.load_scene(1);
    // The first of these frames still belongs to the boot scene; the other three show the menu
    // with its button off.
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(frame());
    EXPECT_FALSE(bench_.finished());
    EXPECT_THAT(bench_.report(), HasSubstr("no result: the window closed before the main menu took clicks"));
    // Usable later: that frame ends it.
    runtime_.scene()->visit_objects([](engine::Object* o) {
        if (auto* b = o->get<engine::Button>()) b->interactable = true;
        return true;
    });
    EXPECT_FALSE(frame());
    EXPECT_TRUE(bench_.finished());
}

TEST_F(StartupBenchTest, WithoutAMenuThereIsNoResult) {
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(frame());
    EXPECT_FALSE(bench_.finished());
    EXPECT_THAT(bench_.report(), HasSubstr("no result"));
}

// A backend that can be told apart from the silent one.
class MarkedBackend : public engine::SilentBackend {};

// Atomic because the test side writes it while slow_device reads it on another thread.
std::atomic<bool> g_release{false};

// Blocks until g_release is set, so a test using it must arrange for that before anything waits on
// the device, or the run hangs.
std::unique_ptr<engine::AudioBackend> slow_device(std::string&) {
    while (!g_release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::make_unique<MarkedBackend>();
}

// Fails at once: the null result signals it and error carries the reason, which no_device_lines
// looks for behind the prefix "AUDIO: ".
std::unique_ptr<engine::AudioBackend> no_device(std::string& error) {
    error = "no sound device: none here";
    return nullptr;
}

class AudioOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test in the same process may have left the flag set, which would make the
        // slow device open at once.
        g_release = false;
        runtime_.set_build_list({{"Boot", "b"}, {"Next", "n"}},
                                [](engine::Scene&, const engine::SceneEntry&, std::string&) { return true; });
        ASSERT_TRUE(runtime_.load_now(0));
    }
    // Casting the address gives null for another backend type, where casting the reference would
    // throw.
    bool marked() { return dynamic_cast<MarkedBackend*>(&engine::Audio::of(runtime_).backend()) != nullptr; }

    std::unique_ptr<engine::Store> store_ = engine::Store::in_memory();
    engine::Runtime runtime_{*store_};
};

TEST_F(AudioOpeningTest, ASlowDeviceIsWaitedForOnlyWhenTheFirstSceneEnds) {
    app::AudioOpening audio;
    audio.start(runtime_, slow_device);
    for (int n = 0; n < 3; ++n) runtime_.run_frame(0.1);
    EXPECT_FALSE(audio.installed()) << "frames go on while the device opens";
    EXPECT_FALSE(marked());
    // The frame below blocks this thread until the device is open, so the flag has to be raised
    // from another one.
    std::thread release([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        g_release = true;
    });
    runtime_.load_scene(1);
    runtime_.run_frame(0.1);
    // Must run before the thread object is destroyed, since destroying a joinable std::thread ends
    // the program.
    release.join();
    EXPECT_TRUE(audio.installed());
    EXPECT_TRUE(marked()) << "installed before the next scene could play anything";
}

TEST_F(AudioOpeningTest, AnOpenDeviceIsInstalledAtTheNextFrame) {
    g_release = true;
    app::AudioOpening audio;
    audio.start(runtime_, slow_device);
    // Opening happens in the background, so the frame that installs it is not known beforehand.
    // The loop allows 200 rounds of at least 5 ms, about a second, before giving up.
    for (int n = 0; n < 200 && !audio.installed(); ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        runtime_.run_frame(0.1);
    }
    EXPECT_TRUE(audio.installed());
    EXPECT_TRUE(marked());
    // Still the first scene, so it was an ordinary frame and not a scene change that installed the
    // device.
    EXPECT_EQ(runtime_.scene()->build_index(), 0);
}

// How many times the log said there is no device since `before`.
int no_device_lines(std::uint64_t before) {
    int count = 0;
    const auto& lines = engine::Log::lines();
    // The log may have dropped old lines, so this is the running number of the oldest one kept:
    // with 1000 written and 300 kept it is 700.
    const std::uint64_t first_kept = engine::Log::total_written() - lines.size();
    // With first_kept at 700, a before of 950 starts at index 250. A before of 600 starts at 0, as
    // the unsigned subtraction would otherwise wrap round.
    for (std::size_t i = before > first_kept ? before - first_kept : 0; i < lines.size(); ++i)
        count += lines[i].text == "AUDIO: no sound device: none here" ? 1 : 0;
    return count;
}

TEST_F(AudioOpeningTest, NoDeviceIsReportedOnceAndTheGameStaysSilent) {
    const std::uint64_t before = engine::Log::total_written();
    {
        app::AudioOpening audio;
        audio.start(runtime_, no_device);
        runtime_.load_scene(1);
        runtime_.run_frame(0.1);
        // True although no device opened: it says the attempt has been dealt with, not that there
        // is sound.
        EXPECT_TRUE(audio.installed());
        EXPECT_FALSE(marked());
    }
    // Counted after audio is destroyed, so a second report made by its destructor would show up as
    // 2.
    EXPECT_EQ(no_device_lines(before), 1);
}

TEST_F(AudioOpeningTest, EndingBeforeTheSceneDoesStillSaysWhyThereIsNoSound) {
    const std::uint64_t before = engine::Log::total_written();
    {
        app::AudioOpening audio;
        // No frame runs after this, so the report has to come by the time the closing brace has
        // destroyed audio.
        audio.start(runtime_, no_device);
    }
    EXPECT_EQ(no_device_lines(before), 1);
    EXPECT_FALSE(marked());
}

TEST(PicturesAhead, MadeAheadAreTheOnesFoundLater) {
    // Has to come first, as both the helper and the lookups below work from the registered
    // pictures.
    game::register_art();
    engine::PicturePtr concrete;
    {
        app::PicturesAhead ahead;
        // Asked for while the helper may be making it: one picture for both.
        concrete = engine::picture_registry().find("concrete");
        ahead.wait();
    }
    for (const std::string& name : engine::picture_registry().names())
        EXPECT_NE(engine::picture_registry().find(name), nullptr) << name;
    // Compares pointers: it must be the very same picture, not a second one with equal contents.
    EXPECT_EQ(engine::picture_registry().find("concrete"), concrete);
}

}  // namespace
