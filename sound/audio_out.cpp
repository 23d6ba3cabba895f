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

std::unique_ptr<AudioOut> AudioOut::Open(std::string* why) {
  const auto fail = [why](const char* what) -> std::unique_ptr<AudioOut> {
    if (why != nullptr) {
      *why = std::string(what) + ": " + SDL_GetError();
    }
    return nullptr;
  };
  // The name and the role a sound server shows for the game's stream.
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Korrandel");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "Korrandel");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail("no audio");
  }
  if (const char* driver = SDL_GetCurrentAudioDriver();
      driver != nullptr && std::strcmp(driver, "alsa") == 0) {
    QuietAlsa();
  }
  std::unique_ptr<AudioOut> out(new AudioOut());
  SDL_AudioSpec asked{};
  asked.freq = kAskedRate;
  asked.format = AUDIO_F32SYS;
  asked.channels = 1;
  asked.samples = kAskedBufferFrames;
  asked.callback = &AudioOut::Fill;
  asked.userdata = out.get();
  // The device's own rate, channels and buffer, so that SDL neither
  // resamples nor buffers again in between; float samples, which SDL turns
  // into the device's format as it hands them over.
  SDL_AudioSpec got{};
  out->device =
      SDL_OpenAudioDevice(nullptr, 0, &asked, &got,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                              SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
  if (out->device == 0) {
    auto failed = fail("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    out.reset();
    return failed;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  out->format = {driver != nullptr ? driver : "", got.freq, got.channels, got.samples};
  out->bank.emplace(got.freq);
  out->mixer.emplace(*out->bank);
  out->mono.resize(std::max<std::size_t>(got.samples, 1));
  return out;
}

AudioOut::~AudioOut() {
  if (device != 0) {
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOut::Run(bool on) {
  if (on != running) {
    running = on;
    SDL_PauseAudioDevice(device, on ? 0 : 1);
  }
}

void AudioOut::Fill(void* self, Uint8* stream, int bytes) {
  auto& out = *static_cast<AudioOut*>(self);
  const auto channels = static_cast<std::size_t>(out.format.channels);
  const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * channels);
  auto* samples = reinterpret_cast<float*>(stream);
  if (channels == 1) {
    out.mixer->Render(samples, frames);
  } else {
    // The mono mix on every channel, a buffer's worth at a time.
    for (std::size_t done = 0; done < frames;) {
      const std::size_t part = frames - done < out.mono.size() ? frames - done : out.mono.size();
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
