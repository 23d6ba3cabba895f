// MidStage: a game of stage 1 some hundreds of frames in, on a RasterPlatform,
// with the record as it stood then, so that a measurement can play the same
// stretch of frames again and again without reaching a stage's end.
#pragma once

#include <string>

#include "game/game.h"
#include "harness/raster_platform.h"

namespace korrandel::harness {

class MidStage {
 public:
  // Frames played before the stretch begins, and the length of the stretch.
  static constexpr int kLeadIn = 300;
  static constexpr int kStretch = 256;

  // Plays from the start of a game on the maps of `mapFolder` to the start
  // of the stretch.
  explicit MidStage(const std::string& mapFolder);

  // Plays `frames` frames through the game's own loop.
  void PlayFrames(int frames);
  // Puts the game back to the start of the stretch.
  void Rewind() { game.CopyFrom(start); }
  // True while the frames have shown no message (no Game Over, no clear).
  bool Undisturbed() const { return platform.messages == 0; }

  RasterPlatform platform;
  Game game{platform};

 private:
  Game start{platform};
};

}  // namespace korrandel::harness
