#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace korrandel {

namespace {

// How quickly the limiter's gain comes back after a loud stretch: slow enough
// not to pump audibly on a jingle.
constexpr double kLimitReturnSeconds = 0.08;
// Closer to 1 than this, the limiter's gain is 1 again: the way back only
// nears 1 and would otherwise stay a hair below it for seconds. The last
// tenth of a percent is far too small a step to hear.
constexpr float kLimitBack = 0.999F;

}  // namespace

Mixer::Mixer(const SoundBank& bank)
    : soundBank(bank),
      limitReturn(
          static_cast<float>(1.0 - std::exp(-1.0 / (kLimitReturnSeconds * bank.SampleRate())))) {}

bool Mixer::Trigger(Sound sound) {
  const std::uint32_t written = writtenCount.load(std::memory_order_relaxed);
  const std::uint32_t read = readCount.load(std::memory_order_acquire);
  if (written - read >= kRequests) {
    return false;
  }
  requests[written % kRequests] = sound;
  writtenCount.store(written + 1, std::memory_order_release);
  return true;
}

void Mixer::SetVolume(float volume) {
  // NaN too becomes silence.
  const float kept = volume >= 0.0F ? (volume <= 1.0F ? volume : 1.0F) : 0.0F;
  volumeSet.store(kept, std::memory_order_relaxed);
}

void Mixer::SetMuted(bool muted) {
  mutedSet.store(muted, std::memory_order_relaxed);
}

std::optional<std::size_t> Mixer::FramesLeft() const {
  const std::uint64_t after = afterRender.load(std::memory_order_acquire);
  // Trigger runs on this thread, so the requests written are its own to read.
  if (static_cast<std::uint32_t>(after >> 32) != writtenCount.load(std::memory_order_relaxed)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(after & 0xFFFFFFFFU);
}

void Mixer::TakeRequests() {
  std::uint32_t read = readCount.load(std::memory_order_relaxed);
  const std::uint32_t written = writtenCount.load(std::memory_order_acquire);
  for (; read != written; ++read) {
    Start(requests[read % kRequests]);
  }
  readCount.store(read, std::memory_order_release);
}

void Mixer::Start(Sound sound) {
  Voice* chosen = &voices[0];
  for (Voice& voice : voices) {
    if (voice.samples == nullptr) {
      chosen = &voice;
      break;
    }
    if (voice.started < chosen->started) {
      chosen = &voice;
    }
  }
  const std::span<const float> samples = soundBank.Samples(sound);
  *chosen = {samples.data(), samples.size(), 0, ++startsSoFar};
}

void Mixer::Render(float* out, std::size_t frames) {
  const float target =
      mutedSet.load(std::memory_order_relaxed) ? 0.0F : volumeSet.load(std::memory_order_relaxed);
  if (hushAsked.exchange(false, std::memory_order_acquire)) {
    for (Voice& voice : voices) {
      voice.samples = nullptr;
    }
  }
  bool sounding = false;
  for (const Voice& voice : voices) {
    sounding = sounding || voice.samples != nullptr;
  }
  if (!sounding) {
    // Nothing plays that a jump could click: new sounds start at the volume.
    blockGain = target;
  }
  TakeRequests();
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = 0.0F;
  }
  for (Voice& voice : voices) {
    if (voice.samples == nullptr) {
      continue;
    }
    const std::size_t left = voice.length - voice.position;
    const std::size_t count = left < frames ? left : frames;
    const float* from = voice.samples + voice.position;
    for (std::size_t i = 0; i < count; ++i) {
      out[i] += from[i];
    }
    voice.position += count;
    if (voice.position == voice.length) {
      voice.samples = nullptr;
    }
  }

  const float step = frames > 0 ? (target - blockGain) / static_cast<float>(frames) : 0.0F;
  float limit = limiterGain;
  for (std::size_t i = 0; i < frames; ++i) {
    const float gain = i + 1 == frames ? target : blockGain + step * static_cast<float>(i + 1);
    const float x = out[i] * gain;
    const float size = std::fabs(x);
    const float wanted = size > kCeiling ? kCeiling / size : 1.0F;
    // Down at once, so this frame is within the ceiling; up a share of the
    // way, which never passes what this frame allows.
    limit = wanted < limit ? wanted : limit + (wanted - limit) * limitReturn;
    if (limit > kLimitBack) {
      limit = 1.0F;  // back, and a lone sound after it again passes untouched
    }
    out[i] = x * limit;
  }
  limiterGain = limit;
  if (frames > 0) {
    blockGain = target;
  }
  std::size_t left = 0;
  for (const Voice& voice : voices) {
    if (voice.samples != nullptr) {
      left = std::max(left, voice.length - voice.position);
    }
  }
  const std::uint64_t taken = readCount.load(std::memory_order_relaxed);
  afterRender.store(taken << 32 | std::min<std::uint64_t>(left, 0xFFFFFFFFU),
                    std::memory_order_release);
}

}  // namespace korrandel
