// The sounds themselves: each starts and ends in silence with no click, stays
// well below full scale, lasts as long as its kind of event allows, and sounds
// the same whatever the output's rate.
#include "sound/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <tuple>

#include "tests/sound/sound_test_support.h"

namespace korrandel {
namespace {

// The output rates the audio device is likely to give.
constexpr int kRates[] = {44100, 48000};

// A step between neighbouring frames larger than this in a sound's first or
// last millisecond is heard as a click.
constexpr float kClickStep = 0.01F;
// The first and last frames are this close to zero.
constexpr float kEdge = 1e-3F;
// Every sound's peak stays below this, so eight at once are tamed gently.
constexpr float kPeakBound = 0.45F;
// ...and above this, so that it is heard at a moderate volume.
constexpr float kPeakHeard = 0.2F;

const SoundBank& BankAt(int rate) {
  static const SoundBank at44100(44100);
  static const SoundBank at48000(48000);
  return rate == 44100 ? at44100 : at48000;
}

float LargestStep(std::span<const float> samples) {
  float largest = 0.0F;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
  }
  return largest;
}

float Peak(std::span<const float> samples) {
  float peak = 0.0F;
  for (const float sample : samples) {
    peak = std::max(peak, std::fabs(sample));
  }
  return peak;
}

class SoundAtRateTest : public ::testing::TestWithParam<std::tuple<Sound, int>> {
 protected:
  std::span<const float> Samples() const {
    return BankAt(std::get<1>(GetParam())).Samples(std::get<0>(GetParam()));
  }
  std::size_t OneMillisecond() const {
    return static_cast<std::size_t>(std::get<1>(GetParam()) / 1000);
  }
};

TEST_P(SoundAtRateTest, StartsAndEndsInSilence) {
  const std::span<const float> samples = Samples();
  ASSERT_GT(samples.size(), 2 * OneMillisecond());
  EXPECT_LE(std::fabs(samples.front()), kEdge);
  EXPECT_LE(std::fabs(samples.back()), kEdge);
}

TEST_P(SoundAtRateTest, RisesAndFallsWithoutAClick) {
  const std::span<const float> samples = Samples();
  const std::size_t edge = OneMillisecond() + 1;
  ASSERT_GT(samples.size(), 2 * edge);
  EXPECT_LE(LargestStep(samples.first(edge)), kClickStep) << "at the start";
  EXPECT_LE(LargestStep(samples.last(edge)), kClickStep) << "at the end";
}

TEST_P(SoundAtRateTest, PeaksWellBelowFullScale) {
  const float peak = Peak(Samples());
  EXPECT_LE(peak, kPeakBound);
  EXPECT_GE(peak, kPeakHeard);
}

std::string SoundAtRateName(const ::testing::TestParamInfo<std::tuple<Sound, int>>& tested) {
  return std::string(SoundName(std::get<0>(tested.param))) + "_at_" +
         std::to_string(std::get<1>(tested.param));
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundAtRateTest,
                         ::testing::Combine(::testing::ValuesIn(kEverySound),
                                            ::testing::ValuesIn(kRates)),
                         SoundAtRateName);

// How long each sound may last, in seconds: the bounces and bricks are short
// so that a quick rally stays clear; the jingles may last about a second.
struct LengthCase {
  Sound sound;
  double shortest;
  double longest;
};

class SoundLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SoundLengthTest, LastsAsLongAsItsEventAllows) {
  for (const int rate : kRates) {
    const double seconds =
        static_cast<double>(BankAt(rate).Samples(GetParam().sound).size()) / rate;
    EXPECT_GE(seconds, GetParam().shortest) << rate << " Hz";
    EXPECT_LE(seconds, GetParam().longest) << rate << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(
    EverySound, SoundLengthTest,
    ::testing::Values(LengthCase{Sound::Bar, 0.03, 0.2}, LengthCase{Sound::Wall, 0.03, 0.2},
                      LengthCase{Sound::Top, 0.03, 0.2}, LengthCase{Sound::BrickHit, 0.03, 0.2},
                      LengthCase{Sound::BrickRemoved, 0.05, 0.3}, LengthCase{Sound::Miss, 0.3, 1.1},
                      LengthCase{Sound::StageChange, 0.3, 1.1}, LengthCase{Sound::Win, 0.3, 1.1}),
    [](const ::testing::TestParamInfo<LengthCase>& tested) {
      return std::string(SoundName(tested.param.sound));
    });

// The sound at 48000 Hz read at a time between its frames, by a straight
// line between the two frames around it.
float At(std::span<const float> samples, double frame) {
  const auto before = static_cast<std::size_t>(frame);
  if (before + 1 >= samples.size()) {
    return before < samples.size() ? samples[before] : 0.0F;
  }
  const auto share = static_cast<float>(frame - static_cast<double>(before));
  return samples[before] + share * (samples[before + 1] - samples[before]);
}

class SoundAcrossRatesTest : public ::testing::TestWithParam<Sound> {};

// The same notes at the same times whatever the rate: each frame at 44100 Hz
// matches the 48000 Hz sound at that moment, within what the straight line
// between frames misses.
TEST_P(SoundAcrossRatesTest, SoundsTheSameAtEveryRate) {
  const std::span<const float> at44100 = BankAt(44100).Samples(GetParam());
  const std::span<const float> at48000 = BankAt(48000).Samples(GetParam());
  EXPECT_NEAR(static_cast<double>(at44100.size()) / 44100.0,
              static_cast<double>(at48000.size()) / 48000.0, 0.001);
  float largest = 0.0F;
  for (std::size_t i = 0; i < at44100.size(); ++i) {
    const double frame = static_cast<double>(i) * 48000.0 / 44100.0;
    largest = std::max(largest, std::fabs(at44100[i] - At(at48000, frame)));
  }
  EXPECT_LE(largest, 0.01F);
}

INSTANTIATE_TEST_SUITE_P(EverySound, SoundAcrossRatesTest, ::testing::ValuesIn(kEverySound),
                         SoundCaseName{});

// Each event has its own sound, a two-hit brick's first hit too: no two
// sounds open alike, so the ear (and the listener's test) tells them apart.
TEST(SoundBankTest, NoTwoSoundsOpenAlike) {
  const SoundBank& bank = BankAt(48000);
  constexpr std::size_t kOpening = 480;
  for (const Sound one : kEverySound) {
    for (const Sound other : kEverySound) {
      if (SoundIndex(one) >= SoundIndex(other)) {
        continue;
      }
      const std::span<const float> a = bank.Samples(one).first(kOpening);
      const std::span<const float> b = bank.Samples(other).first(kOpening);
      float difference = 0.0F;
      for (std::size_t i = 0; i < kOpening; ++i) {
        difference = std::max(difference, std::fabs(a[i] - b[i]));
      }
      EXPECT_GT(difference, 0.01F) << SoundName(one) << " and " << SoundName(other);
    }
  }
}

}  // namespace
}  // namespace korrandel
