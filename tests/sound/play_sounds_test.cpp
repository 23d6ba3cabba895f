// The listener: each kind of report plays its own sound, heard from the next
// block's first frame; a start plays none.
#include "sound/play_sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_bank.h"
#include "tests/sound/sound_test_support.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

// The frames rendered for each case: 10 ms at the bank's 48000 Hz. WhichSound takes this many
// frames from the front of a sound, so none may be shorter. The sound bank's test compares
// openings over the same 480 frames.
constexpr std::size_t kBlock = 480;

// Built on the first call and then shared, so the mixer and WhichSound read the same samples.
const SoundBank& Bank() {
  static const SoundBank bank(48000);
  return bank;
}

// Which sound a block is the opening of: "none" for silence, "unknown" if
// it opens no sound of the bank.
std::string WhichSound(std::span<const float> block) {
  bool silent = true;
  for (const float sample : block) {
    silent = silent && sample == 0.0F;
  }
  if (silent) {
    return "none";
  }
  for (const Sound sound : kEverySound) {
    const std::span<const float> opening = Bank().Samples(sound).first(block.size());
    bool same = true;
    for (std::size_t i = 0; i < block.size(); ++i) {
      // The tolerance allows for rounding only. The sound bank's test demands a difference above
      // 0.01 between two openings, so a block cannot match two sounds.
      same = same && std::fabs(block[i] - opening[i]) <= 1e-6F;
    }
    if (same) {
      return std::string(SoundName(sound));
    }
  }
  return "unknown";
}

struct ReportCase {
  const char* name;
  PlayReport report;
  const char* heard;
};

PlayReport Report(PlayReport::What what, std::int32_t points = 0) {
  PlayReport report;
  report.what = what;
  report.stage = 1;
  report.points = points;
  report.total = 120;
  return report;
}

class PlaySoundsTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(PlaySoundsTest, PlaysTheReportsSound) {
  Mixer mixer(Bank());
  PlaySounds sounds(mixer);
  // The report must come before Render: the block is compared from its first frame, so a sound
  // that began later in it would not line up with its opening.
  sounds.Happened(GetParam().report);
  std::vector<float> block(kBlock);
  mixer.Render(block.data(), kBlock);
  EXPECT_EQ(WhichSound(block), GetParam().heard);
}

using What = PlayReport::What;

// Points of 10 and 20 expect the same sound, so the value of a brick must not change what is
// heard. CaseName turns "first hit" into first_hit, since GoogleTest allows no spaces in case
// names.
INSTANTIATE_TEST_SUITE_P(
    EveryReport, PlaySoundsTest,
    ::testing::Values(ReportCase{"start", Report(What::Start), "none"},
                      ReportCase{"bar", Report(What::BarBounce), "Bar"},
                      ReportCase{"wall", Report(What::WallBounce), "Wall"},
                      ReportCase{"top", Report(What::TopBounce), "Top"},
                      ReportCase{"first hit", Report(What::BrickHit), "BrickHit"},
                      ReportCase{"brick of 10", Report(What::BrickRemoved, 10), "BrickRemoved"},
                      ReportCase{"brick of 20", Report(What::BrickRemoved, 20), "BrickRemoved"},
                      ReportCase{"miss", Report(What::Miss), "Miss"},
                      ReportCase{"stage cleared", Report(What::StageCleared), "StageChange"},
                      ReportCase{"win", Report(What::Win), "Win"}),
    CaseName{});

}  // namespace
}  // namespace korrandel
