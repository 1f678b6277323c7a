#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace engine {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr double kRate = kSynthSampleRate;

using Buffer = std::vector<float>;

enum class Wave { sine, triangle, soft_square };

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double wave_at(Wave wave, double phase) {
    switch (wave) {
        case Wave::sine: return std::sin(kTau * phase);
        case Wave::triangle: {
            const double p = phase - std::floor(phase);
            return 4.0 * std::abs(p - 0.5) - 1.0;
        }
        case Wave::soft_square:
            // The first odd harmonics only: a hollow tone without harsh aliasing.
            return std::sin(kTau * phase) + std::sin(3 * kTau * phase) / 3.0 + std::sin(5 * kTau * phase) / 5.0;
    }
    return 0.0;
}

Buffer silence(double seconds) { return Buffer(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f); }

// A note with a short attack, an exponential decay and a fade to exactly
// zero at its end, so notes can be butted together and loops do not click.
void add_note(Buffer& buf, double start, double length, double hz, double amp, Wave wave, double decay = 0.6) {
    const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(length * kRate));
    const double attack = 0.01, fade = 0.02;
    for (std::size_t i = 0; i < count && first + i < buf.size(); ++i) {
        const double t = i / kRate;
        double env = std::exp(-t / decay);
        if (t < attack) env *= t / attack;
        const double left = length - t;
        if (left < fade) env *= std::max(0.0, left / fade);
        buf[first + i] += static_cast<float>(amp * env * wave_at(wave, hz * t));
    }
}

ClipPtr finish(const std::string& name, const Buffer& buf) {
    float peak = 0.0f;
    for (float v : buf) peak = std::max(peak, std::abs(v));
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

ClipPtr menu_music() {
    Buffer buf = silence(8.0);
    const int melody[16] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 72};
    for (int i = 0; i < 16; ++i) add_note(buf, i * 0.5, 0.5, midi_hz(melody[i]), 0.5, Wave::triangle, 0.35);
    const int bass[8] = {48, 48, 53, 53, 55, 55, 48, 48};
    for (int i = 0; i < 8; ++i) add_note(buf, i * 1.0, 1.0, midi_hz(bass[i]), 0.4, Wave::sine, 0.8);
    return finish("menu_music", buf);
}

ClipPtr level_music() {
    Buffer buf = silence(8.0);
    const int roots[4] = {45, 45, 43, 41};
    for (int step = 0; step < 32; ++step)
        add_note(buf, step * 0.25, 0.25, midi_hz(roots[step / 8]), 0.35, Wave::soft_square, 0.12);
    const int tune[16] = {69, 72, 76, 72, 69, 72, 76, 79, 67, 71, 74, 71, 65, 69, 72, 76};
    for (int i = 0; i < 16; ++i) add_note(buf, i * 0.5, 0.5, midi_hz(tune[i]), 0.3, Wave::triangle, 0.25);
    return finish("level_music", buf);
}

ClipPtr engine_hum() {
    // Whole cycles of every partial and of the wobble fit the second, so the loop is seamless.
    Buffer buf = silence(1.0);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = i / kRate;
        const double wobble = 0.8 + 0.2 * std::sin(kTau * 8.0 * t);
        const double tone =
            0.6 * std::sin(kTau * 55.0 * t) + 0.3 * std::sin(kTau * 110.0 * t) + 0.15 * std::sin(kTau * 165.0 * t);
        buf[i] = static_cast<float>(wobble * tone);
    }
    return finish("engine_hum", buf);
}

ClipPtr door_chime() {
    Buffer buf = silence(1.2);
    add_note(buf, 0.0, 0.6, 659.25, 0.6, Wave::sine, 0.25);
    add_note(buf, 0.0, 0.6, 2 * 659.25, 0.15, Wave::sine, 0.15);
    add_note(buf, 0.5, 0.7, 523.25, 0.6, Wave::sine, 0.3);
    add_note(buf, 0.5, 0.7, 2 * 523.25, 0.15, Wave::sine, 0.18);
    return finish("door_chime", buf);
}

ClipPtr coin() {
    Buffer buf = silence(0.3);
    add_note(buf, 0.0, 0.08, 987.77, 0.5, Wave::soft_square, 0.2);
    add_note(buf, 0.08, 0.22, 1318.51, 0.5, Wave::soft_square, 0.1);
    return finish("coin", buf);
}

ClipPtr explosion() {
    Buffer buf = silence(1.5);
    // A fixed seed: the same blast every run.
    std::uint32_t seed = 0x2545F491u;
    double low = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = i / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 8) / 8388608.0 - 1.0;
        // The rumble darkens as it dies away.
        const double cutoff = 0.05 + 0.3 * std::exp(-t / 0.15);
        low += cutoff * (noise - low);
        double env = std::exp(-t / 0.35);
        if (t < 0.005) env *= t / 0.005;
        const double thump = std::sin(kTau * (55.0 * t - 25.0 * t * t / 2.0)) * std::exp(-t / 0.2);
        double fade = std::min(1.0, (1.5 - t) / 0.05);
        buf[i] = static_cast<float>(fade * (env * low * 2.0 + 0.6 * thump));
    }
    return finish("explosion", buf);
}

using Maker = ClipPtr (*)();
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> all = {
        {"menu_music", menu_music},
        {"level_music", level_music},
        {"engine_hum", engine_hum},
        {"door_chime", door_chime},
        {"coin", coin},
        {"explosion", explosion},
    };
    return all;
}
}  // namespace

ClipPtr synthesize_clip(const std::string& name) {
    auto it = makers().find(name);
    return it == makers().end() ? nullptr : it->second();
}

ClipPtr find_clip(const std::string& name) {
    static std::map<std::string, ClipPtr> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    ClipPtr clip = synthesize_clip(name);
    if (clip) cache[name] = clip;
    return clip;
}

const std::vector<std::string>& clip_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, maker] : makers()) out.push_back(name);
        return out;
    }();
    return names;
}

}  // namespace engine
