// The ball: drawn where it stands, turned by the side walls, the top or the
// bar, lost below the miss line (the Game Over sequence), then advanced by
// one step. At most one of the four tests fires in a frame.
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

BallTurn BallTurnAt(const GameState& state) {
  const std::int16_t ballRight = Add16(state.ballX, kBallSize);
  if (state.ballX <= kLeftWall || ballRight >= kRightWall) {
    // Kept: a ball at a side wall is not tested against the top, the bar or
    // the miss line in the same frame.
    return BallTurn::SideWall;
  }
  if (state.ballY <= kTop) {
    return BallTurn::Top;
  }
  // Every bound of the bar test is worked out, as the game always has.
  // Kept: the test ignores the ball's direction of travel, so a ball put
  // back on the bar going up shivers there until it slides off an end.
  const std::int16_t ballLeft = Sub16(state.ballX, 2);
  const std::int16_t barLeft = Sub16(state.barX, 2);
  const std::int16_t barRight = Add16(state.barX, kBarWidthSeenByBall);
  const std::int16_t ballBottom = Add16(state.ballY, kBallSize);
  const std::int16_t barBottom = Add16(state.barY, kBarHeightSeenByBall);
  if (ballLeft >= barLeft && ballRight <= barRight && ballBottom >= state.barY &&
      ballBottom <= barBottom) {
    return BallTurn::Bar;
  }
  return ballBottom > kMissLine ? BallTurn::Miss : BallTurn::None;
}

void Game::MoveBall() {
  platform.BlitSprite(state.ballX, state.ballY, kBallSize, kBallSize, kBallSpriteX, kBallSpriteY);

  switch (BallTurnAt(state)) {
    case BallTurn::SideWall:
      state.ballDX = Neg16(state.ballDX);
      Report(PlayReport::What::WallBounce);
      break;
    case BallTurn::Top:
      state.ballDY = Neg16(state.ballDY);
      Report(PlayReport::What::TopBounce);
      break;
    case BallTurn::Bar:
      state.ballDY = Neg16(state.ballDY);
      Report(PlayReport::What::BarBounce);
      break;
    case BallTurn::Miss:
      Report(PlayReport::What::Miss);
      platform.ShowMessage("Game Over", kMessageTitle);
      ShowTitle(true);
      // Kept: Game Over runs the whole reset, the score back to 0 and the
      // stage's map marked to be read again; it leaves the stage number as
      // it is, and the next start adds one to it.
      Form_Load();
      break;
    case BallTurn::None:
      break;
  }

  state.ballX = Add16(state.ballX, state.ballDX);
  state.ballY = Add16(state.ballY, state.ballDY);
}

}  // namespace korrandel
