// The score: two decimal digits, tens and hundreds, before a units digit that
// is always 0. AddScore advances the tens with a carry; DrawScore draws the
// digits that are 0 to 9 and leaves any other value undrawn.
#include "field/field.h"
#include "game/game.h"
#include "game/int16.h"
#include "play/play.h"

namespace korrandel {

namespace {

constexpr std::int16_t kDigitBase = 10;

bool IsDrawnDigit(std::int16_t digit) {
  return digit >= 0 && digit < kDigitBase;
}

}  // namespace

void Game::AddScore(std::int16_t n) {
  const std::int16_t tens = Add16(state.scoreTens, n);
  if (tens >= kDigitBase) {
    state.scoreTens = Sub16(tens, kDigitBase);
    // Kept: the hundreds digit has no limit; from 1000 points on it is not
    // drawn.
    state.scoreHundreds = Add16(state.scoreHundreds, 1);
  } else {
    state.scoreTens = tens;
  }
}

void Game::DrawScore() {
  if (IsDrawnDigit(state.scoreTens)) {
    platform.BlitSprite(kTensDigitX, kScoreY, kDigitSize, kDigitSize,
                        Mul16(kDigitSize, state.scoreTens), kDigitSpriteY);
  }
  if (IsDrawnDigit(state.scoreHundreds)) {
    platform.BlitSprite(kHundredsDigitX, kScoreY, kDigitSize, kDigitSize,
                        Mul16(kDigitSize, state.scoreHundreds), kDigitSpriteY);
  }
}

}  // namespace korrandel
