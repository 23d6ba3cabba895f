// Brick collision: four probe points around the ball, each against the cell
// it falls in, then the score drawing. A nonzero cell turns the ball along
// one axis; bricks of codes 2 to 5 go, a code-1 brick becomes code 3.
#include <cstdint>

#include "field/field.h"
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

namespace {

// numerator / denominator (denominator > 0) rounded to the nearest whole
// number, a half going to the even neighbour (0.5 to 0, 1.5 to 2, -0.5 to 0).
std::int16_t RoundHalfEven(std::int32_t numerator, std::int32_t denominator) {
  std::int32_t quotient = numerator / denominator;
  std::int32_t remainder = numerator % denominator;
  if (remainder < 0) {
    quotient -= 1;
    remainder += denominator;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) {
    quotient += 1;
  }
  return static_cast<std::int16_t>(quotient);
}

}  // namespace

void Game::Probe(std::int16_t colSum, std::int16_t rowSum, bool turnsX) {
  // The cell is colSum / 64 - 1 and rowSum / 16, rounded as a whole.
  // Kept: a point on the line between two cells counts to the even-numbered
  // one, as the game has always rounded.
  state.hitCol = RoundHalfEven(std::int32_t{colSum} - kCellWidth, kCellWidth);
  state.hitRow = RoundHalfEven(rowSum, kCellHeight);
  // A probe outside the grid meets no cell: a ball that left the field passes
  // on untouched.
  if (state.hitCol < 0 || state.hitCol >= kFieldColumns || state.hitRow < 0 ||
      state.hitRow >= kFieldRows) {
    return;
  }
  std::int16_t& cell =
      state
          .fieldMap[static_cast<std::size_t>(state.hitCol)][static_cast<std::size_t>(state.hitRow)];
  const std::int16_t code = cell;
  if (code == 0) {
    return;
  }
  const std::int16_t cellX = Mul16(state.hitCol, kCellWidth);
  const std::int16_t cellY = Mul16(state.hitRow, kCellHeight);
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 5:
      cell = 0;
      platform.BlitSprite(cellX, cellY, kCellWidth, kCellHeight, kEmptyCellSpriteX, kCellSpriteY);
      {
        const std::int16_t tens = code == 3 ? kTwentyPoints : kTenPoints;
        AddScore(tens);
        state.bricksBroken = Add16(state.bricksBroken, 1);
        Report(PlayReport::What::BrickRemoved, state.hitCol, state.hitRow, kPointsPerTen * tens);
      }
      break;
    case 1:
      // Kept: the two-hit brick scores and counts nothing at its first hit;
      // it turns light blue, and only the second hit scores and counts.
      cell = 3;
      platform.BlitSprite(cellX, cellY, kCellWidth, kCellHeight, kCellSpriteX[3], kCellSpriteY);
      Report(PlayReport::What::BrickHit, state.hitCol, state.hitRow);
      break;
    default:
      // Codes 6 to 9 stay and only turn the ball.
      break;
  }
  // Every probe that meets a cell turns the ball, whatever the earlier probes
  // of this frame did: two hits on one axis leave the step as it was.
  if (turnsX) {
    state.ballDX = Neg16(state.ballDX);
  } else {
    state.ballDY = Neg16(state.ballDY);
  }
}

void Game::HitBricks() {
  const std::int16_t topBottomCol = Add16(state.ballX, kProbeTopBottomColOffset);
  Probe(topBottomCol, Add16(state.ballY, kProbeTopRowOffset), false);
  Probe(topBottomCol, Add16(state.ballY, kProbeBottomRowOffset), false);
  const std::int16_t sideRow = Add16(state.ballY, kProbeSideRowOffset);
  Probe(Add16(state.ballX, kProbeLeftColOffset), sideRow, true);
  Probe(Add16(state.ballX, kProbeRightColOffset), sideRow, true);
  DrawScore();
}

}  // namespace korrandel
