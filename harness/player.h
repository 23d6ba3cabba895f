// Player: the test helpers' one player, who keeps the bar where the ball will
// come down. It reads only the ball, the bar, their speeds and the stage, and
// never changes the record; it answers which arrow keys it holds.
//
// When the bar is at least as fast as the ball goes across, the player simply
// stays under the ball. A slower bar (stage 3, or a fast ball) aims instead at
// the place where the ball next comes down to the bar, foreseen from the walls
// alone (bricks are not foreseen), and aims anew whenever the ball turns or
// the stage changes. The player never presses Right at the right end, where
// the bar would jump back.
#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace korrandel::testing {

struct PlayerKeys {
  bool left = false;
  bool right = false;

  bool operator==(const PlayerKeys&) const = default;
};

// Where the ball's left edge will be when it next comes down to the bar's top
// (ballY + 16 >= 480 while going down), stepping it with the wall and top
// rules of MoveBall; bricks and the bar are ignored. The ball's own place
// when it does not move up or down.
int ForeseeLanding(const GameState& state);

class Player {
 public:
  // Pixels from the ball's left edge to the bar's left edge when the ball is
  // in the middle of the bar.
  static constexpr int kUnderBall = 26;
  // Pixels the bar may be off its target before the player moves it.
  static constexpr int kSlack = 2;

  // The keys held for the poll that comes next. Call it before each frame's
  // keys are polled (a second call in the same frame gives the same answer).
  PlayerKeys Keys(const GameState& state);

 private:
  bool aimed = false;
  int signDX = 0;
  int signDY = 0;
  std::int16_t stage = 0;
  int target = 0;
};

}  // namespace korrandel::testing
