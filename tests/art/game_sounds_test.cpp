/*
 * Tests the sounds that the game synthesizes. Each test fills a registry of its own and then
 * measures the raw samples: length, loudness, peak, the ends of the clip and, for the engine,
 * pitch. Others compare clips with each other or ask for names that do not exist.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/Synth.h"
#include "game/art/GameArt.h"

namespace {

// The root of the mean square, a measure of loudness: samples that are all 1500 or -1500 give
// 1500. The sum is kept in double because the squares would soon overflow an int.
double rms(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (auto s : clip.samples) sum += double(s) * s;
    return std::sqrt(sum / clip.samples.size());
}

class GameSounds : public ::testing::Test {
protected:
    void SetUp() override { game::add_game_sounds(clips); }
    engine::ClipRegistry clips;
};

TEST_F(GameSounds, HaveTheirLengthAndAreHeard) {
    struct Case {
        const char* name;
        double seconds;
        bool loops;
    };
    const Case cases[] = {
        {"menu_music", 8.0, true},     {"level_music", 8.0, true},     {"engine_hum", 1.0, true},
        {"engine_hum_mid", 1.0, true}, {"engine_hum_high", 1.0, true}, {"door_chime", 1.2, false},
        {"boarding", 0.25, false},     {"coin", 0.3, false},           {"explosion", 1.5, false},
        {"click", 0.06, false},        {"complete_sting", 1.6, false}, {"fail_sting", 1.4, false},
        {"bump", 0.35, false},         {"crash", 0.7, false},
    };
    // Ties the table to the registry: a new sound without a row here fails.
    EXPECT_EQ(clips.names().size(), std::size(cases));
    for (const Case& c : cases) {
        engine::ClipPtr clip = clips.find(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->sample_rate, engine::kSynthSampleRate);
        // Rounds to the nearest sample, since the product may fall just short of a whole number.
        // At a rate of 44100, 0.06 seconds are 2646 samples.
        EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(std::lround(c.seconds * clip->sample_rate))) << c.name;
        EXPECT_NEAR(clip->duration(), c.seconds, 1e-3) << c.name;
        EXPECT_GT(rms(*clip), 1500.0) << c.name << " is close to silent";
        int peak = 0;
        // Widening to int first lets abs handle -32768, whose positive value does not fit in 16
        // bits.
        for (auto s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767) << c.name << " clips";
        // A clip that starts or ends away from zero clicks (a loop on every turn).
        EXPECT_LT(std::abs(int(clip->samples.front())), 800) << c.name << " starts with a click";
        // On a loop the last sample is followed by the first, so the step between the two counts.
        if (c.loops) {
            EXPECT_LT(std::abs(int(clip->samples.back()) - int(clip->samples.front())), 800)
                << c.name << " clicks at the loop point";
        }
    }
}

TEST_F(GameSounds, AreTheSameEveryRun) {
    for (const std::string& name : clips.names()) {
        // Asks for each sound twice and compares the samples, not the pointers, so any unseeded
        // randomness in the synthesis would show.
        engine::ClipPtr a = clips.make(name);
        engine::ClipPtr b = clips.make(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->samples == b->samples) << name;
    }
}

TEST_F(GameSounds, TheTwoTunesDiffer) {
    engine::ClipPtr menu = clips.find("menu_music");
    engine::ClipPtr level = clips.find("level_music");
    ASSERT_TRUE(menu && level);
    EXPECT_FALSE(menu->samples == level->samples);
}

// The engine's layers stand in for a pitch the mixer cannot change: each
// must sound higher than the one below it.
TEST_F(GameSounds, TheEngineLayersRiseInPitch) {
    // Counts the steps from below zero to zero or above, about one per cycle: -3, 0, 5, -2, 4
    // gives 2. The layers all last one second, so their counts can be compared. A missing clip
    // gives 0 and fails below.
    auto rising_crossings = [&](const char* name) {
        engine::ClipPtr clip = clips.find(name);
        int n = 0;
        for (std::size_t i = 1; clip && i < clip->samples.size(); ++i)
            n += clip->samples[i - 1] < 0 && clip->samples[i] >= 0 ? 1 : 0;
        return n;
    };
    const int idle = rising_crossings("engine_hum");
    const int mid = rising_crossings("engine_hum_mid");
    const int high = rising_crossings("engine_hum_high");
    EXPECT_GT(idle, 40);
    // Each layer must have over a quarter more crossings. Multiplying first matters in whole
    // numbers: 48 * 5 / 4 is 60, while 5 / 4 alone would be 1.
    EXPECT_GT(mid, idle * 5 / 4);
    EXPECT_GT(high, mid * 5 / 4);
}

TEST_F(GameSounds, UnknownNamesGiveNothing) {
    // Names must match exactly: neither case nor a trailing space is forgiven, and a path is no
    // name.
    for (const char* name : {"", "Menu_Music", "menu_music ", "../menu_music"}) {
        EXPECT_EQ(clips.find(name), nullptr) << name;
    }
}

}  // namespace
