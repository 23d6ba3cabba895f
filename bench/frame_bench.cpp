// Benchmarks of the game's own work, without Qt, drawn through the window's
// own canvas: one whole frame mid-stage beside the floor of plain memcpy of
// the very rows that frame copies, a frame presented to a screen image
// without and with the run-ahead, and a frame that reads its map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "harness/allocation_count.h"
#include "harness/mid_stage.h"
#include "screen/canvas.h"

namespace korrandel::bench {

using harness::AllocationCount;
using harness::CopiedRow;
using harness::MidStage;

namespace {

using Clock = std::chrono::steady_clock;

MidStage& Play() {
  static MidStage play(KORRANDEL_MAPS);
  return play;
}

// The rows that one frame copies, noted while it runs.
std::vector<CopiedRow> RowsOfOneFrame(MidStage& play) {
  play.Rewind();
  play.platform.rows.clear();
  play.platform.noting = true;
  play.PlayFrames(1);
  play.platform.noting = false;
  play.Rewind();
  return play.platform.rows;
}

void CopyRows(const std::vector<CopiedRow>& rows) {
  for (const CopiedRow& row : rows) {
    std::memcpy(row.to, row.from, row.bytes);
  }
  benchmark::ClobberMemory();
}

// One frame, and right after it, timed apart, the same rows copied with
// memcpy. The iteration time is the frame's; the counters give the floor and
// the frame's cost as a multiple of it.
void BM_Frame(benchmark::State& state) {
  MidStage& play = Play();
  const std::vector<CopiedRow> rows = RowsOfOneFrame(play);
  std::int64_t bytes = 0;
  for (const CopiedRow& row : rows) {
    bytes += static_cast<std::int64_t>(row.bytes);
  }

  Clock::duration frameTime{}, floorTime{};
  int inStretch = 0;
  const std::uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    const auto begin = Clock::now();
    play.PlayFrames(1);
    const auto frameDone = Clock::now();
    CopyRows(rows);
    const auto floorDone = Clock::now();
    frameTime += frameDone - begin;
    floorTime += floorDone - frameDone;
    state.SetIterationTime(std::chrono::duration<double>(frameDone - begin).count());
    if (++inStretch == MidStage::kStretch) {
      inStretch = 0;
      play.Rewind();
    }
  }
  const std::uint64_t allocations = AllocationCount() - allocationsBefore;
  play.Rewind();
  if (!play.Undisturbed()) {
    state.SkipWithError("a message interrupted the frames");
  }

  const auto iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["rows"] = static_cast<double>(rows.size());
  state.counters["floor_us"] =
      std::chrono::duration<double, std::micro>(floorTime).count() / iterations;
  state.counters["x_floor"] = std::chrono::duration<double>(frameTime).count() /
                              std::chrono::duration<double>(floorTime).count();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
}
BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One frame as the window presents it, onto a screen image, without and with
// the run-ahead's frame on its copy (argument 1), which the window pays for
// each frame on top.
void BM_FramePresented(benchmark::State& state) {
  MidStage play(KORRANDEL_MAPS);
  ScreenImage screen(play.platform.canvas.Image());
  play.platform.screen = &screen;
  if (state.range(0) != 0) {
    play.platform.runAhead.emplace(play.platform.canvas);
    play.platform.game = &play.game;
  }
  int inStretch = 0;
  const int aheadBefore = play.platform.picturesAhead;
  for (auto _ : state) {
    play.PlayFrames(1);
    benchmark::ClobberMemory();
    if (++inStretch == MidStage::kStretch) {
      inStretch = 0;
      play.Rewind();
    }
  }
  if (!play.Undisturbed()) {
    state.SkipWithError("a message interrupted the frames");
  }
  state.counters["ahead_share"] = static_cast<double>(play.platform.picturesAhead - aheadBefore) /
                                  static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePresented)->Arg(0)->Arg(1)->ArgName("run_ahead")->Unit(benchmark::kMicrosecond);

// The floor alone: memcpy of the rows of one frame.
void BM_FrameFloor(benchmark::State& state) {
  MidStage& play = Play();
  const std::vector<CopiedRow> rows = RowsOfOneFrame(play);
  for (auto _ : state) {
    CopyRows(rows);
  }
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

// A frame that reads its stage's map, as the first frame of a stage does:
// men1.map read, then the frame as any other.
void BM_FrameWithMapLoad(benchmark::State& state) {
  MidStage& play = Play();
  const std::uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    play.game.state.mapLoaded = 0;
    play.PlayFrames(1);
    benchmark::ClobberMemory();
    play.Rewind();
  }
  state.counters["allocs_per_load"] = static_cast<double>(AllocationCount() - allocationsBefore) /
                                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWithMapLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace korrandel::bench
