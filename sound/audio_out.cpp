#include "sound/audio_out.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace korrandel {

namespace {

void SayNothing(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                const char* /*format*/, ...) {}

// ALSA tells every card it looks for and does not find on standard error,
// eight lines on a machine without one, where the game says in one line that
// it plays silent. So, in the ALSA library SDL has loaded, the handler of
// those messages is one that says nothing; SDL's own error still says why.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (alsa == nullptr) {
    return;
  }
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto* set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&SayNothing);
  }
  // Only this reference goes; SDL keeps the library loaded.
  dlclose(alsa);
}

}  // namespace

namespace {

void Explain(std::string* why, const char* what) {
  if (why != nullptr) {
    *why = std::string(what) + ": " + SDL_GetError();
  }
}

}  // namespace

int AudioOut::BufferFramesFor(std::string_view driver, int rate) {
  // Under a sound server SDL's buffer is all of the game's stream that the
  // server holds: PulseAudio takes it for the stream's target length,
  // PipeWire for its node's latency. When SDL's thread wakes later than that,
  // as it does on a loaded machine, the server plays silence in the middle of
  // a sound, a click. With 5 ms that happened dozens of times a minute on a
  // busy machine, to a bare stream of that buffer as much as to the game's;
  // 10 ms rode out nearly all such wakes (docs/performance.md), and more
  // would only make every sound later.
  // Straight to the card (ALSA, and SDL's own outputs) SDL keeps two buffers
  // in the card's ring, and 5 ms stays.
  const bool server = driver == "pulseaudio" || driver == "pipewire";
  const long long leastMs = server ? 10 : 5;
  const long long frameRate = rate > 0 ? rate : kAskedRate;
  const long long least = (frameRate * leastMs + 999) / 1000;
  // A power of two, as PipeWire's graph runs in such quanta; the next one up
  // from the least is less than twice it, so a server's buffer stays under
  // 20 ms. SDL counts a buffer's frames in 16 bits.
  constexpr int kMostFrames = 32768;
  int frames = 1;
  while (frames < least && frames < kMostFrames) {
    frames *= 2;
  }
  return frames;
}

std::unique_ptr<AudioOut> AudioOut::Open(std::string* why) {
  // The name and the role a sound server shows for the game's stream.
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Korrandel");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Korrandel");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  // SDL's events start with its audio: without this, SDL would take SIGINT
  // and SIGTERM for a quit event that nobody reads, and the program would
  // not end on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Explain(why, "no audio");
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentAudioDriver();
      driver != nullptr && std::strcmp(driver, "alsa") == 0) {
    QuietAlsa();
  }
  std::unique_ptr<AudioOut> out(new AudioOut());
  out->subsystem = true;
  // The device's own rate, channels and buffer, so that SDL neither
  // resamples nor buffers again in between.
  if (!out->OpenDevice(kAskedRate,
                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                           SDL_AUDIO_ALLOW_SAMPLES_CHANGE,
                       why)) {
    return nullptr;
  }
  out->bank.emplace(out->format.rate);
  out->mixer.emplace(*out->bank);
  return out;
}

bool AudioOut::OpenDevice(int rate, int allowedChanges, std::string* why) {
  // Mono float samples, which SDL turns into the device's format as it hands
  // them over.
  SDL_AudioSpec asked{};
  asked.freq = rate;
  asked.format = AUDIO_F32SYS;
  asked.channels = 1;
  const char* driver = SDL_GetCurrentAudioDriver();
  asked.samples = static_cast<Uint16>(BufferFramesFor(driver != nullptr ? driver : "", rate));
  asked.callback = &AudioOut::Fill;
  asked.userdata = this;
  SDL_AudioSpec got{};
  device = SDL_OpenAudioDevice(nullptr, 0, &asked, &got, allowedChanges);
  if (device == 0) {
    Explain(why, "no audio device");
    return false;
  }
  format = {driver != nullptr ? driver : "", got.freq, got.channels, got.samples};
  mono.resize(std::max<std::size_t>(got.samples, 1));
  running = false;
  return true;
}

AudioOut::~AudioOut() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
  }
  if (subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool AudioOut::Run(std::string* why) {
  // Again at the rate the sounds were made for: SDL converts if the device
  // has changed meanwhile.
  if (device == 0 &&
      !OpenDevice(bank->SampleRate(),
                  SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE, why)) {
    return false;
  }
  if (!running) {
    running = true;
    SDL_PauseAudioDevice(device, 0);
  }
  return true;
}

void AudioOut::Rest() {
  if (device != 0) {
    // Once closed, the callback is over; the next one, after the device
    // opens again, starts with nothing playing.
    SDL_CloseAudioDevice(device);
    device = 0;
    running = false;
    mixer->Hush();
  }
}

void AudioOut::Fill(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<AudioOut*>(self);
  out.buffersBegun.fetch_add(1, std::memory_order_relaxed);
  // The count out before the mixer looks for sounds asked for, as
  // BuffersBegun() promises (its reader's fence pairs with this one).
  std::atomic_thread_fence(std::memory_order_seq_cst);
  const auto channels = static_cast<std::size_t>(out.format.channels);
  const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * channels);
  auto* samples = reinterpret_cast<float*>(stream);
  if (channels == 1) {
    out.mixer->Render(samples, frames);
  } else {
    // The mono mix on every channel, a buffer's worth at a time.
    for (std::size_t done = 0; done < frames;) {
      const std::size_t part = std::min(frames - done, out.mono.size());
      out.mixer->Render(out.mono.data(), part);
      for (std::size_t i = 0; i < part; ++i) {
        for (std::size_t c = 0; c < channels; ++c) {
          samples[(done + i) * channels + c] = out.mono[i];
        }
      }
      done += part;
    }
  }
  out.buffersFilled.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace korrandel
