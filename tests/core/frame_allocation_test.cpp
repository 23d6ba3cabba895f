// Nothing in a frame allocates: a game mid-stage on the Qt-free platform,
// drawing and presenting through the window's own canvas, plays frames while
// a counting operator new (allocation_count.cpp) watches. Also the window's
// share of a frame that is not Qt's own painting: the copies, lines, damage
// record and screen image, the run-ahead's frame on its copy, and the sounds
// the frames ask the mixer for.
#include <gtest/gtest.h>

#include <optional>

#include "harness/allocation_count.h"
#include "harness/mid_stage.h"
#include "screen/canvas.h"
#include "sound/mixer.h"
#include "sound/play_sounds.h"
#include "sound/sound_bank.h"
#include "tests/support/case_names.h"

namespace korrandel::testing {

using namespace korrandel::harness;  // NOLINT(google-build-using-namespace)
using namespace korrandel::judge;  // NOLINT(google-build-using-namespace)
namespace {

// name: how the frames are presented
// screen: to a screen image, as the window does
// runAhead: with the next frame played ahead on a copy
// sounds: with the window's listener that asks the mixer for each sound
struct Presenting {
  const char* name;
  bool screen;
  bool runAhead;
  bool sounds = false;
};

// The sound's listener, counting what it hears.
class CountedSounds final : public PlayListener {
 public:
  explicit CountedSounds(Mixer& mixer) : sounds(mixer) {}
  void Happened(const PlayReport& report) override {
    ++reports;
    sounds.Happened(report);
  }
  PlaySounds sounds;
  int reports = 0;
};

class FrameAllocationTest : public ::testing::TestWithParam<Presenting> {};

TEST_P(FrameAllocationTest, FramesMidStageAllocateNothing) {
  MidStage play(KORRANDEL_MAPS);
  std::optional<ScreenImage> screen;
  if (GetParam().screen) {
    screen.emplace(play.platform.canvas.Image());
    play.platform.screen = &*screen;
  }
  if (GetParam().runAhead) {
    play.platform.runAhead.emplace(play.platform.canvas);
    play.platform.game = &play.game;
    // The first speculative frame takes the game's strings once.
    play.PlayFrames(1);
  }
  const SoundBank bank(48000);
  Mixer mixer(bank);
  CountedSounds sounds(mixer);
  if (GetParam().sounds) {
    play.game.SetListener(&sounds);
  }
  const int refreshesBefore = play.platform.refreshes;
  const std::uint64_t before = AllocationCount();
  play.PlayFrames(MidStage::kStretch);
  EXPECT_EQ(AllocationCount() - before, 0u);
  // Every frame of the stretch was played and presented.
  EXPECT_EQ(play.platform.refreshes - refreshesBefore, MidStage::kStretch);
  EXPECT_TRUE(play.Undisturbed());
  if (GetParam().sounds) {
    EXPECT_GT(sounds.reports, 0) << "nothing to hear in the stretch";
  }
}

INSTANTIATE_TEST_SUITE_P(Presents, FrameAllocationTest,
                         ::testing::Values(Presenting{"not presented", false, false},
                                           Presenting{"to a screen image", true, false},
                                           Presenting{"with run-ahead", true, true},
                                           Presenting{"with sounds", true, true, true}),
                         CaseName{});

TEST(AllocationCounterTest, SeesAnAllocation) {
  const std::uint64_t before = AllocationCount();
  auto* value = new int(3);
  EXPECT_EQ(AllocationCount() - before, 1u);
  delete value;
}

}  // namespace
}  // namespace korrandel::testing
