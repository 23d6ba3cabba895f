// GameState: every variable of a game in one record, owned by Game (Game::state)
// for the whole run. All members are 16-bit signed and start at 0; Form_Load
// gives the positions their start values.
#pragma once

#include <array>
#include <cstdint>

namespace korrandel {

constexpr int kFieldColumns = 9;  // columns 0 to 8; only 0 to 6 are drawn
constexpr int kFieldRows = 33;    // rows 0 to 32; row 32 lies below the window

// fieldMap[col][row]: cell (col, row) covers the 64 by 16 pixels at (64 col, 16 row).
using FieldMap = std::array<std::array<std::int16_t, kFieldRows>, kFieldColumns>;

struct GameState {
  FieldMap fieldMap{};
  std::int16_t mapCol = 0;         // loop counter of LoadStageMap and DrawField
  std::int16_t mapRow = 0;         // loop counter of LoadStageMap and DrawField
  std::int16_t stage = 0;          // 0 before the first start; 1 to 3 have maps
  std::int16_t barX = 0;           // left edge of the bar sprite, pixels
  std::int16_t barY = 0;           // top edge of the bar sprite, pixels
  std::int16_t barSpeed = 0;       // pixels per frame while Left or Right is held
  std::int16_t ballX = 0;          // left edge of the 16 by 16 ball, pixels
  std::int16_t ballY = 0;          // top edge of the ball, pixels
  std::int16_t ballDX = 0;         // pixels per frame along x, positive right
  std::int16_t ballDY = 0;         // pixels per frame along y, positive down
  std::int16_t hitCol = 0;         // cell column of the probe HitBricks handles
  std::int16_t hitRow = 0;         // cell row of that probe
  std::int16_t mapLoaded = 0;      // 0: read the stage's map on the next frame
  std::int16_t bricksBroken = 0;   // bricks removed in this stage
  std::int16_t scoreTens = 0;      // tens digit of the score, 0 to 9
  std::int16_t scoreHundreds = 0;  // hundreds digit; 10 and more are not drawn

  bool operator==(const GameState&) const = default;
};

}  // namespace korrandel
