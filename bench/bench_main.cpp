// korrandel_bench: Google Benchmark's runner, with a Qt application around it
// for the window's benchmark, on the offscreen platform unless
// QT_QPA_PLATFORM names another.
#include <benchmark/benchmark.h>

#include <cstdlib>

#ifdef KORRANDEL_BENCH_WINDOW
#include <QApplication>
#endif

int main(int argc, char* argv[]) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
#ifdef KORRANDEL_BENCH_WINDOW
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
#endif
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
