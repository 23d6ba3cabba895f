// The buffer the output asks of each of SDL's drivers: 10 to 20 ms under a
// sound server, which plays silence whenever SDL's thread is late by more
// than the buffer; 5 to 10 ms straight to a card, where a smaller buffer
// makes each sound earlier.
#include <gtest/gtest.h>

#include <string>

#include "sound/audio_out.h"

namespace korrandel {
namespace {

struct Asked {
  const char* driver;
  int rate;
  int frames;
};

class BufferChoiceTest : public ::testing::TestWithParam<Asked> {};

TEST_P(BufferChoiceTest, AsksTheFramesOfItsDriverAndRate) {
  const Asked& asked = GetParam();
  EXPECT_EQ(AudioOut::BufferFramesFor(asked.driver, asked.rate), asked.frames);
}

std::string CaseName(const ::testing::TestParamInfo<Asked>& info) {
  const std::string driver = *info.param.driver != '\0' ? info.param.driver : "unnamed";
  const int rate = info.param.rate;
  return driver + "_" + (rate > 0 ? std::to_string(rate) : "norate" + std::to_string(-rate));
}

INSTANTIATE_TEST_SUITE_P(Table, BufferChoiceTest,
                         ::testing::Values(
                             // The servers: 10.7 ms at 48000 Hz.
                             Asked{"pulseaudio", 48000, 512}, Asked{"pulseaudio", 44100, 512},
                             Asked{"pulseaudio", 96000, 1024}, Asked{"pulseaudio", 192000, 2048},
                             Asked{"pulseaudio", 22050, 256}, Asked{"pulseaudio", 8000, 128},
                             Asked{"pipewire", 48000, 512}, Asked{"pipewire", 44100, 512},
                             Asked{"pipewire", 96000, 1024}, Asked{"pipewire", 8000, 128},
                             // Straight to the card: 5.3 ms at 48000 Hz, as before.
                             Asked{"alsa", 48000, 256}, Asked{"alsa", 44100, 256},
                             Asked{"alsa", 96000, 512}, Asked{"alsa", 22050, 128},
                             Asked{"alsa", 8000, 64},
                             // SDL's own outputs, and a driver of no known kind.
                             Asked{"disk", 48000, 256}, Asked{"dummy", 48000, 256},
                             Asked{"jack", 48000, 256}, Asked{"", 48000, 256},
                             // A name is a server's only as SDL spells it.
                             Asked{"PulseAudio", 48000, 256}, Asked{"pulse", 48000, 256},
                             // No rate is taken for the rate the output asks for.
                             Asked{"pulseaudio", 0, 512}, Asked{"alsa", -1, 256}),
                         CaseName);

// Every rate a device may run at gets a power of two within the driver's
// range of times.
TEST(BufferChoiceTest, StaysWithinItsTimesAtEveryRate) {
  struct Range {
    const char* driver;
    double leastMs;
    double mostMs;
  };
  for (const Range range :
       {Range{"pulseaudio", 10.0, 20.0}, Range{"pipewire", 10.0, 20.0}, Range{"alsa", 5.0, 10.0}}) {
    for (int rate = 8000; rate <= 192000; rate += 25) {
      const int frames = AudioOut::BufferFramesFor(range.driver, rate);
      const double ms = 1000.0 * frames / rate;
      EXPECT_EQ(frames & (frames - 1), 0) << range.driver << " at " << rate << ": " << frames;
      EXPECT_GE(ms, range.leastMs) << range.driver << " at " << rate << ": " << frames;
      EXPECT_LT(ms, range.mostMs) << range.driver << " at " << rate << ": " << frames;
    }
  }
}

}  // namespace
}  // namespace korrandel
