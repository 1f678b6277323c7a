/*
 * Tests the tools that synthesise sounds and the registry that keeps them. Notes are mixed into a
 * float buffer, make_clip() scales the buffer to integer samples, and the registry builds a clip
 * from a maker function when asked by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {

using namespace engine;

int peak(const AudioClip& clip) {
    int most = 0;
    for (auto s : clip.samples) most = std::max(most, std::abs(int(s)));
    return most;
}

TEST(SynthTools, NotesStartAndEndAtZeroSoTheyButTogether) {
    for (Wave wave : {Wave::sine, Wave::triangle, Wave::soft_square}) {
        SoundBuffer buf = silence(0.5);
        ASSERT_EQ(buf.size(), static_cast<std::size_t>(kSynthSampleRate / 2));
        add_note(buf, 0.1, 0.25, midi_hz(69), 1.0, wave);
        // The note runs from 0.1 s to 0.35 s. Truncating to an index can land a sample off, so the
        // silence checks look one sample outside the range on each side.
        const std::size_t first = static_cast<std::size_t>(0.1 * kSynthSampleRate);
        const std::size_t last = static_cast<std::size_t>(0.35 * kSynthSampleRate);
        EXPECT_EQ(buf[first - 1], 0.0f) << "nothing before the note";
        EXPECT_LT(std::abs(buf[first]), 0.01f) << "a soft attack";
        EXPECT_LT(std::abs(buf[last - 1]), 0.01f) << "faded out at its end";
        EXPECT_EQ(buf[last + 1], 0.0f) << "nothing after the note";
        float loudest = 0.0f;
        for (float v : buf) loudest = std::max(loudest, std::abs(v));
        EXPECT_GT(loudest, 0.5f) << "heard in between";
    }
}

TEST(SynthTools, ClipsAreScaledToEightyPercentAndSilenceStaysSilent) {
    SoundBuffer buf = silence(0.2);
    // An amplitude of 7 is far beyond full scale, so the result shows scaling and not clamping:
    // the peak lands near 0.8 * 32767, about 26214.
    add_note(buf, 0.0, 0.2, 220.0, 7.0, Wave::sine);
    const ClipPtr loud = make_clip("loud", buf);
    EXPECT_EQ(loud->name, "loud");
    EXPECT_EQ(loud->sample_rate, kSynthSampleRate);
    EXPECT_EQ(loud->samples.size(), buf.size());
    EXPECT_NEAR(peak(*loud), 0.8 * 32767, 2.0);
    // A silent buffer has a peak of zero, which gives no factor to scale by; it must come out as
    // zeros at full length.
    const ClipPtr quiet = make_clip("quiet", silence(0.1));
    EXPECT_EQ(peak(*quiet), 0);
    EXPECT_NEAR(quiet->duration(), 0.1, 1e-3);
}

TEST(SynthTools, MidiNotesAreEqualTempered) {
    EXPECT_DOUBLE_EQ(midi_hz(69), 440.0);
    // Twelve semitones up doubles the frequency. Note 60 is nine below 69, giving 440 * 2^(-9/12),
    // about 261.63.
    EXPECT_NEAR(midi_hz(81), 880.0, 1e-9);
    EXPECT_NEAR(midi_hz(60), 261.6256, 1e-3);
}

// The registry takes a function that makes the clip, not the clip itself.
ClipPtr beep() { return make_clip("beep", silence(0.01)); }

TEST(ClipRegistryTest, FindsWhatWasAddedAndNothingElse) {
    ClipRegistry clips;
    EXPECT_TRUE(clips.add("beep", beep));
    const ClipPtr clip = clips.find("beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clips.find("beep"), clip) << "kept for the run";
    for (const char* name : {"", "Beep", "beep ", "../beep"}) EXPECT_EQ(clips.find(name), nullptr) << name;
}

}  // namespace
