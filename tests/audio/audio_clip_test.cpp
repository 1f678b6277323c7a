#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/Synth.h"

namespace {
double rms(const engine::AudioClip& clip) {
    double sum = 0.0;
    for (auto s : clip.samples) sum += double(s) * s;
    return std::sqrt(sum / clip.samples.size());
}
}  // namespace

TEST(GeneratedClips, HaveTheirLengthAndAreHeard) {
    struct Case {
        const char* name;
        double seconds;
        bool loops;
    };
    const Case cases[] = {
        {"menu_music", 8.0, true},  {"level_music", 8.0, true}, {"engine_hum", 1.0, true},
        {"door_chime", 1.2, false}, {"coin", 0.3, false},       {"explosion", 1.5, false},
    };
    EXPECT_EQ(engine::clip_names().size(), std::size(cases));
    for (const Case& c : cases) {
        engine::ClipPtr clip = engine::find_clip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->sample_rate, engine::kSynthSampleRate);
        EXPECT_EQ(clip->samples.size(), static_cast<std::size_t>(std::lround(c.seconds * clip->sample_rate))) << c.name;
        EXPECT_NEAR(clip->duration(), c.seconds, 1e-3) << c.name;
        EXPECT_GT(rms(*clip), 1500.0) << c.name << " is close to silent";
        int peak = 0;
        for (auto s : clip->samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767) << c.name << " clips";
        // A clip that starts or ends away from zero clicks (a loop on every turn).
        EXPECT_LT(std::abs(int(clip->samples.front())), 800) << c.name << " starts with a click";
        if (c.loops) {
            EXPECT_LT(std::abs(int(clip->samples.back()) - int(clip->samples.front())), 800)
                << c.name << " clicks at the loop point";
        }
    }
}

TEST(GeneratedClips, AreTheSameEveryRun) {
    for (const std::string& name : engine::clip_names()) {
        engine::ClipPtr a = engine::synthesize_clip(name);
        engine::ClipPtr b = engine::synthesize_clip(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->samples == b->samples) << name;
    }
}

TEST(GeneratedClips, TheTwoTunesDiffer) {
    engine::ClipPtr menu = engine::find_clip("menu_music");
    engine::ClipPtr level = engine::find_clip("level_music");
    EXPECT_FALSE(menu->samples == level->samples);
}

TEST(GeneratedClips, UnknownNamesGiveNothing) {
    for (const char* name : {"", "Menu_Music", "menu_music ", "../menu_music"}) {
        EXPECT_EQ(engine::find_clip(name), nullptr) << name;
    }
}
