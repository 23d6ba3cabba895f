#include "judge/player.h"

#include <cstdlib>

#include "play/play.h"

namespace korrandel::judge {

namespace {

constexpr int kMaxForeseenSteps = 100000;  // frames; a ball that never comes down stops the search

int Sign(int value) {
  return (value > 0) - (value < 0);
}

// Where the ball's left edge will be when it next comes down to the bar's top
// (ballY + 16 >= 480 while going down), stepping it with the wall and top
// rules of MoveBall; bricks and the bar are ignored. The ball's own place
// when it does not move up or down.
int Landing(const BallRecord& ball) {
  int x = ball.x;
  int y = ball.y;
  int dx = ball.dx;
  int dy = ball.dy;
  if (dy == 0) {
    return x;
  }
  for (int step = 0; step < kMaxForeseenSteps; ++step) {
    if (dy > 0 && y + kBallSize >= kBarStartY) {
      return x;
    }
    if (x <= kLeftWall || x + kBallSize >= kRightWall) {
      dx = -dx;
    } else if (y <= kTop) {
      dy = -dy;
    }
    x += dx;
    y += dy;
  }
  return ball.x;
}

BallRecord BallOf(const GameState& state) {
  return {state.ballX, state.ballY, state.ballDX, state.ballDY};
}

}  // namespace

BallRecord CarryOn(BallRecord ball, int steps) {
  for (int step = 0; step < steps; ++step) {
    if (ball.x <= kLeftWall || ball.x + kBallSize >= kRightWall) {
      ball.dx = -ball.dx;
    } else if (ball.y <= kTop || (ball.dy > 0 && ball.y + kBallSize >= kBarStartY)) {
      // The bar's line turns the believed ball up: the player counts on
      // catching it.
      ball.dy = -ball.dy;
    }
    ball.x += ball.dx;
    ball.y += ball.dy;
  }
  return ball;
}

Player::Player(int reactionFrames)
    : reaction(reactionFrames), seen(static_cast<std::size_t>(reactionFrames) + 1) {}

BallRecord Player::Believed(const GameState& state) {
  const BallRecord now = BallOf(state);
  const auto size = static_cast<long>(seen.size());
  seen[static_cast<std::size_t>(polls % size)] = now;
  ++polls;
  // Early in a game the player has seen fewer polls than its reaction time:
  // it plays on the earliest one it has.
  const long steps = polls - 1 < reaction ? polls - 1 : reaction;
  const BallRecord then = seen[static_cast<std::size_t>((polls - 1 - steps) % size)];
  return CarryOn(then, static_cast<int>(steps));
}

PlayerKeys Player::Keys(const GameState& state) {
  if (polls > 0 && state.barX == lastBarX && state.stage == lastStage &&
      seen[static_cast<std::size_t>((polls - 1) % static_cast<long>(seen.size()))] ==
          BallOf(state)) {
    // The same poll asked again: neither the ball nor the bar has moved.
    return lastKeys;
  }
  lastBarX = state.barX;
  lastStage = state.stage;
  const BallRecord ball = Believed(state);
  if (std::abs(state.barSpeed) >= std::abs(ball.dx)) {
    target = ball.x - kUnderBall;
    aimed = false;
  } else if (!aimed || Sign(ball.dx) != signDX || Sign(ball.dy) != signDY || state.stage != stage) {
    target = Landing(ball) - kUnderBall;
    aimed = true;
    signDX = Sign(ball.dx);
    signDY = Sign(ball.dy);
    stage = state.stage;
  }
  PlayerKeys keys;
  if (state.barX > target + kSlack) {
    keys.left = true;
  } else if (state.barX < target - kSlack && state.barX + kBarRightReach < kBarRightLimit) {
    keys.right = true;
  }
  lastKeys = keys;
  return keys;
}

}  // namespace korrandel::judge
