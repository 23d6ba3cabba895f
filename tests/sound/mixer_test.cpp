// The mixer: however many sounds overlap nothing clips; mute and volume 0 are
// silence; a sound asked for starts at the next block's first frame, none
// lost; a ninth sound takes the oldest voice; the game's thread learns what
// is left to play; and the audio side allocates nothing.
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "harness/allocation_count.h"
#include "sound/sound_bank.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

constexpr int kRate = 48000;
// 10 ms at 48000 Hz, the audio callback's block.
constexpr std::size_t kBlock = 480;

const SoundBank& Bank() {
  static const SoundBank bank(kRate);
  return bank;
}

// The bank's frames of a sound from `from` on, zero past its end.
float SampleOf(Sound sound, std::size_t at) {
  const std::span<const float> samples = Bank().Samples(sound);
  return at < samples.size() ? samples[at] : 0.0F;
}

// The mixer's output over `blocks` blocks, the sounds of `triggers` asked for
// before the block of their number.
std::vector<float> Play(Mixer& mixer, const std::vector<std::pair<int, Sound>>& triggers,
                        int blocks, std::size_t block = kBlock) {
  std::vector<float> out(static_cast<std::size_t>(blocks) * block);
  for (int b = 0; b < blocks; ++b) {
    for (const auto& [at, sound] : triggers) {
      if (at == b) {
        mixer.Trigger(sound);
      }
    }
    mixer.Render(out.data() + static_cast<std::size_t>(b) * block, block);
  }
  return out;
}

std::vector<std::pair<int, Sound>> AllAt(int block, int times = 1) {
  std::vector<std::pair<int, Sound>> triggers;
  for (int t = 0; t < times; ++t) {
    for (const Sound sound : kEverySound) {
      triggers.emplace_back(block, sound);
    }
  }
  return triggers;
}

std::vector<std::pair<int, Sound>> Same(Sound sound, int block, int times) {
  return std::vector<std::pair<int, Sound>>(static_cast<std::size_t>(times), {block, sound});
}

std::vector<std::pair<int, Sound>> Staggered(int everyBlocks, int times) {
  std::vector<std::pair<int, Sound>> triggers;
  for (int t = 0; t < times; ++t) {
    triggers.emplace_back(t * everyBlocks, kEverySound[static_cast<std::size_t>(t) % kSounds]);
  }
  return triggers;
}

struct OverlapCase {
  const char* name;
  std::vector<std::pair<int, Sound>> triggers;
};

class MixerOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// At full volume every frame stays within [-1, 1], and the sounds are still
// heard loud: the limiter tames the sum, it does not silence it.
TEST_P(MixerOverlapTest, NeverLeavesFullScale) {
  Mixer mixer(Bank());
  const std::vector<float> out = Play(mixer, GetParam().triggers, 150);
  float peak = 0.0F;
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_LE(std::fabs(out[i]), 1.0F) << "frame " << i;
    peak = std::max(peak, std::fabs(out[i]));
  }
  EXPECT_GT(peak, 0.5F);
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, MixerOverlapTest,
    ::testing::Values(OverlapCase{"all eight at once", AllAt(0)},
                      OverlapCase{"the bar eight times at once", Same(Sound::Bar, 0, 8)},
                      OverlapCase{"the win eight times at once", Same(Sound::Win, 0, 8)},
                      OverlapCase{"thirty bricks beyond the voices",
                                  Same(Sound::BrickRemoved, 0, 30)},
                      OverlapCase{"all eight three times over", AllAt(0, 3)},
                      OverlapCase{"a sound every block", Staggered(1, 120)}),
    CaseName{});

// The limiter only tames a loud stretch: once it is over, a lone sound comes
// out untouched again.
TEST(MixerTest, LeavesALoneSoundUntouchedAfterALoudStretch) {
  Mixer mixer(Bank());
  std::vector<std::pair<int, Sound>> triggers = Same(Sound::Bar, 0, 8);
  triggers.emplace_back(100, Sound::Wall);
  const std::vector<float> out = Play(mixer, triggers, 110);
  float loud = 0.0F;
  for (std::size_t i = 0; i < kBlock * 10; ++i) {
    loud = std::max(loud, std::fabs(out[i]));
  }
  ASSERT_GT(loud, 0.9F) << "the bars together reach the limiter";
  for (std::size_t i = 100 * kBlock; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], SampleOf(Sound::Wall, i - 100 * kBlock), 1e-6F) << "frame " << i;
  }
}

struct SilenceCase {
  const char* name;
  bool muted;
  float volume;
};

class MixerSilenceTest : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(MixerSilenceTest, RendersOnlyZeros) {
  Mixer mixer(Bank());
  mixer.SetMuted(GetParam().muted);
  mixer.SetVolume(GetParam().volume);
  const std::vector<float> out = Play(mixer, AllAt(0), 120);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], 0.0F) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Silence, MixerSilenceTest,
                         ::testing::Values(SilenceCase{"muted", true, 1.0F},
                                           SilenceCase{"volume 0", false, 0.0F},
                                           SilenceCase{"volume below 0", false, -0.5F},
                                           SilenceCase{"volume not a number", false,
                                                       std::numeric_limits<float>::quiet_NaN()}),
                         CaseName{});

// A lone sound comes out as the bank has it, scaled by the volume.
class MixerVolumeTest : public ::testing::TestWithParam<float> {};

TEST_P(MixerVolumeTest, ScalesALoneSound) {
  const float volume = GetParam();
  Mixer mixer(Bank());
  mixer.SetVolume(volume);
  const std::vector<float> out = Play(mixer, {{0, Sound::Win}}, 110);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], volume * SampleOf(Sound::Win, i), 1e-6F) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerVolumeTest, ::testing::Values(0.25F, 0.5F, 1.0F),
                         [](const ::testing::TestParamInfo<float>& tested) {
                           return "percent_" + std::to_string(static_cast<int>(
                                                   std::lround(tested.param * 100.0F)));
                         });

// A mute while a sound plays fades it out over that block: no step larger
// than the sound's own, and silence from the next block on.
TEST(MixerTest, MutesWithoutAClick) {
  Mixer mixer(Bank());
  std::vector<float> out = Play(mixer, {{0, Sound::Win}}, 20);
  mixer.SetMuted(true);
  out.resize(out.size() + 2 * kBlock);
  mixer.Render(out.data() + 20 * kBlock, kBlock);
  mixer.Render(out.data() + 21 * kBlock, kBlock);
  float ownStep = 0.0F;
  const std::span<const float> win = Bank().Samples(Sound::Win);
  for (std::size_t i = 1; i < win.size(); ++i) {
    ownStep = std::max(ownStep, std::fabs(win[i] - win[i - 1]));
  }
  for (std::size_t i = 20 * kBlock; i < 21 * kBlock; ++i) {
    ASSERT_LE(std::fabs(out[i] - out[i - 1]), ownStep) << "frame " << i;
  }
  for (std::size_t i = 21 * kBlock - 1; i < out.size(); ++i) {
    ASSERT_EQ(out[i], 0.0F) << "frame " << i;
  }
}

// Whatever the block's size, a sound asked for before a block starts at its
// first frame; one asked for between blocks starts at the next block's first
// frame, over the one already playing.
class MixerHandOverTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(MixerHandOverTest, StartsAtTheNextBlocksFirstFrame) {
  const std::size_t block = GetParam();
  Mixer mixer(Bank());
  std::vector<float> out(2 * block);
  ASSERT_TRUE(mixer.Trigger(Sound::Bar));
  mixer.Render(out.data(), block);
  ASSERT_TRUE(mixer.Trigger(Sound::BrickRemoved));
  mixer.Render(out.data() + block, block);
  for (std::size_t i = 0; i < block; ++i) {
    ASSERT_EQ(out[i], SampleOf(Sound::Bar, i)) << "frame " << i;
  }
  for (std::size_t i = 0; i < block; ++i) {
    ASSERT_NEAR(out[block + i], SampleOf(Sound::Bar, block + i) + SampleOf(Sound::BrickRemoved, i),
                1e-6F)
        << "frame " << block + i;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, MixerHandOverTest, ::testing::Values(1, 64, 441, 480, 512),
                         [](const ::testing::TestParamInfo<std::size_t>& tested) {
                           return std::to_string(tested.param) + "_frames";
                         });

// The sum of the given sounds from the given block on, each from its start,
// times `volume`: what the mixer gives while the sum stays under its ceiling.
std::vector<float> Sum(const std::vector<std::pair<int, Sound>>& starts, int blocks, float volume) {
  std::vector<float> sum(static_cast<std::size_t>(blocks) * kBlock, 0.0F);
  for (const auto& [at, sound] : starts) {
    const std::size_t from = static_cast<std::size_t>(at) * kBlock;
    for (std::size_t i = from; i < sum.size(); ++i) {
      sum[i] += volume * SampleOf(sound, i - from);
    }
  }
  return sum;
}

// Quiet enough that eight sounds never reach the limiter.
constexpr float kQuiet = 0.1F;

// Eight sounds asked for between two blocks all start, none lost.
TEST(MixerTest, StartsEverySoundAskedForBetweenBlocks) {
  Mixer mixer(Bank());
  mixer.SetVolume(kQuiet);
  const std::vector<float> out = Play(mixer, AllAt(1), 110);
  const std::vector<float> expected = Sum(AllAt(1), 110, kQuiet);
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], expected[i], 1e-6F) << "frame " << i;
  }
}

// With every voice busy, a new sound takes the voice started longest ago:
// here the win, the oldest once the wall's tick has ended and its voice was
// taken again, gives way to the ninth sound.
TEST(MixerTest, ANinthSoundTakesTheOldestVoice) {
  Mixer mixer(Bank());
  mixer.SetVolume(kQuiet);
  std::vector<std::pair<int, Sound>> kept = {{0, Sound::Wall}};
  for (int i = 0; i < 7; ++i) {
    kept.emplace_back(8, i % 2 == 0 ? Sound::Miss : Sound::StageChange);
  }
  kept.emplace_back(9, Sound::Bar);
  std::vector<std::pair<int, Sound>> asked = kept;
  asked.insert(asked.begin() + 1, {0, Sound::Win});
  ASSERT_LT(Bank().Samples(Sound::Wall).size(), 8 * kBlock);

  const std::vector<float> out = Play(mixer, asked, 110);
  std::vector<float> expected = Sum(kept, 110, kQuiet);
  const std::vector<float> win = Sum({{0, Sound::Win}}, 9, kQuiet);
  for (std::size_t i = 0; i < win.size(); ++i) {
    expected[i] += win[i];
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_NEAR(out[i], expected[i], 1e-6F) << "frame " << i;
  }
}

// A hush stops what plays at the next block, and only that: a sound asked
// for after it, before that block, starts there as usual.
TEST(MixerTest, AHushStopsWhatPlaysButNotWhatComesAfter) {
  Mixer mixer(Bank());
  mixer.SetVolume(kQuiet);
  std::vector<float> out = Play(mixer, {{0, Sound::Win}, {0, Sound::Miss}}, 3);
  mixer.Hush();
  mixer.Trigger(Sound::Bar);
  out.resize(out.size() + 40 * kBlock);
  for (int b = 0; b < 40; ++b) {
    mixer.Render(out.data() + (3 + static_cast<std::size_t>(b)) * kBlock, kBlock);
  }
  const std::vector<float> bar = Sum({{0, Sound::Bar}}, 40, kQuiet);
  for (std::size_t i = 0; i < bar.size(); ++i) {
    ASSERT_NEAR(out[3 * kBlock + i], bar[i], 1e-6F) << "frame " << i << " after the hush";
  }
}

// The requests waiting between two blocks are bounded: past that, a request
// is refused (and that sound dropped) until a block takes them.
// What is left to play, as the game's thread reads it: nothing to tell
// while a sound waits for its first block, then the frames of the longest
// sound playing, down to 0 once every sound has ended or been hushed.
TEST(MixerTest, TellsTheFramesLeftToPlay) {
  Mixer mixer(Bank());
  std::vector<float> out(kBlock);
  EXPECT_EQ(mixer.FramesLeft(), 0u);
  const std::size_t win = Bank().Samples(Sound::Win).size();
  const std::size_t wall = Bank().Samples(Sound::Wall).size();
  mixer.Trigger(Sound::Wall);
  mixer.Trigger(Sound::Win);
  EXPECT_EQ(mixer.FramesLeft(), std::nullopt);
  mixer.Render(out.data(), kBlock);
  EXPECT_EQ(mixer.FramesLeft(), win - kBlock);
  mixer.Render(out.data(), kBlock);
  EXPECT_EQ(mixer.FramesLeft(), win - 2 * kBlock);
  // A short sound asked for meanwhile waits, then leaves the longest as it was.
  mixer.Trigger(Sound::Wall);
  EXPECT_EQ(mixer.FramesLeft(), std::nullopt);
  mixer.Render(out.data(), kBlock);
  EXPECT_EQ(mixer.FramesLeft(), win - 3 * kBlock);
  ASSERT_GT(win, wall + 3 * kBlock);
  std::size_t played = 3 * kBlock;
  for (; played < win; played += kBlock) {
    EXPECT_GT(mixer.FramesLeft().value_or(0), 0u) << played;
    mixer.Render(out.data(), kBlock);
  }
  EXPECT_EQ(mixer.FramesLeft(), 0u);

  mixer.Trigger(Sound::Miss);
  mixer.Render(out.data(), kBlock);
  EXPECT_GT(mixer.FramesLeft().value_or(0), 0u);
  mixer.Hush();
  mixer.Render(out.data(), kBlock);
  EXPECT_EQ(mixer.FramesLeft(), 0u);
}

TEST(MixerTest, RefusesRequestsOnlyWhileTheyAreFull) {
  Mixer mixer(Bank());
  for (std::size_t i = 0; i < Mixer::kRequests; ++i) {
    ASSERT_TRUE(mixer.Trigger(Sound::Wall)) << "request " << i;
  }
  EXPECT_FALSE(mixer.Trigger(Sound::Wall));
  std::vector<float> out(kBlock);
  mixer.Render(out.data(), kBlock);
  EXPECT_TRUE(mixer.Trigger(Sound::Wall));
}

// The audio callback and the game's requests never allocate.
TEST(MixerTest, AllocatesNothingToTriggerOrRender) {
  Mixer mixer(Bank());
  std::vector<float> out(kBlock);
  const std::uint64_t before = harness::AllocationCount();
  for (int b = 0; b < 200; ++b) {
    for (const Sound sound : kEverySound) {
      mixer.Trigger(sound);
    }
    mixer.SetVolume(b % 2 == 0 ? 0.5F : 1.0F);
    mixer.SetMuted(b % 7 == 0);
    mixer.Render(out.data(), kBlock);
  }
  EXPECT_EQ(harness::AllocationCount(), before);
}

}  // namespace
}  // namespace korrandel
