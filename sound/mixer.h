// Mixer: a few voices that play the bank's sounds, mixed into mono float
// frames for the audio output.
//
// Two threads use it. The game's thread asks for sounds with Trigger (and may
// set the volume and the mute); the audio thread calls Render from its
// callback. They hand over through a single-producer single-consumer ring of
// requests: Trigger writes a sound into the next free slot and then publishes
// it by advancing `writtenCount` (release); Render reads every slot up to
// `writtenCount` (acquire), starts those sounds, and gives the slots back by
// advancing `readCount` (release), which Trigger reads (acquire) to see the room.
// No lock, no allocation and no system call on either side, so the audio
// callback never waits on the game. A sound asked for before a Render starts
// at that Render's first frame: it is never late by more than one block.
//
// When all voices play, a new sound takes the voice of the one started
// longest ago. The sum is scaled by the volume and the mute, changes of which
// are ramped over one block while a sound plays so that they never click (a
// change while nothing plays holds from the next sound on), and then goes
// through a limiter that keeps every frame within [-kCeiling, kCeiling], however many
// sounds overlap: its gain drops at once to what a loud frame needs and comes
// back slowly, so nothing is ever clipped. A single sound at full volume is
// below the ceiling and passes untouched.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "sound/sound.h"
#include "sound/sound_bank.h"

namespace korrandel {

class Mixer {
 public:
  static constexpr std::size_t kVoices = 8;
  // Requests that can wait between two Renders: far more than a frame of play
  // brings in one audio block.
  static constexpr std::size_t kRequests = 64;
  static constexpr float kCeiling = 0.95F;

  // The bank must outlive the mixer; the output runs at the bank's rate.
  explicit Mixer(const SoundBank& bank);

  // The game's thread (one thread only): asks for the sound to start at the
  // next Render. False if the requests are full, and the sound is dropped.
  bool Trigger(Sound sound);

  // Any thread. Volume 0..1 (out of range is brought into it); taken up by
  // the next Render, ramped over its block.
  void SetVolume(float volume);
  void SetMuted(bool muted);
  float Volume() const { return volumeSet.load(std::memory_order_relaxed); }
  bool Muted() const { return mutedSet.load(std::memory_order_relaxed); }

  // Any thread: every sound playing stops at the start of the next Render,
  // before the sounds asked for since start. For an output that rests with
  // its sounds faded out, so that none goes on where it was when it wakes.
  void Hush() { hushAsked.store(true, std::memory_order_release); }

  // The game's thread: how many frames the sounds asked for so far had
  // still to play after the last Render; 0 when all have played to their
  // end. Nothing while a sound asked for waits for its first Render.
  std::optional<std::size_t> FramesLeft() const;

  // The audio thread: writes `frames` mono frames to `out`, the sounds asked
  // for so far started at its first frame. Muted voices still move on, so a
  // sound goes on where it would be when the sound comes back.
  void Render(float* out, std::size_t frames);

 private:
  struct Voice {
    const float* samples = nullptr;  // null: the voice is free
    std::size_t length = 0;
    std::size_t position = 0;
    std::uint64_t started = 0;  // which start this was, to find the oldest
  };

  void TakeRequests();
  void Start(Sound sound);

  const SoundBank& soundBank;

  // The hand-over. Both counters only grow (wrapping) and index the ring
  // modulo its size, a power of two, so writtenCount - readCount is what waits.
  static_assert((kRequests & (kRequests - 1)) == 0, "the ring's size is a power of two");
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
  static_assert(std::atomic<float>::is_always_lock_free);
  std::array<Sound, kRequests> requests{};
  alignas(64) std::atomic<std::uint32_t> writtenCount{0};  // by Trigger
  alignas(64) std::atomic<std::uint32_t> readCount{0};     // by Render
  std::atomic<float> volumeSet{1.0F};
  std::atomic<bool> mutedSet{false};
  std::atomic<bool> hushAsked{false};
  // What the last Render left: the requests it had taken by then (the high
  // half) and the frames its sounds had still to play (the low half), in one
  // word so that the two are always read together.
  static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
  std::atomic<std::uint64_t> afterRender{0};

  // The audio thread's own.
  alignas(64) std::array<Voice, kVoices> voices{};
  std::uint64_t startsSoFar = 0;
  float blockGain = 1.0F;    // the volume reached at the end of the last block
  float limiterGain = 1.0F;  // the limiter's gain
  float limitReturn = 0.0F;  // the share of the way back to 1 per frame
};

}  // namespace korrandel
