#include "sound/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace korrandel {

namespace {

// One note of a sound, its times in seconds from the sound's start. The pitch
// glides from `from` to `to` Hz over the note (equal for a steady note).
struct Note {
  double at;
  double length;
  double from;
  double to;
  double loudness;  // relative to the sound's other notes
  double overtone;  // the second harmonic's share: 0 a pure sine
  double attack;    // seconds of raised-cosine rise; 5 ms or more, no click
  double decay;     // seconds for the note to fall to 1/e
  double release;   // seconds of raised-cosine fall to zero at the end
};

struct Recipe {
  float level;  // the sound's peak
  std::vector<Note> notes;
};

// Pitches of the notes the jingles use, in Hz.
constexpr double kC4 = 261.63, kE4 = 329.63, kG4 = 392.00, kA4 = 440.00;
constexpr double kC5 = 523.25, kE5 = 659.26, kG5 = 783.99, kC6 = 1046.50, kE6 = 1318.51;

Recipe RecipeOf(Sound sound) {
  switch (sound) {
    case Sound::Bar:
      return {0.40F, {{0.0, 0.110, kG4, kA4, 1.0, 0.30, 0.005, 0.060, 0.030}}};
    case Sound::Wall:
      return {0.28F, {{0.0, 0.070, kE5, kE5, 1.0, 0.15, 0.005, 0.035, 0.025}}};
    case Sound::Top:
      return {0.28F, {{0.0, 0.080, kG5, kG5, 1.0, 0.15, 0.005, 0.040, 0.025}}};
    case Sound::BrickHit:
      return {0.36F, {{0.0, 0.090, kE4, 300.0, 1.0, 0.45, 0.005, 0.045, 0.030}}};
    case Sound::BrickRemoved:
      return {0.32F,
              {{0.000, 0.120, kC6, kC6, 1.0, 0.10, 0.005, 0.070, 0.040},
               {0.045, 0.150, kE6, kE6, 0.9, 0.10, 0.005, 0.080, 0.050}}};
    case Sound::Miss:
      return {0.38F,
              {{0.00, 0.200, kG4, kG4, 1.0, 0.25, 0.008, 0.250, 0.060},
               {0.18, 0.200, kE4, kE4, 1.0, 0.25, 0.008, 0.250, 0.060},
               {0.36, 0.550, kC4, 196.0, 1.0, 0.25, 0.010, 0.400, 0.200}}};
    case Sound::StageChange:
      return {0.36F,
              {{0.00, 0.220, kC5, kC5, 1.0, 0.15, 0.006, 0.150, 0.060},
               {0.10, 0.220, kE5, kE5, 1.0, 0.15, 0.006, 0.150, 0.060},
               {0.20, 0.220, kG5, kG5, 1.0, 0.15, 0.006, 0.150, 0.060},
               {0.30, 0.350, kC6, kC6, 1.0, 0.10, 0.006, 0.200, 0.120}}};
    case Sound::Win:
      return {0.40F,
              {{0.00, 0.160, kC5, kC5, 1.0, 0.20, 0.006, 0.150, 0.050},
               {0.12, 0.160, kE5, kE5, 1.0, 0.20, 0.006, 0.150, 0.050},
               {0.24, 0.160, kG5, kG5, 1.0, 0.20, 0.006, 0.150, 0.050},
               {0.38, 0.620, kC5, kC5, 0.6, 0.15, 0.010, 0.450, 0.250},
               {0.38, 0.620, kG5, kG5, 0.5, 0.10, 0.010, 0.450, 0.250},
               {0.38, 0.620, kC6, kC6, 0.6, 0.10, 0.010, 0.450, 0.250},
               {0.38, 0.620, kE6, kE6, 0.3, 0.00, 0.010, 0.450, 0.250}}};
  }
  return {0.0F, {}};
}

double RaisedCosine(double t, double span) {
  if (t >= span) {
    return 1.0;
  }
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / span);
}

// A point turning on the unit circle: one complex multiplication a frame
// instead of a sine and a cosine, so that the whole bank is made in a few
// milliseconds while the window opens.
struct Turning {
  double re;
  double im;
  static Turning At(double angle) { return {std::cos(angle), std::sin(angle)}; }
  void TurnBy(const Turning& by) {
    const double r = re * by.re - im * by.im;
    im = re * by.im + im * by.re;
    re = r;
  }
};

void AddNote(std::vector<double>& mix, const Note& note, int sampleRate) {
  const double rate = sampleRate;
  const double dt = 1.0 / rate;
  const auto first = static_cast<std::size_t>(std::ceil(note.at * rate));
  const double t0 = static_cast<double>(first) * dt - note.at;
  // The phase of a pitch gliding evenly from `from` to `to`, taken at the
  // note's own time so that every rate plays the same wave:
  // 2 pi (from t + glide t^2 / 2). From one frame to the next it grows by a
  // step that itself grows by the same amount every frame.
  const double glide = (note.to - note.from) / note.length;
  const double tau = 2.0 * std::numbers::pi;
  Turning wave = Turning::At(tau * (note.from * t0 + 0.5 * glide * t0 * t0));
  Turning step = Turning::At(tau * (note.from * dt + glide * t0 * dt + 0.5 * glide * dt * dt));
  const Turning stepGrowth = Turning::At(tau * glide * dt * dt);
  // The decay from one frame to the next, likewise one multiplication.
  const double fall = std::exp(-dt / note.decay);
  double decay = std::exp(-t0 / note.decay);
  for (std::size_t i = first; i < mix.size(); ++i) {
    const double t = static_cast<double>(i) * dt - note.at;
    if (t >= note.length) {
      break;
    }
    const double envelope =
        RaisedCosine(t, note.attack) * decay * RaisedCosine(note.length - t, note.release);
    // The second harmonic, sin 2x = 2 sin x cos x.
    const double second = 2.0 * wave.im * wave.re;
    mix[i] += note.loudness * envelope * (wave.im + note.overtone * second) / (1.0 + note.overtone);
    wave.TurnBy(step);
    step.TurnBy(stepGrowth);
    decay *= fall;
  }
}

std::vector<float> Make(const Recipe& recipe, int sampleRate) {
  double end = 0.0;
  for (const Note& note : recipe.notes) {
    end = std::max(end, note.at + note.length);
  }
  // One frame past the last note's end, where every note is back at zero.
  std::vector<double> mix(static_cast<std::size_t>(std::ceil(end * sampleRate)) + 1, 0.0);
  for (const Note& note : recipe.notes) {
    AddNote(mix, note, sampleRate);
  }
  double peak = 0.0;
  for (const double sample : mix) {
    peak = std::max(peak, std::abs(sample));
  }
  const double scale = peak > 0.0 ? recipe.level / peak : 0.0;
  std::vector<float> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(),
                 [scale](double sample) { return static_cast<float>(sample * scale); });
  return samples;
}

}  // namespace

SoundBank::SoundBank(int sampleRate) : rate(std::max(sampleRate, 8000)) {
  for (std::size_t i = 0; i < kSounds; ++i) {
    sounds[i] = Make(RecipeOf(static_cast<Sound>(i)), rate);
  }
}

}  // namespace korrandel
