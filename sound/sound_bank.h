// SoundBank: every sound of the game, made once by the program's own
// synthesis at the output's sample rate and kept as mono float samples, so
// that playing one is only reading and adding. Each sound is a few sine notes
// with a soft second harmonic, each note shaped by a raised-cosine attack, an
// exponential decay and a raised-cosine release: it starts and ends at zero
// with no step, and its peak is set to its own level, well below full scale.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "sound/sound.h"

namespace korrandel {

class SoundBank {
 public:
  // No sound peaks above this: eight of them at once still sum to a level
  // the mixer's limiter only has to bring down gently.
  static constexpr float kMaxPeak = 0.45F;

  // `sampleRate` is the output's frames per second (e.g. 44100 or 48000);
  // rates below 8000 are taken as 8000.
  explicit SoundBank(int sampleRate);

  int SampleRate() const { return rate; }
  std::span<const float> Samples(Sound sound) const { return sounds[SoundIndex(sound)]; }

 private:
  int rate;
  std::array<std::vector<float>, kSounds> sounds;
};

}  // namespace korrandel
