// Nothing in a frame allocates: a game mid-stage on the Qt-free platform,
// with the damage record the window keeps, plays frames while a counting
// operator new (allocation_count.cpp) watches. Also the window's share of a
// frame that is not Qt's own painting: the copies, lines and damage record.
#include <gtest/gtest.h>

#include "harness/mid_stage.h"
#include "tests/support/allocation_count.h"
#include "window/raster.h"

namespace korrandel::testing {
namespace {

TEST(FrameAllocationTest, FramesMidStageAllocateNothing) {
  MidStage play(KORRANDEL_MAPS);
  const std::uint64_t before = AllocationCount();
  for (int frame = 0; frame < MidStage::kStretch; ++frame) {
    play.game.RunFrame();
  }
  EXPECT_EQ(AllocationCount() - before, 0u);
  EXPECT_TRUE(play.Undisturbed());
}

TEST(FrameAllocationTest, WorkingOutWhatChangedAllocatesNothing) {
  MidStage play(KORRANDEL_MAPS);
  Raster shown(play.platform.backing);
  play.platform.shown = &shown;
  const std::uint64_t before = AllocationCount();
  for (int frame = 0; frame < MidStage::kStretch; ++frame) {
    play.game.RunFrame();
  }
  EXPECT_EQ(AllocationCount() - before, 0u);
}

TEST(FrameAllocationTest, TheCounterSeesAnAllocation) {
  const std::uint64_t before = AllocationCount();
  auto* value = new int(3);
  EXPECT_EQ(AllocationCount() - before, 1u);
  delete value;
}

}  // namespace
}  // namespace korrandel::testing
