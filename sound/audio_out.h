// AudioOut: the game's sounds out through SDL 2's audio, the one part of the
// sound room that knows SDL. It opens the system's default output with a
// small buffer, makes the sound bank at the rate the device runs at, and
// renders the mixer straight from SDL's audio callback: a sound asked for in
// a frame reaches the device with the next buffer the callback fills.
//
// While nothing is to be heard the output rests: its device is closed, for
// SDL's audio thread would otherwise go on waking for every buffer of
// silence. Running again opens it again at the rate the sounds were made for.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_bank.h"

namespace korrandel {

class AudioOut {
 public:
  // What SDL gave: its driver, the device's rate and channels, and the
  // frames of one buffer, the most a sound can wait for the device.
  struct Format {
    std::string driver;
    int rate = 0;
    int channels = 0;
    int bufferFrames = 0;
    double BufferMs() const { return rate > 0 ? 1000.0 * bufferFrames / rate : 0.0; }
  };

  static constexpr int kAskedRate = 48000;

  // The frames of one buffer asked of SDL's `driver` (its name, as
  // SDL_GetCurrentAudioDriver tells it) at `rate`. A device that insists on
  // another size is taken as it is.
  static int BufferFramesFor(std::string_view driver, int rate);

  // Opens the default output, not yet running. With no audio device or
  // sound server there is none, and `why` (when given) says why in one line.
  static std::unique_ptr<AudioOut> Open(std::string* why = nullptr);
  ~AudioOut();
  AudioOut(const AudioOut&) = delete;
  AudioOut& operator=(const AudioOut&) = delete;

  const Format& Got() const { return format; }
  // The sounds to play, the volume and the mute.
  Mixer& Sounds() { return *mixer; }
  const Mixer& Sounds() const { return *mixer; }

  // Runs: the callback fills every buffer, the device opened again first if
  // it rested. False, with `why`, when it cannot be opened any more.
  bool Run(std::string* why = nullptr);
  // Rests: the device closes, and whatever was playing is dropped.
  void Rest();
  bool Running() const { return device != 0 && running; }
  bool Resting() const { return device == 0; }

  // Buffers the callback has begun and filled so far. A sound asked for
  // when BuffersFilled() has just read n is in buffer n (counted from 0),
  // unless the callback had begun that one already, as BuffersBegun() read
  // once it is asked for tells (more than n): then it may be in n + 1.
  std::uint64_t BuffersBegun() const {
    // Read after the sounds asked for so far are out for the callback to
    // see: either it has them, or it begins no buffer unseen here.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return buffersBegun.load(std::memory_order_relaxed);
  }
  std::uint64_t BuffersFilled() const { return buffersFilled.load(std::memory_order_acquire); }

 private:
  AudioOut() = default;
  // Opens the device at `rate` with the buffer asked for, not running, and
  // notes what it gave.
  bool OpenDevice(int rate, int allowedChanges, std::string* why);
  static void Fill(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device = 0;
  Format format;
  std::optional<SoundBank> bank;
  std::optional<Mixer> mixer;
  // One buffer of mono frames, for a device of more than one channel.
  std::vector<float> mono;
  std::atomic<std::uint64_t> buffersBegun{0};
  std::atomic<std::uint64_t> buffersFilled{0};
  bool running = false;
  bool subsystem = false;  // SDL's audio is initialised for this output
};

}  // namespace korrandel
