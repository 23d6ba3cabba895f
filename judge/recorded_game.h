// A whole game by the judge's player, kept as a replay as the window keeps
// one: the reset, a start with Enter on the title, the game loop, the win or
// the first Game Over, and a few frames behind the title after it. On the
// stage maps of the working folder. For the replay tests, the fuzzers' seeds
// and the README's pictures of the stages.
#pragma once

#include <cstdint>

#include "records/replay.h"

namespace korrandel::judge {

struct RecordedGameOptions {
  std::int16_t barSpeed = 4;
  std::int16_t ballSpeed = 4;
  int reactionFrames = 0;
  // The window is closed after this many frames, if the game has not ended.
  int mostFrames = 60 * 60 * 60;
  // "option" is chosen from the menu after this frame (0: never).
  int optionAfter = 0;
};

records::Replay RecordGame(const RecordedGameOptions& options);

}  // namespace korrandel::judge
