// The ball: drawn where it stands, turned by the side walls, the top or the
// bar, lost below the miss line (the Game Over sequence), then advanced by
// one step. At most one of the four tests fires in a frame.
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

void Game::MoveBall() {
  platform.BlitSprite(state.ballX, state.ballY, kBallSize, kBallSize, kBallSpriteX, kBallSpriteY);

  const std::int16_t ballRight = Add16(state.ballX, kBallSize);
  if (state.ballX <= kLeftWall || ballRight >= kRightWall) {
    // Kept: a ball at a side wall is not tested against the top, the bar or
    // the miss line in the same frame.
    state.ballDX = Neg16(state.ballDX);
  } else if (state.ballY <= kTop) {
    state.ballDY = Neg16(state.ballDY);
  } else {
    // Every bound of the bar test is worked out, as the game always has.
    // Kept: the test ignores the ball's direction of travel, so a ball put
    // back on the bar going up shivers there until it slides off an end.
    const std::int16_t ballLeft = Sub16(state.ballX, 2);
    const std::int16_t barLeft = Sub16(state.barX, 2);
    const std::int16_t barRight = Add16(state.barX, kBarWidthSeenByBall);
    const std::int16_t ballBottom = Add16(state.ballY, kBallSize);
    const std::int16_t barBottom = Add16(state.barY, kBarHeightSeenByBall);
    const bool onBar = ballLeft >= barLeft && ballRight <= barRight && ballBottom >= state.barY &&
                       ballBottom <= barBottom;
    if (onBar) {
      state.ballDY = Neg16(state.ballDY);
    } else if (ballBottom > kMissLine) {
      platform.ShowMessage("Game Over", kMessageTitle);
      ShowTitle(true);
      // Kept: Game Over runs the whole reset, the score back to 0 and the
      // stage's map marked to be read again; it leaves the stage number as
      // it is, and the next start adds one to it.
      Form_Load();
    }
  }

  state.ballX = Add16(state.ballX, state.ballDX);
  state.ballY = Add16(state.ballY, state.ballDY);
}

}  // namespace korrandel
