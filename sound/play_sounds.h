// PlaySounds: the game's listener that plays a sound for each thing reported
// in play, through the mixer. A start plays nothing: the stage's jingle has
// already played when it was cleared, and a start's key press needs none.
// Called on the game's thread, it only asks the mixer (Mixer::Trigger).
#pragma once

#include <optional>

#include "game/play_listener.h"
#include "sound/mixer.h"
#include "sound/sound.h"

namespace korrandel {

class PlaySounds final : public PlayListener {
 public:
  // The mixer must outlive the listener.
  explicit PlaySounds(Mixer& mixer) : output(mixer) {}

  void Happened(const PlayReport& report) override;

  // The sound for a kind of report, none for a start.
  static std::optional<Sound> SoundFor(PlayReport::What what);

 private:
  Mixer& output;
};

}  // namespace korrandel
