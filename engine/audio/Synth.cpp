/*
 * Builds sounds from arithmetic: silence() gives an empty buffer of the wanted length, add_note()
 * adds notes into it, and make_clip() scales the sum to 16-bit samples. Notes may overlap and add
 * up past 1, because the loudness is settled only in that last step.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr double kRate = kSynthSampleRate;
}  // namespace

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz and 60 about 261.6 Hz.
double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// The phase counts whole cycles, not radians, so hz * t can be passed in directly.
double wave_at(Wave wave, double phase) {
    switch (wave) {
        case Wave::sine: return std::sin(kTau * phase);
        case Wave::triangle: {
            const double p = phase - std::floor(phase);
            // Runs from 1 at p = 0 through 0 at 0.25 to -1 at 0.5 and back, so it begins at its
            // peak where the sine begins at 0.
            return 4.0 * std::abs(p - 0.5) - 1.0;
        }
        case Wave::soft_square:
            // The first odd harmonics only: a hollow tone without harsh aliasing.
            return std::sin(kTau * phase) + std::sin(3 * kTau * phase) / 3.0 + std::sin(5 * kTau * phase) / 5.0;
    }
    return 0.0;
}

SoundBuffer silence(double seconds) {
    return SoundBuffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f);
}

void add_note(SoundBuffer& buf, double start, double length, double hz, double amp, Wave wave, double decay) {
    const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    const double attack = 0.01, fade = 0.02;
    // What reaches past the end of the buffer is cut off; the buffer never grows.
    for (std::size_t i = 0; i < count && first + i < buf.size(); ++i) {
        const double t = i / kRate;
        // The level falls to about 37% after each `decay` seconds, so decay must not be 0.
        double env = std::exp(-t / decay);
        if (t < attack) env *= t / attack;
        const double left = length - t;
        if (left < fade) env *= std::max(0.0, left / fade);
        buf[first + i] += static_cast<float>(amp * env * wave_at(wave, hz * t));
    }
}

ClipPtr make_clip(const std::string& name, const SoundBuffer& buf) {
    float peak = 0.0f;
    for (float v : buf) peak = std::max(peak, std::abs(v));
    // A peak of 2.0 gives a gain of 0.4, and that sample becomes 26214. Quiet buffers are raised
    // the same way; an all-zero one gets gain 0 instead of a division by zero.
    const double gain = peak > 0.0f ? 0.8 / peak : 0.0;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sample_rate = kSynthSampleRate;
    clip->samples.reserve(buf.size());
    for (float v : buf) {
        const double s = std::clamp(v * gain, -1.0, 1.0) * 32767.0;
        clip->samples.push_back(static_cast<std::int16_t>(std::lround(s)));
    }
    return clip;
}

}  // namespace engine
