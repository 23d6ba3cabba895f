// Benchmark of the real window's present step: Form1::RefreshWindow, which
// repaints the field from the backing image, under Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <memory>

#include "desktop/pictures.h"
#include "harness/allocation_count.h"
#include "window/form1.h"

namespace korrandel::bench {

using harness::AllocationCount;

namespace {

// The window as it stands in play: shown, the title picture hidden, the
// field drawn once.
std::unique_ptr<Form1> WindowInPlay() {
  QString missing;
  auto form = std::make_unique<Form1>(BuiltInPictures(&missing), Form1::Options{});
  form->show();
  form->SetVisible(ControlId::Picture2, false);
  for (std::int16_t row = 0; row < 32; ++row) {
    for (std::int16_t col = 0; col < 7; ++col) {
      form->BlitSprite(static_cast<std::int16_t>(64 * col), static_cast<std::int16_t>(16 * row), 64,
                       16, static_cast<std::int16_t>(64 * ((row + col) % 7)), 0);
    }
  }
  QApplication::processEvents();
  return form;
}

void BM_Present(benchmark::State& state) {
  const std::unique_ptr<Form1> form = WindowInPlay();
  std::int16_t ballX = 100;
  const std::uint64_t allocationsBefore = AllocationCount();
  for (auto _ : state) {
    // A ball that moves, as in a frame.
    ballX = static_cast<std::int16_t>(ballX == 400 ? 100 : ballX + 4);
    form->BlitSprite(ballX, 300, 16, 16, 78, 32);
    form->RefreshWindow();
  }
  state.counters["allocs_per_present"] =
      static_cast<double>(AllocationCount() - allocationsBefore) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace korrandel::bench
