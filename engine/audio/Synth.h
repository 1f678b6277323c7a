#pragma once
// Tools for sounds synthesised in code: notes with a clean envelope laid
// into a buffer, then made into a clip at a safe loudness.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

constexpr int kSynthSampleRate = 22050;

// Samples at kSynthSampleRate, -1..1 or louder before make_clip.
using SoundBuffer = std::vector<float>;

enum class Wave { sine, triangle, soft_square };

double midi_hz(int note);
double wave_at(Wave wave, double phase);
SoundBuffer silence(double seconds);
// A note with a short attack, an exponential decay and a fade to exactly
// zero at its end, so notes can be butted together and loops do not click.
void add_note(SoundBuffer& buf, double start, double length, double hz, double amp, Wave wave, double decay = 0.6);
// The buffer as 16-bit samples, scaled so its loudest sample is at 80%.
ClipPtr make_clip(const std::string& name, const SoundBuffer& buf);

}  // namespace engine
