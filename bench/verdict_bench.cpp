// The stage editor's verdict after a change, on Qt's thread pool: all 158
// games again after a change of stage 1, and the games that reach it after a
// change of stage 3. The goal is the whole verdict within a second on four
// cores; the thread pool has as many threads as the machine has cores.
// Beside it the mend (judge/mend.h) of a set one cell away from passing, on
// as many threads as given: a brick of stage 1 turned two-hit, and stage 2
// one brick short. The goal is under 10 seconds on four threads.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QThreadPool>

#include "editor/stage_text.h"
#include "editor/verdict_runner.h"
#include "judge/mend.h"

namespace korrandel::bench {

namespace {

// Judges the shipped set and the same set with a cell of `stage` outside the
// walls made solid (a change that plays alike),
// by turns: each judgement plays what the change touches.
void Judge(benchmark::State& state, int stage) {
  QThreadPool::globalInstance()->setMaxThreadCount(static_cast<int>(state.range(0)));
  const QTemporaryDir scratch;
  editor::VerdictRunner runner(scratch.path());
  const editor::StageTexts shipped = editor::ReadStageSet(KORRANDEL_MAPS);
  const editor::StageTexts changed =
      editor::Apply(shipped, {stage - 1, 0, 0, 9, editor::Reach::Cell, false});
  runner.Judge(shipped);
  runner.WaitForVerdict();
  bool turn = false;
  for (auto _ : state) {
    runner.Judge(turn ? shipped : changed);
    runner.WaitForVerdict();
    turn = !turn;
  }
  QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
}

void BM_VerdictAfterAChangeOfStage1(benchmark::State& state) {
  Judge(state, 1);
}
void BM_VerdictAfterAChangeOfStage3(benchmark::State& state) {
  Judge(state, 3);
}

// Mends the fixture `name`, checking that it mends it with one cell.
void MendOneCellAway(benchmark::State& state, const char* name) {
  const judge::StageMaps maps = judge::ReadStageMaps(std::string(KORRANDEL_FIXTURES) + "/" + name);
  const std::atomic<bool> cancel = false;
  for (auto _ : state) {
    const QTemporaryDir scratch;
    judge::MendOptions options;
    options.scratch = scratch.path().toStdString();
    options.threads = static_cast<int>(state.range(0));
    const judge::MendResult result = judge::MendSet(maps, options, {}, cancel);
    if (result.end != judge::MendResult::End::Mended || result.changed != 1) {
      state.SkipWithError(judge::DescribeMend(result).c_str());
      return;
    }
    state.counters["games"] = static_cast<double>(result.games);
  }
}

void BM_MendABrickTurnedTwoHit(benchmark::State& state) {
  MendOneCellAway(state, "a-blue-brick");
}
void BM_MendAStageOneBrickShort(benchmark::State& state) {
  MendOneCellAway(state, "a-brick-short");
}

}  // namespace

BENCHMARK(BM_MendABrickTurnedTwoHit)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_MendAStageOneBrickShort)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_VerdictAfterAChangeOfStage1)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);
BENCHMARK(BM_VerdictAfterAChangeOfStage3)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(4);

}  // namespace korrandel::bench
