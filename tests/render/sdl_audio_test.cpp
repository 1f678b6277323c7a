/*
 * Plays registered clips through the SDL backend and checks the life of a voice from its id alone:
 * zero means refused, and any other id can be polled and stopped. Each test gets its own backend
 * from the fixture, opened on the dummy driver. Playback runs in real time, so a test that needs a
 * clip to end has to wait for it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudio.h"

namespace {

using namespace engine;

// SDL's dummy device consumes sound at the real rate without a sound card.
class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the open, because SDL reads this variable when it picks its audio
        // driver.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        out = open_sdl_audio(error);
        ASSERT_NE(out, nullptr) << error;
    }
    void TearDown() override {
        out.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    std::unique_ptr<AudioBackend> out;
};

TEST_F(SdlAudio, OneShotsEndLoopsLastAndStopEndsEither) {
    const ClipPtr coin = clip_registry().find("coin");
    const ClipPtr hum = clip_registry().find("engine_hum");
    ASSERT_TRUE(coin && hum);
    const VoiceId once = out->play(coin, false, 0.5f);
    const VoiceId loop = out->play(hum, true, 0.5f);
    ASSERT_NE(once, 0u);
    ASSERT_NE(loop, 0u);
    EXPECT_NE(once, loop);
    EXPECT_TRUE(out->is_playing(once));
    // The limit is the clip's length plus two seconds, so a voice that never ends fails the check
    // below instead of hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(coin->duration() + 2.0);
    while (out->is_playing(once) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(out->is_playing(once)) << "the one-shot ended with its clip";
    EXPECT_TRUE(out->is_playing(loop));
    out->stop(loop);
    EXPECT_FALSE(out->is_playing(loop));
    out->stop(loop);  // stopping twice is harmless
}

TEST_F(SdlAudio, BadClipsPlayNothingAndExtraVoicesDoNotStealChannels) {
    EXPECT_EQ(out->play(nullptr, false, 1.0f), 0u);
    EXPECT_EQ(out->play(std::make_shared<AudioClip>(), false, 1.0f), 0u);
    const ClipPtr hum = clip_registry().find("engine_hum");
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(out->play(hum, true, 1.0f));
    int playing = 0, refused = 0;
    for (VoiceId v : voices) {
        playing += out->is_playing(v) ? 1 : 0;
        refused += v == 0 ? 1 : 0;
    }
    // A refused voice has id 0 and must not report as playing, or it would count twice: 30 playing
    // and 10 refused make 40.
    EXPECT_EQ(playing + refused, 40);
    EXPECT_GT(refused, 0) << "there are fewer channels than voices asked for";
    EXPECT_TRUE(out->is_playing(voices.front())) << "the first voice keeps its channel";
    out->stop(voices.front());
    const VoiceId next = out->play(hum, true, 1.0f);
    EXPECT_NE(next, 0u) << "a stopped voice frees its channel";
    EXPECT_FALSE(out->is_playing(voices.front())) << "the old voice does not come back with its channel";
    EXPECT_TRUE(out->is_playing(next));
}

}  // namespace
