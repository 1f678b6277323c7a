/*
 * Runs AudioSource components in a real runtime against a silent backend, which tracks voices and
 * volumes without making sound. Tests build a scene with a source, play it, advance frames and
 * then compare what the source reports with what the backend holds. The backend reads the
 * runtime's real time, so running frames is what brings a clip to its end. Master volume belongs
 * to Audio and not to a scene or backend, and the tests hold it to that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "game/art/GameArt.h"
#include "tests/core/CoreFixture.h"

using engine::Audio;
using engine::AudioSource;

namespace {
constexpr double kFrame = 1.0 / 60.0;

class AudioTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The component types go into this runtime's own registry, where the test that calls play
        // and stop by name finds them.
        engine::register_audio_components(engine::Registry::of(*runtime));
        game::register_art();
        backend = install_silent();
        audio().set_master_volume(1.0f);
    }
    Audio& audio() { return Audio::of(*runtime); }
    // A silent backend on the runtime's clock, installed.
    engine::SilentBackend* install_silent() {
        // The clock is read again on each call, so voices age as frames run. Using real_time
        // rather than scaled time lets them age while the game is paused.
        engine::Runtime* r = runtime.get();
        auto silent = std::make_unique<engine::SilentBackend>([r] { return r->clock().real_time; });
        // Taken before the move, which leaves silent empty. Audio owns the backend afterwards; the
        // raw pointer is for looking at it.
        engine::SilentBackend* raw = silent.get();
        audio().set_backend(std::move(silent));
        return raw;
    }
    // Starts a scene with one source that is set up but not yet playing, and keeps it in the
    // fixture. The object's name, Speaker, appears in the log lines the tests look for.
    AudioSource* source_scene(const char* clip, bool loop) {
        start([&](engine::Scene& s) {
            speaker = s.create_object("Speaker");
            source = speaker->add<AudioSource>();
            source->clip = clip;
            source->loop = loop;
        });
        return source;
    }
    // Matches a whole line, so a changed wording in the log fails the tests that use it.
    bool logged(const std::string& text) const {
        for (const auto& line : engine::Log::lines())
            if (line.text == text) return true;
        return false;
    }
    engine::SilentBackend* backend = nullptr;
    engine::Object* speaker = nullptr;
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioTest, ALoopingSourcePlaysUntilStopped) {
    source_scene("menu_music", true);
    EXPECT_FALSE(source->is_playing());
    source->play();
    EXPECT_TRUE(source->is_playing());
    frames(60 * 20, kFrame);  // far past the 8-second clip
    EXPECT_TRUE(source->is_playing());
    // Looping carries on in the same voice instead of starting a new one on each turn.
    EXPECT_EQ(backend->playing_count(), 1u);
    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(backend->playing_count(), 0u);
}

TEST_F(AudioTest, AOneShotEndsAfterItsLengthInRealTime) {
    source_scene("coin", false);
    // Real time: a paused game still lets a sound finish.
    runtime->set_time_scale(0.0f);
    source->play();
    frames(17, kFrame);  // 0.283 s of the 0.3-second coin
    EXPECT_TRUE(source->is_playing());
    // Now 19 frames, about 0.317 s, which is past the end of the clip.
    frames(2, kFrame);
    EXPECT_FALSE(source->is_playing());
    EXPECT_FALSE(source->playing.value) << "the read-out follows the end of the clip";
}

TEST_F(AudioTest, PlayingAgainStartsOverWithOneVoice) {
    source_scene("coin", false);
    source->play();
    frames(12, kFrame);
    source->play();
    frames(12, kFrame);  // 0.4 s after the first play, 0.2 s after the second
    // The first play would have ended at 0.3 s, so a sound here comes from the second. The count
    // of one shows that the old voice was replaced and not left running underneath.
    EXPECT_TRUE(source->is_playing());
    EXPECT_EQ(backend->playing_count(), 1u);
}

TEST_F(AudioTest, ADisabledOrHiddenSourceIsSilent) {
    source_scene("menu_music", true);
    source->play();
    source->set_enabled(false);
    EXPECT_FALSE(source->is_playing()) << "disabling stops it";
    source->play();
    EXPECT_FALSE(source->is_playing()) << "a disabled source does not start";
    EXPECT_TRUE(logged("AUDIO: 'Speaker' not played: the source is disabled or hidden"));
    // Enabled and played again, so that there is a voice for hiding the object to stop.
    source->set_enabled(true);
    source->play();
    speaker->set_active(false);
    // Asks the backend rather than the source, to see that the voice itself has ended.
    EXPECT_EQ(backend->playing_count(), 0u) << "hiding the object stops it";
}

TEST_F(AudioTest, SceneEndStopsItsSounds) {
    scenes({[&](engine::Scene& s) {
                source = s.create_object("Music")->add<AudioSource>();
                source->clip = "menu_music";
                source->loop = true;
                source->play_on_start = true;
            },
            [&](engine::Scene& s) { s.create_object("Empty"); }});
    ASSERT_TRUE(runtime->load_now(0));
    frames(1, kFrame);
    EXPECT_EQ(backend->playing_count(), 1u) << "play_on_start";
    // The second scene has no source, so a voice still counted after this would have outlived the
    // scene that started it.
    runtime->load_scene(1);
    frames(1, kFrame);
    EXPECT_EQ(backend->playing_count(), 0u);
}

TEST_F(AudioTest, AnUnknownClipIsReportedOnce) {
    // Misspelt on purpose; the text must agree with the log line counted below.
    source_scene("menu_musik", true);
    source->play();
    source->play();
    EXPECT_FALSE(source->is_playing());
    int reports = 0;
    for (const auto& line : engine::Log::lines())
        reports += line.text == "AUDIO: 'Speaker' has no clip named 'menu_musik'" ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

TEST_F(AudioTest, SourceVolumeReachesTheVoice) {
    source_scene("engine_hum", true);
    source->volume = 0.4f;
    source->play();
    // Voice ids start at 1, so this is the first voice of the fresh backend.
    EXPECT_FLOAT_EQ(backend->voice_volume(1), 0.4f);
    // Set directly, as a scenario would: applied on the next frame.
    source->volume = 0.7f;
    frames(1, kFrame);
    EXPECT_FLOAT_EQ(backend->voice_volume(1), 0.7f);
    // Unlike the direct assignment above, the setter reaches the voice without a frame in between.
    source->set_volume(3.0f);
    EXPECT_FLOAT_EQ(backend->voice_volume(1), 1.0f) << "clamped";
}

TEST_F(AudioTest, MasterVolumeIsAClampedFraction) {
    struct Case {
        float in, out;
    };
    // Values outside the range go to the nearer end, but infinity, like NaN, counts as no number
    // and gives silence instead of full volume.
    const Case cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f},    {-0.5f, 0.0f},
                          {1.5f, 1.0f},   {NAN, 0.0f},  {INFINITY, 0.0f}};
    for (const Case& c : cases) {
        // Starts from a value that no case expects, so a call that ignored its input would show.
        audio().set_master_volume(0.5f);
        audio().set_master_volume(c.in);
        EXPECT_EQ(audio().master_volume(), c.out) << c.in;
        EXPECT_EQ(backend->master_volume(), c.out) << c.in;
    }
}

TEST_F(AudioTest, MasterVolumeOutlivesSceneLoadsAndBackendChanges) {
    scenes({[](engine::Scene& s) { s.create_object("A"); }, [](engine::Scene& s) { s.create_object("B"); }});
    ASSERT_TRUE(runtime->load_now(0));
    audio().set_master_volume(0.3f);
    runtime->load_scene(1);
    frames(2, kFrame);
    // Makes sure the second scene has really been loaded; otherwise the volume check would prove
    // nothing.
    ASSERT_EQ(runtime->scene()->name(), "S1");
    EXPECT_FLOAT_EQ(audio().master_volume(), 0.3f);
    engine::SilentBackend* fresh = install_silent();
    EXPECT_FLOAT_EQ(fresh->master_volume(), 0.3f) << "a new backend gets the current master volume";
}

TEST_F(AudioTest, PlayAndStopCanBeCalledByName) {
    source_scene("level_music", true);
    const engine::TypeInfo* type = engine::Registry::of(*runtime).find("AudioSource");
    ASSERT_NE(type, nullptr);
    // Goes through the type's method table, as a caller that knows the component by name would.
    // The empty Value stands for no argument.
    type->method("play")->call(*source, engine::Value());
    const engine::Value playing = type->field("playing")->get(*source);
    // as<bool>() gives a pointer, so it is checked before it is read.
    ASSERT_NE(playing.as<bool>(), nullptr);
    EXPECT_TRUE(*playing.as<bool>());
    type->method("stop")->call(*source, engine::Value());
    EXPECT_FALSE(source->is_playing());
}
