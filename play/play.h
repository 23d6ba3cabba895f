// Play mechanics: the ball with its wall and bar bounces and the miss, the
// four collision probes and the brick rules, the score, and the bar. The
// procedures are members of Game; this header holds their constants.
#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace korrandel {

// Where a reset and a stage change put the bar and the ball: the ball rests on
// the bar, its lower edge on the bar's top edge, 32 pixels right of the bar's
// left edge. The bar's top, 480, is where every ball comes down to.
constexpr std::int16_t kBarStartX = 300;
constexpr std::int16_t kBarStartY = 480;
constexpr std::int16_t kBallStartX = 332;
constexpr std::int16_t kBallStartY = 464;

// Ball: 16 by 16 pixels, copied from (78, 32) of the sprite sheet.
constexpr std::int16_t kBallSize = 16;
constexpr std::int16_t kBallSpriteX = 78;
constexpr std::int16_t kBallSpriteY = 32;

// Limits of the ball's playing area, pixels. The ball turns at the left wall
// when ballX <= 64, at the right wall when its right edge reaches 448, at the
// top when ballY <= 2, and is lost when its lower edge passes 510.
constexpr std::int16_t kLeftWall = 64;
constexpr std::int16_t kRightWall = 448;
constexpr std::int16_t kTop = 2;
constexpr std::int16_t kMissLine = 510;
// The bar as the ball sees it: 68 wide (one more than its picture), 16 high.
constexpr std::int16_t kBarWidthSeenByBall = 68;
constexpr std::int16_t kBarHeightSeenByBall = 16;

// What MoveBall does to the ball where it stands, before its step: at most
// one of these, tested in this order. Throws GameError on an overflow, as
// MoveBall does.
enum class BallTurn {
  SideWall,  // ballX <= 64 or its right edge at 448 or beyond: the x step turns
  Top,       // ballY <= 2: the y step turns
  Bar,       // on the bar: the y step turns
  Miss,      // its lower edge below 510: Game Over
  None,
};
BallTurn BallTurnAt(const GameState& state);

// Bar: 67 by 16 from (5, 32) of the sprite sheet; its body shows from
// barX + 3 to barX + 66.
constexpr std::int16_t kBarSpriteWidth = 67;
constexpr std::int16_t kBarSpriteHeight = 16;
constexpr std::int16_t kBarSpriteX = 5;
constexpr std::int16_t kBarSpriteY = 32;
// Bar stops, pixels: Left moves the bar while barX > 64, else puts it at 60;
// Right moves it while barX + 76 < 455, else puts it back at 370.
constexpr std::int16_t kBarLeftLimit = 64;
constexpr std::int16_t kBarLeftStop = 60;
constexpr std::int16_t kBarRightReach = 76;
constexpr std::int16_t kBarRightLimit = 455;
constexpr std::int16_t kBarRightStop = 370;

// Where MoveBar puts a bar at `barX` moving `barSpeed` a key step when Left
// (`left`) or else Right (`right`) is held; where it stands when neither is.
// Throws GameError on an overflow, as MoveBar does.
std::int16_t BarAfterKeys(std::int16_t barX, std::int16_t barSpeed, bool left, bool right);

// Collision probes: offsets added to ballX and ballY before the division by
// the cell size. Probe 1 tests (ballX + 11, ballY + 2), probe 2
// (ballX + 11, ballY + 24), probe 3 (ballX, ballY + 12), probe 4
// (ballX + 16, ballY + 12).
constexpr std::int16_t kProbeTopBottomColOffset = 43;
constexpr std::int16_t kProbeTopRowOffset = -6;
constexpr std::int16_t kProbeBottomRowOffset = 16;
constexpr std::int16_t kProbeLeftColOffset = 32;
constexpr std::int16_t kProbeRightColOffset = 48;
constexpr std::int16_t kProbeSideRowOffset = 4;

// Score digits: digit d is the 16 by 16 picture at (16 d, 16) of the sheet,
// the hundreds drawn at x 16 and the tens at x 32, both at y 20.
constexpr std::int16_t kHundredsDigitX = 16;
constexpr std::int16_t kTensDigitX = 32;
// Points are counted in tens: a brick adds 1 (ten points) or 2 (twenty).
constexpr std::int16_t kTenPoints = 1;
constexpr std::int16_t kTwentyPoints = 2;
constexpr std::int32_t kPointsPerTen = 10;

}  // namespace korrandel
