// Player: the judge's player, who keeps the bar where the ball will come
// down; the shipped maps' tests and the map authors' tools play with it. It
// reads only the ball, the bar, their speeds and the stage, and never changes
// the record; it answers which arrow keys it holds.
//
// When the bar is at least as fast as the ball goes across, the player simply
// stays under the ball. A slower bar (stage 3, or a fast ball) aims instead at
// the place where the ball next comes down to the bar, foreseen from the walls
// alone (bricks are not foreseen), and aims anew whenever the ball turns or
// the stage changes. The player never presses Right at the right end, where
// the bar would jump back.
//
// A player with a reaction time of R frames plays as a person does: on the
// ball as it was R polls ago, carried on by R steps off the walls and the
// bar's line alone. It sees a brick's turn R frames late. R = 0 plays on the
// ball as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game_state.h"

namespace korrandel::judge {

struct PlayerKeys {
  bool left = false;
  bool right = false;

  bool operator==(const PlayerKeys&) const = default;
};

// The ball as the player sees it: its left and top edges and its steps.
struct BallRecord {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;

  bool operator==(const BallRecord&) const = default;
};

// The ball carried on by `steps` frames off the side walls, the top and the
// bar's line alone (bricks are not seen), as a late player believes it is.
BallRecord CarryOn(BallRecord ball, int steps);

class Player {
 public:
  // Pixels from the ball's left edge to the bar's left edge when the ball is
  // in the middle of the bar.
  static constexpr int kUnderBall = 26;
  // Pixels the bar may be off its target before the player moves it.
  static constexpr int kSlack = 2;
  // Frames of reaction time of an ordinary person (200 ms at 60 frames a
  // second).
  static constexpr int kOrdinaryReaction = 12;

  // `reactionFrames` >= 0: polls between what the player saw and what it
  // does.
  explicit Player(int reactionFrames = 0);

  // The keys held for the poll that comes next. Call it before each frame's
  // keys are polled (a second call in the same frame, with the ball where it
  // was, gives the same answer).
  PlayerKeys Keys(const GameState& state);

 private:
  // Where the player believes the ball is now, noting this poll's ball.
  BallRecord Believed(const GameState& state);

  int reaction;
  // The ball at the last reaction + 1 polls, oldest overwritten first.
  std::vector<BallRecord> seen;
  long polls = 0;
  bool aimed = false;
  int signDX = 0;
  int signDY = 0;
  std::int16_t stage = 0;
  int target = 0;
  // What the last poll saw of the bar and answered.
  std::int16_t lastBarX = 0;
  std::int16_t lastStage = 0;
  PlayerKeys lastKeys;
};

}  // namespace korrandel::judge
