// The game's music and sound effects: "menu_music" and "level_music"
// (8-second loops); "engine_hum", "engine_hum_mid" and "engine_hum_high"
// (1-second loops, the engine at rest, cruising and flat out, blended by
// speed since the mixer cannot change pitch); one-shots "door_chime",
// "boarding", "coin", "explosion", "bump", "crash", "click", "complete_sting" and
// "fail_sting".
#include "game/art/GameArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/Synth.h"

namespace game {

namespace {

using engine::add_note;
using engine::ClipPtr;
using engine::make_clip;
using engine::midi_hz;
using engine::silence;
using engine::SoundBuffer;
using engine::Wave;

constexpr double kTau = 6.283185307179586;
constexpr double kRate = engine::kSynthSampleRate;

ClipPtr menu_music() {
    SoundBuffer buf = silence(8.0);
    const int melody[16] = {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 83, 79, 74, 72};
    for (int i = 0; i < 16; ++i) add_note(buf, i * 0.5, 0.5, midi_hz(melody[i]), 0.5, Wave::triangle, 0.35);
    const int bass[8] = {48, 48, 53, 53, 55, 55, 48, 48};
    for (int i = 0; i < 8; ++i) add_note(buf, i * 1.0, 1.0, midi_hz(bass[i]), 0.4, Wave::sine, 0.8);
    return make_clip("menu_music", buf);
}

ClipPtr level_music() {
    SoundBuffer buf = silence(8.0);
    const int roots[4] = {45, 45, 43, 41};
    for (int step = 0; step < 32; ++step)
        add_note(buf, step * 0.25, 0.25, midi_hz(roots[step / 8]), 0.35, Wave::soft_square, 0.12);
    const int tune[16] = {69, 72, 76, 72, 69, 72, 76, 79, 67, 71, 74, 71, 65, 69, 72, 76};
    for (int i = 0; i < 16; ++i) add_note(buf, i * 0.5, 0.5, midi_hz(tune[i]), 0.3, Wave::triangle, 0.25);
    return make_clip("level_music", buf);
}

// Whole cycles of every partial and of the firing pulse fit the second, so
// the loop is seamless; the pulse is at its quietest on the seam, so even
// the steep waves of the higher layers meet there without a click.
SoundBuffer hum(int base_hz, int pulse_hz) {
    SoundBuffer buf = silence(1.0);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = i / kRate;
        const double wobble = 0.7 - 0.3 * std::cos(kTau * pulse_hz * t);
        const double tone = 0.6 * std::sin(kTau * base_hz * t) + 0.3 * std::sin(kTau * 2 * base_hz * t) +
                            0.15 * std::sin(kTau * 3 * base_hz * t);
        buf[i] = static_cast<float>(wobble * tone);
    }
    return buf;
}

ClipPtr engine_hum() { return make_clip("engine_hum", hum(55, 8)); }
ClipPtr engine_hum_mid() { return make_clip("engine_hum_mid", hum(82, 12)); }
ClipPtr engine_hum_high() { return make_clip("engine_hum_high", hum(110, 16)); }

ClipPtr door_chime() {
    SoundBuffer buf = silence(1.2);
    add_note(buf, 0.0, 0.6, 659.25, 0.6, Wave::sine, 0.25);
    add_note(buf, 0.0, 0.6, 2 * 659.25, 0.15, Wave::sine, 0.15);
    add_note(buf, 0.5, 0.7, 523.25, 0.6, Wave::sine, 0.3);
    add_note(buf, 0.5, 0.7, 2 * 523.25, 0.15, Wave::sine, 0.18);
    return make_clip("door_chime", buf);
}

ClipPtr coin_clip() {
    SoundBuffer buf = silence(0.3);
    add_note(buf, 0.0, 0.08, 987.77, 0.5, Wave::soft_square, 0.2);
    add_note(buf, 0.08, 0.22, 1318.51, 0.5, Wave::soft_square, 0.1);
    return make_clip("coin", buf);
}

ClipPtr explosion() {
    SoundBuffer buf = silence(1.5);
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
    return make_clip("explosion", buf);
}

// A dull knock of sheet metal: the bus touching a car or a pedestrian, no blast.
ClipPtr bump() {
    SoundBuffer buf = silence(0.35);
    std::uint32_t seed = 0x1B873593u;
    double low = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = i / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 8) / 8388608.0 - 1.0;
        low += 0.12 * (noise - low);
        const double knock = std::sin(kTau * (140.0 * t - 60.0 * t * t)) * std::exp(-t / 0.06);
        // A few milliseconds of attack, so it starts without a click.
        const double attack = t < 0.004 ? t / 0.004 : 1.0;
        buf[i] = static_cast<float>(attack * (0.7 * knock + 0.5 * low * std::exp(-t / 0.04)));
    }
    return make_clip("bump", buf);
}

// A car crash: a hard metal knock with a rattle of breaking glass over it.
ClipPtr crash() {
    SoundBuffer buf = silence(0.7);
    std::uint32_t seed = 0x5BD1E995u;
    double low = 0.0, high = 0.0;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const double t = i / kRate;
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 8) / 8388608.0 - 1.0;
        low += 0.2 * (noise - low);
        high = noise - low;
        const double knock = std::sin(kTau * (110.0 * t - 50.0 * t * t)) * std::exp(-t / 0.09);
        const double glass = high * std::exp(-t / 0.22) * (0.6 + 0.4 * std::sin(kTau * 23.0 * t));
        const double attack = t < 0.003 ? t / 0.003 : 1.0;
        buf[i] = static_cast<float>(attack * (0.75 * knock + 0.6 * low * std::exp(-t / 0.07) + 0.35 * glass));
    }
    return make_clip("crash", buf);
}

// A short tick with a little body under it, quiet enough to hear on every button.
ClipPtr click() {
    SoundBuffer buf = silence(0.06);
    add_note(buf, 0.0, 0.06, 1760.0, 0.6, Wave::sine, 0.012);
    add_note(buf, 0.0, 0.06, 660.0, 0.3, Wave::triangle, 0.02);
    return make_clip("click", buf);
}

// The fare reader's two beeps as a passenger steps aboard.
ClipPtr boarding() {
    SoundBuffer buf = silence(0.25);
    add_note(buf, 0.0, 0.08, 1318.51, 0.5, Wave::sine, 0.2);
    add_note(buf, 0.1, 0.15, 1760.0, 0.5, Wave::sine, 0.12);
    return make_clip("boarding", buf);
}

// Up a major arpeggio to a held chord.
ClipPtr complete_sting() {
    SoundBuffer buf = silence(1.6);
    const int rising[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) add_note(buf, i * 0.12, 0.3, midi_hz(rising[i]), 0.45, Wave::triangle, 0.25);
    for (int note : {72, 76, 79, 84}) add_note(buf, 0.5, 1.1, midi_hz(note), 0.3, Wave::triangle, 0.5);
    add_note(buf, 0.5, 1.1, midi_hz(48), 0.4, Wave::sine, 0.6);
    return make_clip("complete_sting", buf);
}

// Down by half steps to a low, dull note.
ClipPtr fail_sting() {
    SoundBuffer buf = silence(1.4);
    const int falling[3] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) add_note(buf, i * 0.22, 0.24, midi_hz(falling[i]), 0.45, Wave::soft_square, 0.3);
    add_note(buf, 0.66, 0.74, midi_hz(64), 0.45, Wave::soft_square, 0.35);
    add_note(buf, 0.66, 0.74, midi_hz(40), 0.4, Wave::sine, 0.5);
    return make_clip("fail_sting", buf);
}

}  // namespace

void add_game_sounds(engine::ClipRegistry& clips) {
    clips.add("menu_music", menu_music);
    clips.add("level_music", level_music);
    clips.add("engine_hum", engine_hum);
    clips.add("engine_hum_mid", engine_hum_mid);
    clips.add("engine_hum_high", engine_hum_high);
    clips.add("door_chime", door_chime);
    clips.add("boarding", boarding);
    clips.add("coin", coin_clip);
    clips.add("explosion", explosion);
    clips.add("click", click);
    clips.add("bump", bump);
    clips.add("crash", crash);
    clips.add("complete_sting", complete_sting);
    clips.add("fail_sting", fail_sting);
}

}  // namespace game
