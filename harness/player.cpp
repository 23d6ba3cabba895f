/*
 * Steers the bar by comparing it with a target on each call: the spot under the ball, or a landing
 * place found by stepping a copy of the ball's motion between the walls. The slower bar's target
 * is kept between calls until the ball turns or the stage changes.
 */
#include "harness/player.h"

#include <cstdlib>

#include "play/play.h"

namespace korrandel::testing {

namespace {

constexpr int kBarTop = 480;               // barY of every start place, pixels
constexpr int kMaxForeseenSteps = 100000;  // frames; a ball that never comes down stops the search

int Sign(int value) {
  return (value > 0) - (value < 0);
}

}  // namespace

int ForeseeLanding(const GameState& state) {
  int x = state.ballX;
  int y = state.ballY;
  int dx = state.ballDX;
  int dy = state.ballDY;
  if (dy == 0) {
    return x;
  }
  for (int step = 0; step < kMaxForeseenSteps; ++step) {
    if (dy > 0 && y + kBallSize >= kBarTop) {
      return x;
    }
    // The side walls are tested first, so a ball touching a side and the top together turns only
    // sideways in that step.
    if (x <= kLeftWall || x + kBallSize >= kRightWall) {
      dx = -dx;
    } else if (y <= kTop) {
      dy = -dy;
    }
    x += dx;
    y += dy;
  }
  return state.ballX;
}

PlayerKeys Player::Keys(const GameState& state) {
  if (std::abs(state.barSpeed) >= std::abs(state.ballDX)) {
    target = state.ballX - kUnderBall;
    // Dropping the aim makes the player foresee afresh if the bar later becomes the slower one.
    aimed = false;
  } else if (!aimed || Sign(state.ballDX) != signDX || Sign(state.ballDY) != signDY ||
             state.stage != stage) {
    target = ForeseeLanding(state) - kUnderBall;
    aimed = true;
    signDX = Sign(state.ballDX);
    signDY = Sign(state.ballDY);
    stage = state.stage;
  }
  PlayerKeys keys;
  if (state.barX > target + kSlack) {
    keys.left = true;
  } else if (state.barX < target - kSlack && state.barX + kBarRightReach < kBarRightLimit) {
    keys.right = true;
  }
  return keys;
}

}  // namespace korrandel::testing
