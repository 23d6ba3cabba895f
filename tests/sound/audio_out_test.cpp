// The sound out through SDL's disk output, which writes every buffer the
// callback fills to a file at the pace of a real device. A game of the
// shipped maps, played by the judge's player with the sound as the window
// plays it, is recorded there: each sound begins in the buffer that was next
// when its frame asked for it, or in the one after if the callback was
// filling that one right then; and the whole recording is the mixer's own sum
// of those starts, sample for sample.
#include "sound/audio_out.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/game.h"
#include "game/play_listener.h"
#include "harness/raster_platform.h"
#include "sound/mixer.h"
#include "sound/play_sounds.h"
#include "sound/sound_bank.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 600;  // of stage 1
// An outer limit only, for an output that would stop filling its buffers.
constexpr auto kPatience = std::chrono::minutes(2);

// Waits until the output has filled buffer `count`, or kPatience has passed.
void WaitForBuffers(const AudioOut& out, std::uint64_t count) {
  const auto giveUp = std::chrono::steady_clock::now() + kPatience;
  while (out.BuffersFilled() < count && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// The raster platform's game, a frame each time the output has filled a
// buffer, as a window paced by its own timer meets the buffers at any
// moment between two of them.
class PacedPlatform : public harness::RasterPlatform {
 public:
  explicit PacedPlatform(const AudioOut& output) : out(output) {}
  std::int16_t PumpEvents() override {
    WaitForBuffers(out, out.BuffersFilled() + 1);
    return RasterPlatform::PumpEvents();
  }
  const AudioOut& out;
};

// What the game asked to be heard, and the buffers it may be in: the one
// next when it was asked for, or the one after if the callback had begun
// that one already.
struct Asked {
  Sound sound;
  std::uint64_t first;
  std::uint64_t last;
};

class Recorder final : public PlayListener {
 public:
  explicit Recorder(AudioOut& output) : out(output), sounds(output.Sounds()) {}
  void Happened(const PlayReport& report) override {
    const std::uint64_t filled = out.BuffersFilled();
    sounds.Happened(report);
    const std::uint64_t begun = out.BuffersBegun();
    if (const std::optional<Sound> sound = PlaySounds::SoundFor(report.what)) {
      asked.push_back({*sound, filled, begun});
    }
  }
  AudioOut& out;
  PlaySounds sounds;
  std::vector<Asked> asked;
};

std::vector<float> ReadFloats(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples(fs::file_size(file) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()),
          static_cast<std::streamsize>(samples.size() * sizeof(float)));
  return samples;
}

// The mixer's output for `blocks` blocks of `frames`, each sound started at
// the block given.
std::vector<float> Model(const SoundBank& bank, float volume,
                         const std::vector<std::pair<std::size_t, Sound>>& starts,
                         std::size_t blocks, std::size_t frames) {
  Mixer mixer(bank);
  mixer.SetVolume(volume);
  std::vector<float> out(blocks * frames);
  std::size_t next = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (; next < starts.size() && starts[next].first == b; ++next) {
      mixer.Trigger(starts[next].second);
    }
    mixer.Render(out.data() + b * frames, frames);
  }
  return out;
}

bool SameBlocks(const std::vector<float>& a, const std::vector<float>& b, std::size_t from,
                std::size_t to, std::size_t frames) {
  for (std::size_t i = from * frames; i < to * frames; ++i) {
    if (std::fabs(a[i] - b[i]) > 1e-6F) {
      return false;
    }
  }
  return true;
}

// Whether the recording is the mixer's sum of the sounds asked for, each
// started in a buffer it may have been taken by, the callback's first buffer
// being block `lead` of the recording. Tries the buffers of each sound in
// turn, checking each time the blocks before it, which no later sound can
// touch.
bool Fits(const std::vector<Asked>& asked, const std::vector<float>& recorded, std::size_t lead,
          const SoundBank& bank, float volume, std::size_t frames) {
  const std::size_t blocks = recorded.size() / frames;
  std::vector<std::pair<std::size_t, Sound>> starts;
  const std::function<bool(std::size_t)> from = [&](std::size_t i) {
    if (i == asked.size()) {
      return SameBlocks(Model(bank, volume, starts, blocks, frames), recorded, 0, blocks, frames);
    }
    const std::size_t earliest = starts.empty() ? 0 : starts.back().first;
    for (std::size_t at = lead + asked[i].first; at <= lead + asked[i].last; ++at) {
      if (at < earliest || at >= blocks) {
        continue;
      }
      starts.emplace_back(at, asked[i].sound);
      if (SameBlocks(Model(bank, volume, starts, at, frames), recorded, 0, at, frames) &&
          from(i + 1)) {
        return true;
      }
      starts.pop_back();
    }
    return false;
  };
  return from(0);
}

TEST(AudioOutTest, EachSoundStartsWithinOneBufferOfItsFrame) {
  const fs::path folder =
      fs::temp_directory_path() / ("korrandel-sound-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "sound.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  fs::current_path(KORRANDEL_MAPS);

  std::string why;
  std::unique_ptr<AudioOut> out = AudioOut::Open(&why);
  ASSERT_TRUE(out) << why;
  const AudioOut::Format format = out->Got();
  ASSERT_EQ(format.channels, 1);
  EXPECT_LE(format.BufferMs(), 10.0) << format.bufferFrames << " frames at " << format.rate;
  const auto frames = static_cast<std::size_t>(format.bufferFrames);
  constexpr float kVolume = 0.8F;
  out->Sounds().SetVolume(kVolume);

  Recorder recorder(*out);
  PacedPlatform platform(*out);
  Game game(platform);
  platform.watched = &game.state;
  game.SetListener(&recorder);
  game.Form_Load();
  ASSERT_TRUE(out->Run());
  game.ゲーム開始_Click();
  platform.framesToPlay = kFrames;
  game.Timer1_Timer();
  // What plays on is kept too, to the end of the longest sound: as many
  // buffers more as it fills, and one for the buffer begun.
  std::size_t longest = 0;
  const SoundBank bank(format.rate);
  for (std::size_t i = 0; i < kSounds; ++i) {
    longest = std::max(longest, bank.Samples(static_cast<Sound>(i)).size());
  }
  WaitForBuffers(*out, out->BuffersFilled() + longest / frames + 2);
  out->Rest();
  const std::uint64_t filled = out->BuffersFilled();
  out.reset();
  ASSERT_GE(recorder.asked.size(), 10u) << "too little happened in " << kFrames << " frames";

  // The file begins with the silence the device played before it ran; the
  // callback's buffers follow, each whole, up to the device's closing.
  const std::vector<float> recorded = ReadFloats(file);
  fs::remove_all(folder);
  const std::size_t blocks = recorded.size() / frames;
  ASSERT_GE(blocks, filled);
  const bool found =
      Fits(recorder.asked, recorded, blocks - filled, SoundBank(format.rate), kVolume, frames);
  EXPECT_TRUE(found) << "no recording of the " << recorder.asked.size()
                     << " sounds, each in the buffer next when asked for or the one after, "
                        "matches what was played";
}

}  // namespace
}  // namespace korrandel
