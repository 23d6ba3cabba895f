// The ball: wall, top and bar bounces, the miss and the Game Over sequence,
// and the advance by one step.
#include "game/game_error.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

// Columns: what the case shows; the ball's place and steps and the bar's x
// before MoveBall (the bar stands at y 480); the steps and place after; and
// whether the ball was lost.
struct BallCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // With barX 300 the rows put the bar's reach at x 300 to 352 and y 464 to 480, ends included.
  std::int16_t x, y, dx, dy, barX;
  // A bounce turns the step before the ball moves: at x 64 a step of -4 becomes 4 and the ball
  // lands on 68. A wall hit skips the top and miss tests, so a ball at x 64, y 500 plays on to
  // 504.
  std::int16_t dxAfter, dyAfter, xAfter, yAfter;
  bool lost;
};

// clang-format off
const BallCase kBallCases[] = {
  {"LeftWallAt64",          64, 200, -4,  4, 300,    4,  4,  68, 204, false},
  {"NoWallAt65",            65, 200, -4,  4, 300,   -4,  4,  61, 204, false},
  {"RightWallAt432",       432, 200,  4,  4, 300,   -4,  4, 428, 204, false},
  {"NoWallAt431",          431, 200,  4,  4, 300,    4,  4, 435, 204, false},
  {"TopAt2",               200,   2,  4, -4, 300,    4,  4, 204,   6, false},
  {"NoTopAt3",             200,   3,  4, -4, 300,    4, -4, 204,  -1, false},
  {"WallSkipsTheTop",       64,   0, -4, -4, 300,    4, -4,  68,  -4, false},
  {"WallSkipsTheMiss",      64, 500, -4,  4, 300,    4,  4,  68, 504, false},
  {"EdgeOfMissLine",       200, 494,  4,  4, 300,    4,  4, 204, 498, false},
  {"BelowMissLine",        200, 495,  4,  4, 300,    0,  0, 332, 464, true},
  {"BarLeftEnd",           300, 464,  4,  4, 300,    4, -4, 304, 460, false},
  {"BarRightEnd",          352, 480,  4,  4, 300,    4, -4, 356, 476, false},
  {"LeftOfBar",            299, 470,  4,  4, 300,    4,  4, 303, 474, false},
  {"RightOfBar",           353, 470,  4,  4, 300,    4,  4, 357, 474, false},
  {"AboveBar",             320, 463,  4,  4, 300,    4,  4, 324, 467, false},
  {"InsideBarBottom",      320, 481,  4,  4, 300,    4,  4, 324, 485, false},
  {"BarTurnsARisingBall",  320, 470,  4, -4, 300,    4,  4, 324, 474, false},
  {"NoSteps",              200, 200,  0,  0, 300,    0,  0, 200, 200, false},
  {"NoStepsAtTheWall",      64, 200,  0,  0, 300,    0,  0,  64, 200, false},
};
// clang-format on

class Ball : public GameTest, public ::testing::WithParamInterface<BallCase> {};

// Sets the record directly and makes a single MoveBall call, so each row shows one step on its
// own.
TEST_P(Ball, BouncesOrIsLost) {
  const BallCase& c = GetParam();
  Load();
  game.state.stage = 2;
  game.state.ballX = c.x;
  game.state.ballY = c.y;
  game.state.ballDX = c.dx;
  game.state.ballDY = c.dy;
  game.state.barX = c.barX;
  // Hidden beforehand, so that finding it visible afterwards can only come from the lost ball.
  platform.picture2Visible = false;
  game.MoveBall();
  EXPECT_EQ(game.state.ballDX, c.dxAfter);
  EXPECT_EQ(game.state.ballDY, c.dyAfter);
  EXPECT_EQ(game.state.ballX, c.xAfter);
  EXPECT_EQ(game.state.ballY, c.yAfter);
  // The ball is drawn where it stood before it moved.
  ASSERT_FALSE(platform.calls.empty());
  // Only the first call is compared, because a lost ball adds a message and further calls behind
  // it.
  EXPECT_EQ(platform.calls.front().ToString(),
            "BlitSprite(" + std::to_string(c.x) + "," + std::to_string(c.y) + ",16,16,78,32)");
  EXPECT_EQ(platform.messages.size(), c.lost ? 1u : 0u);
  EXPECT_EQ(platform.picture2Visible, c.lost);
  // Losing the ball puts its place and steps back but keeps the stage.
  EXPECT_EQ(game.state.stage, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ball, ::testing::ValuesIn(kBallCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Runs once, outside the table, although the fixture takes parameters; GetParam must not be called
// here.
TEST_F(Ball, GameOverShowsTheMessageThenTheTitleThenResets) {
  Load();
  game.state.stage = 3;
  game.state.ballX = 100;
  // Past 494, the last y that is still in play, and x 100 is clear of both walls, which would
  // otherwise skip the miss.
  game.state.ballY = 500;
  game.state.ballDX = 5;
  game.state.ballDY = 5;
  // This and the next three fields start nonzero, so the zeros expected below prove a reset.
  game.state.barSpeed = 1;
  game.state.scoreTens = 4;
  game.state.bricksBroken = 12;
  game.state.mapLoaded = 1;
  game.MoveBall();
  const std::vector<std::string> trace = Trace(platform.calls);
  // ElementsAre fixes the order and the number of entries, so an extra or swapped call fails the
  // test.
  EXPECT_THAT(trace, ::testing::ElementsAre(
                         "BlitSprite(100,500,16,16,78,32)", "ShowMessage(\"Game Over\",\"確認\")",
                         "SetVisible(0,1)", "SetTimerInterval(0,0)", "SetTimerInterval(1,100)"));
  EXPECT_EQ(game.state.stage, 3);
  EXPECT_EQ(game.state.barSpeed, 0);
  EXPECT_EQ(game.state.scoreTens, 0);
  EXPECT_EQ(game.state.bricksBroken, 0);
  EXPECT_EQ(game.state.mapLoaded, 0);
}

TEST_F(Ball, StepsPastSixteenBitsAreAnOverflow) {
  Load();
  game.state.ballX = 200;
  // Just below the top bounce, which ends at y 2; 3 + 32760 = 32763 still fits in 16 bits, so the
  // first call succeeds.
  game.state.ballY = 3;
  game.state.ballDY = 32760;
  game.state.ballDX = 1;
  game.MoveBall();
  EXPECT_EQ(game.state.ballY, 32763);
  EXPECT_THROW(game.MoveBall(), GameError);  // the ball's lower edge is past 32767
  game.state.ballX = 200;
  // Back in mid-field, as the y left by the first half would throw again before the wall is
  // reached.
  game.state.ballY = 200;
  game.state.ballDX = -32768;
  game.state.ballDY = 0;
  // 200 - 32768 = -32568 fits, so this step only carries the ball beyond the left wall. The next
  // call has to turn the step there, and 32768 has no 16-bit value.
  EXPECT_NO_THROW(game.MoveBall());
  EXPECT_THROW(game.MoveBall(), GameError);  // negating -32768 at the wall
}

}  // namespace
}  // namespace korrandel::testing
