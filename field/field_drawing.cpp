// The field drawing: every frame draws the whole field again from fieldMap,
// which also wipes the previous frame's ball and bar; nothing else erases.
#include "field/field.h"
#include "game/game.h"
#include "game/int16.h"

namespace korrandel {

void Game::DrawStage() {
  platform.DrawLine(kRightLineX, kLineTop, kRightLineX, kLineBottom, kLineColour);
  LoadStageMap();
}

void Game::DrawField() {
  for (state.mapRow = 0; state.mapRow < kFieldRows; ++state.mapRow) {
    // Kept: columns 7 and 8 hold cells like the others but are never drawn,
    // so the eighth column's place (x 448 to 511) keeps whatever the ball or
    // the bar drew there last.
    for (state.mapCol = 0; state.mapCol < kDrawnColumns; ++state.mapCol) {
      const std::int16_t code = state.fieldMap[static_cast<std::size_t>(state.mapCol)]
                                              [static_cast<std::size_t>(state.mapRow)];
      // Kept: codes 7 to 9 are solid but never drawn, invisible walls; the
      // cell keeps whatever was drawn there last.
      if (code >= 0 && code < static_cast<std::int16_t>(kCellSpriteX.size())) {
        platform.BlitSprite(Mul16(kCellWidth, state.mapCol), Mul16(kCellHeight, state.mapRow),
                            kCellWidth, kCellHeight, kCellSpriteX[static_cast<std::size_t>(code)],
                            kCellSpriteY);
      }
    }
  }
  platform.BlitSprite(kUnitsDigitX, kScoreY, kDigitSize, kDigitSize, 0, kDigitSpriteY);
  platform.DrawLine(kLeftLineX, kLineTop, kLeftLineX, kLineBottom, kLineColour);
}

}  // namespace korrandel
