// The audio callback's work: one 480-frame block (10 ms at 48000 Hz) mixed
// with all eight voices playing the longest sound, through the limiter. And
// SDL's start-up as the window meets it: the audio output opened (SDL's
// audio started, the device opened, the sounds made at its rate), run and
// closed again.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_out.h"
#include "sound/mixer.h"
#include "sound/sound_bank.h"

namespace korrandel::bench {

namespace {

constexpr std::size_t kBlock = 480;
// Blocks between two rounds of triggers: 0.4 s, well inside the win's second,
// so every voice plays through every timed block.
constexpr int kBlocksPerRound = 40;

void FillVoices(Mixer& mixer) {
  for (std::size_t i = 0; i < Mixer::kVoices; ++i) {
    mixer.Trigger(Sound::Win);
  }
}

void BM_MixerRender(benchmark::State& state) {
  const SoundBank bank(48000);
  Mixer mixer(bank);
  std::vector<float> out(kBlock);
  FillVoices(mixer);
  int block = 0;
  for (auto _ : state) {
    if (++block == kBlocksPerRound) {
      block = 0;
      FillVoices(mixer);
    }
    mixer.Render(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
}
BENCHMARK(BM_MixerRender);

void BM_AudioOutOpen(benchmark::State& state) {
  for (auto _ : state) {
    std::string why;
    std::unique_ptr<AudioOut> out = AudioOut::Open(&why);
    if (!out) {
      state.SkipWithError(("no audio output: " + why).c_str());
      break;
    }
    out->Run();
    benchmark::DoNotOptimize(out.get());
  }
}
BENCHMARK(BM_AudioOutOpen)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace korrandel::bench
