// The game's sound cues as the headless sound output hears them: which clip
// each event starts, at what volume, and the engine's blend of layers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/art/GameArt.h"
#include "game/sound/BoardingSounds.h"
#include "game/sound/ButtonClickSound.h"
#include "game/sound/CrashSound.h"
#include "game/sound/EngineSound.h"
#include "game/sound/LevelSounds.h"
#include "tests/core/CoreFixture.h"

namespace {

// Length of one frame in seconds; the frame counts in these tests turn into clip time through it.
constexpr double kFrame = 1.0 / 60.0;

// A runtime with the game's clips registered and a silent backend in place of real sound. The
// backend keeps a journal of started clips, which the tests compare with the cues they expect.
class SoundCues : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::register_audio_components(engine::Registry::of(*runtime));
        game::register_art();
        engine::Runtime* r = runtime.get();
        // Voices age by the runtime's real time, so frames() ends clips even when game time stands
        // still.
        auto silent = std::make_unique<engine::SilentBackend>([r] { return r->clock().real_time; });
        // Kept before the backend is moved into Audio, which owns it from then on.
        out = silent.get();
        audio().set_backend(std::move(silent));
        audio().set_master_volume(1.0f);
    }
    engine::Audio& audio() { return engine::Audio::of(*runtime); }
    // The clips started so far, in order.
    std::vector<std::string> started() const {
        std::vector<std::string> names;
        for (const auto& s : out->starts()) names.push_back(s.clip);
        return names;
    }
    // A click takes a press and then a release on the same button; one of the tests below sends a
    // release alone to show that it does not count.
    static void click(engine::Button& button) {
        button.on_pointer_down(engine::PointerEvent{});
        button.on_pointer_up(engine::PointerEvent{});
    }
    engine::SilentBackend* out = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SoundCues, TheOutputRecordsEveryStartAndPlaysAtTheMasterVolume) {
    start([](engine::Scene&) {});
    audio().set_master_volume(0.5f);
    const engine::VoiceId door = audio().play_once("door_chime", 0.8f);
    // Asks for twice full volume to show the clamp; the journal records the clamped value.
    const engine::VoiceId coin = audio().play_once("coin", 2.0f);
    EXPECT_EQ(started(), (Names{"door_chime", "coin"}));
    EXPECT_EQ(out->starts().back().number, 2u);
    EXPECT_FLOAT_EQ(out->starts().back().volume, 1.0f) << "a one-shot's volume is clamped to 1";
    // Output is the voice's own volume times the master: 0.8 * 0.5 = 0.4, and 0.2 once the master
    // drops to 0.25.
    EXPECT_FLOAT_EQ(out->output_volume(door), 0.4f);
    // A change of the master volume reaches voices already playing.
    audio().set_master_volume(0.25f);
    EXPECT_FLOAT_EQ(out->output_volume(door), 0.2f);
    EXPECT_FLOAT_EQ(out->voice_volume(door), 0.8f) << "the voice keeps its own volume";
    EXPECT_EQ(out->playing_voice("coin"), coin);
    frames(20, kFrame);  // past the 0.3-second coin, within the 1.2-second chime
    // Id 0 means no voice. For a voice that has ended, output_volume() answers -1, which no real
    // volume can be.
    EXPECT_EQ(out->playing_voice("coin"), 0u);
    EXPECT_FLOAT_EQ(out->output_volume(coin), -1.0f);
    EXPECT_EQ(out->playing_voice("door_chime"), door);
}

TEST_F(SoundCues, TheJournalKeepsTheLatestStartsAndCountsThemAll) {
    start([](engine::Scene&) {});
    // Ten more starts than the journal holds, so the ten oldest must fall out.
    const std::size_t n = engine::SilentBackend::kKeptStarts + 10;
    for (std::size_t i = 0; i < n; ++i) audio().play_once(i % 2 ? "coin" : "click", 0.5f);
    EXPECT_EQ(out->starts().size(), engine::SilentBackend::kKeptStarts);
    EXPECT_EQ(out->starts_total(), n);
    // Starts are numbered from 1 and keep their number when older ones are dropped: with 1 to 10
    // gone, the first one left is 11.
    EXPECT_EQ(out->starts().front().number, 11u);
    EXPECT_EQ(out->starts().back().number, n);
}

TEST_F(SoundCues, AnUnknownClipPlaysNothingAndIsReportedOnce) {
    start([](engine::Scene&) {});
    // Cleared so that the count below sees the lines of this test alone.
    engine::Log::clear();
    // Both calls return 0, the id for no voice, though the second adds no new line to the log.
    EXPECT_EQ(audio().play_once("no_such_clip", 1.0f), 0u);
    EXPECT_EQ(audio().play_once("no_such_clip", 1.0f), 0u);
    int reports = 0;
    for (const auto& line : engine::Log::lines())
        reports += line.text.find("AUDIO: no clip named 'no_such_clip'") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(out->starts().empty());
}

TEST_F(SoundCues, EveryUsableButtonClicksAndNothingElseDoes) {
    engine::Button *open = nullptr, *locked = nullptr, *hidden = nullptr;
    game::ButtonClickSound* sound = nullptr;
    start([&](engine::Scene& s) {
        // A single cue object serves the whole scene: it is not attached to the buttons it hears.
        sound = s.create_object("Clicks")->add<game::ButtonClickSound>();
        open = s.create_object("Open")->add<engine::Button>();
        locked = s.create_object("Locked")->add<engine::Button>();
        locked->interactable = false;
        engine::Object* gone = s.create_object("Hidden");
        hidden = gone->add<engine::Button>();
        gone->set_active(false);
    });
    // Three clicks and a stray release follow, but the journal must show one sound, from the
    // button that is both shown and interactable.
    click(*open);
    click(*locked);
    click(*hidden);
    open->on_pointer_up(engine::PointerEvent{});  // a release with no press
    EXPECT_EQ(started(), (Names{"click"}));
    EXPECT_FLOAT_EQ(out->starts().back().volume, sound->volume);
    // Hidden, the cue stays quiet; shown again, it clicks again.
    sound->object().set_active(false);
    click(*open);
    // The journal is never cleared here, so an unchanged size means that the last click was
    // silent.
    EXPECT_EQ(started().size(), 1u);
    sound->object().set_active(true);
    click(*open);
    EXPECT_EQ(started().size(), 2u);
    // Removed, it no longer listens.
    sound->destroy(&sound->object());
    // Gives the removal a frame to take effect before the next click.
    frames(1);
    click(*open);
    EXPECT_EQ(started().size(), 2u);
}

TEST_F(SoundCues, AClickIsToldBeforeTheButtonsHandlersAndOnlyToThoseStillListening) {
    engine::Button* button = nullptr;
    start([&](engine::Scene& s) { button = s.create_object("B")->add<engine::Button>(); });
    std::vector<std::string> heard;
    engine::ButtonClicks& clicks = engine::ButtonClicks::of(*runtime);
    // Declared before the first listener so that the lambda can capture it by reference. It gets
    // its value from the second listen() and is read when the click comes.
    std::uint32_t second = 0;
    clicks.listen([&](engine::Button&) {
        heard.push_back("first");
        // Removes a listener while the click is being handed round. The second one is still
        // waiting its turn and must not be called, even though it was listening when the click
        // began.
        clicks.forget(second);
    });
    second = clicks.listen([&](engine::Button&) { heard.push_back("second"); });
    button->on_click.add_listener([&](const engine::Value&) { heard.push_back("handler"); });
    click(*button);
    // The button's own handler was added last and also runs last: listeners hear the click before
    // on_click does its work.
    EXPECT_EQ(heard, (Names{"first", "handler"}));
}

TEST_F(SoundCues, ACrashIsAFailObjectHitOnceInItsGap) {
    game::CrashSound* crash = nullptr;
    engine::Object *fail = nullptr, *kerb = nullptr;
    start([&](engine::Scene& s) {
        crash = s.create_object("Bus")->add<game::CrashSound>();
        fail = s.create_object("Works");
        // The tag is what sets this object apart from the kerb, which has none and makes no sound
        // when hit.
        fail->set_tag("FailPoint");
        kerb = s.create_object("Kerb");
    });
    crash->on_collision_enter(*kerb);
    EXPECT_TRUE(started().empty());
    crash->on_collision_enter(*fail);
    frames(30, kFrame);  // half a second: the same crash
    // Inside the gap, so this hit adds nothing to the journal.
    crash->on_collision_enter(*fail);
    EXPECT_EQ(started(), (Names{"explosion"}));
    runtime->set_time_scale(0.0f);  // the level's end stops game time; the gap is real time
    // With the 30 frames before, this makes 61, about 1.02 s since the crash that sounded. That is
    // long enough for a new one, although the time scale is now zero.
    frames(31, kFrame);
    crash->on_collision_enter(*fail);
    EXPECT_EQ(started(), (Names{"explosion", "explosion"}));
}

// The scenes leave the cues' clips at their defaults: each must be a clip the game makes.
TEST_F(SoundCues, EveryCueNamesAClipTheGameMakes) {
    // Built without a scene or runtime, just to read the default clip names from their fields.
    const game::ButtonClickSound click;
    const game::CrashSound crash;
    const game::LevelSounds level;
    const game::BoardingSounds boarding;
    for (const std::string& clip : {click.clip, crash.clip, level.complete_clip, level.fail_clip, level.coin_clip,
                                    boarding.door_clip, boarding.board_clip})
        EXPECT_NE(engine::clip_registry().find(clip), nullptr) << clip;
}

// The total loudness is 0.3 at idle plus 0.4 times the throttle, split linearly between the layers
// on either side of the speed. At 20 km/h and half throttle the total is 0.5; 20 lies 0.8 of the
// way from 0 to 25, so the first layer gets 0.1 and the second 0.4.
TEST(EngineSoundMix, TheTwoLayersAroundTheSpeedShareItsLoudness) {
    // The speed at which each layer plays alone, in rising order.
    const std::vector<float> kmh = {0.0f, 25.0f, 50.0f};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed, throttle;
        std::vector<float> volumes;
    };
    const Case cases[] = {
        {0.0f, 0.0f, {0.3f, 0.0f, 0.0f}},      // at rest: the first layer, idling
        {12.5f, 1.0f, {0.35f, 0.35f, 0.0f}},   // between two layers, full throttle
        {20.0f, 0.5f, {0.1f, 0.4f, 0.0f}},     // nearer the second
        {25.0f, 0.0f, {0.0f, 0.3f, 0.0f}},     // on a layer's own speed
        {40.0f, 1.0f, {0.0f, 0.28f, 0.42f}},   // up towards the top layer
        {70.0f, 1.0f, {0.0f, 0.0f, 0.7f}},     // past the last: that layer alone
        {-20.0f, 1.0f, {0.14f, 0.56f, 0.0f}},  // reversing counts its speed too
        {10.0f, 3.0f, {0.42f, 0.28f, 0.0f}},   // throttle beyond 1 counts as 1
        {10.0f, -1.0f, {0.18f, 0.12f, 0.0f}},  // braking: no throttle
        {nan, nan, {0.3f, 0.0f, 0.0f}},        // no number: at rest
    };
    for (const Case& c : cases) {
        // The last two arguments are the idle volume and what full throttle adds to it.
        const std::vector<float> got = game::EngineSound::mix(kmh, c.speed, c.throttle, 0.3f, 0.4f);
        // Stops the test on a wrong size, because the loop below indexes three volumes.
        ASSERT_EQ(got.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], c.volumes[i], 1e-5)
                << "speed " << c.speed << " throttle " << c.throttle << " layer " << i;
    }
    // No layers give no volumes, rather than a failure.
    EXPECT_TRUE(game::EngineSound::mix({}, 10.0f, 1.0f, 0.3f, 0.4f).empty());
    // A lone layer has no neighbour to share with, so it carries the full 0.3 + 0.4 at a speed far
    // above its own.
    const std::vector<float> one = game::EngineSound::mix({0.0f}, 80.0f, 1.0f, 0.3f, 0.4f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0], 0.7f, 1e-5);
}

}  // namespace
