// korrandel_frame_cost: one frame's cost mid-stage, the frame that
// korrandel_bench's BM_Frame times (a game of stage 1 some hundreds of frames
// in, drawn through the window's own canvas, put back to the start of its
// stretch every kStretch frames), here timed frame by frame without Google
// Benchmark, so that the same source builds natively and with emscripten's
// em++ for node. Beside it, the floor: the very rows that frame copies,
// copied with memcpy. scripts/bench-web prints the native and the
// WebAssembly figures side by side.
//
// Usage: korrandel_frame_cost MAPS [FRAMES]
// It prints one line of JSON: where it ran, the frames timed, and the mean,
// median and 99th percentile of a frame and the mean of its floor, in
// microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "harness/mid_stage.h"

namespace {

using korrandel::harness::CopiedRow;
using korrandel::harness::MidStage;
using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;

constexpr int kDefaultFrames = 20000;

#ifdef __EMSCRIPTEN__
constexpr const char* kWhere = "wasm";
#else
constexpr const char* kWhere = "native";
#endif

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

// Keeps the compiler from dropping copies nobody reads.
volatile unsigned char sink = 0;

double Percentile(std::vector<double> sorted, double share) {
  const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
  return sorted[at];
}

int Measure(const std::string& maps, int frames) {
  MidStage play(maps);
  const std::vector<CopiedRow> rows = RowsOfOneFrame(play);
  // One stretch first, for the caches and the engine's tiers.
  play.PlayFrames(MidStage::kStretch);
  play.Rewind();

  std::vector<double> frameTimes;
  frameTimes.reserve(static_cast<std::size_t>(frames));
  double floorTotal = 0;
  int inStretch = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const auto begin = Clock::now();
    play.PlayFrames(1);
    const auto frameDone = Clock::now();
    for (const CopiedRow& row : rows) {
      std::memcpy(row.to, row.from, row.bytes);
    }
    if (!rows.empty()) {
      sink = static_cast<unsigned char>(sink + *reinterpret_cast<const unsigned char*>(rows[0].to));
    }
    const auto floorDone = Clock::now();
    frameTimes.push_back(Microseconds(frameDone - begin).count());
    floorTotal += Microseconds(floorDone - frameDone).count();
    if (++inStretch == MidStage::kStretch) {
      inStretch = 0;
      play.Rewind();
    }
  }
  if (!play.Undisturbed()) {
    std::fprintf(stderr, "korrandel_frame_cost: a message interrupted the frames\n");
    return 1;
  }
  double total = 0;
  for (const double time : frameTimes) {
    total += time;
  }
  std::sort(frameTimes.begin(), frameTimes.end());
  std::printf(
      "{\"where\": \"%s\", \"frames\": %d, \"mean_us\": %.3f, \"p50_us\": %.3f, "
      "\"p99_us\": %.3f, \"floor_us\": %.3f}\n",
      kWhere, frames, total / frames, Percentile(frameTimes, 0.5), Percentile(frameTimes, 0.99),
      floorTotal / frames);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: korrandel_frame_cost MAPS [FRAMES]\n");
    return 2;
  }
  const int frames = argc == 3 ? std::atoi(argv[2]) : kDefaultFrames;
  if (frames < 1) {
    std::fprintf(stderr, "korrandel_frame_cost: FRAMES must be a positive number\n");
    return 2;
  }
  try {
    return Measure(argv[1], frames);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel_frame_cost: %s\n", error.what());
    return 1;
  }
}
