// The score counter with its carry and its drawing, and the field drawing.
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

// Columns: the case; tens and hundreds before; the points added (1: ten,
// 2: twenty); tens and hundreds after.
struct ScoreCase {
  const char* name;
  // Score digits are kept as separate counters, so n counts tens rather than points: 2 on tens of
  // 9 makes 11, which leaves 1 and carries 1 into the hundreds.
  std::int16_t tens, hundreds, n, tensAfter, hundredsAfter;
};

// The TEST_F further down shares this fixture; it must not call GetParam(), which has a value only
// inside a TEST_P.
class Score : public GameTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(Score, CarriesIntoTheHundreds) {
  const ScoreCase& c = GetParam();
  game.state.scoreTens = c.tens;
  game.state.scoreHundreds = c.hundreds;
  game.AddScore(c.n);
  EXPECT_EQ(game.state.scoreTens, c.tensAfter);
  EXPECT_EQ(game.state.scoreHundreds, c.hundredsAfter);
}

// The hundreds have no carry of their own: 9 becomes 10 and 42 becomes 43, so the counter can
// outgrow one digit.
INSTANTIATE_TEST_SUITE_P(Additions, Score,
                         ::testing::Values(ScoreCase{"ten from nothing", 0, 0, 1, 1, 0},
                                           ScoreCase{"twenty to 90", 7, 0, 2, 9, 0},
                                           ScoreCase{"ten to 90", 8, 0, 1, 9, 0},
                                           ScoreCase{"ten carries", 9, 0, 1, 0, 1},
                                           ScoreCase{"twenty carries from 80", 8, 0, 2, 0, 1},
                                           ScoreCase{"twenty carries from 90", 9, 0, 2, 1, 1},
                                           ScoreCase{"hundreds go past 9", 9, 9, 1, 0, 10},
                                           ScoreCase{"hundreds far past 9", 9, 42, 2, 1, 43}),
                         CaseName());

// Columns: the case; tens and hundreds; the sprite x of the tens and of the
// hundreds digit drawn (-1: not drawn).
struct DigitsCase {
  const char* name;
  std::int16_t tens, hundreds;
  // Digit sprites stand 16 pixels apart, so the expected x is 16 times the digit: 3 gives 48, 9
  // gives 144.
  int tensX, hundredsX;
};

class ScoreDigits : public GameTest, public ::testing::WithParamInterface<DigitsCase> {};

// Comparing the whole trace also proves that DrawScore draws tens before hundreds and leaves the
// units to DrawStage. Each digit is judged alone: with tens of -3 and hundreds of 2, only the
// hundreds appear.
TEST_P(ScoreDigits, DrawOnlyDigitsZeroToNine) {
  const DigitsCase& c = GetParam();
  game.state.scoreTens = c.tens;
  game.state.scoreHundreds = c.hundreds;
  game.DrawScore();
  std::vector<std::string> expected;
  if (c.tensX >= 0) {
    expected.push_back("BlitSprite(32,20,16,16," + std::to_string(c.tensX) + ",16)");
  }
  if (c.hundredsX >= 0) {
    expected.push_back("BlitSprite(16,20,16,16," + std::to_string(c.hundredsX) + ",16)");
  }
  const std::vector<std::string> trace = Trace(platform.calls);
  EXPECT_EQ(trace, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, ScoreDigits,
    ::testing::Values(DigitsCase{"zero", 0, 0, 0, 0}, DigitsCase{"390", 3, 9, 48, 144},
                      DigitsCase{"hundreds of 10 not drawn", 0, 10, 0, -1},
                      DigitsCase{"tens of 10 and hundreds below 0 not drawn", 10, -1, -1, -1},
                      DigitsCase{"tens below 0 not drawn", -3, 2, -1, 32}),
    CaseName());

TEST_F(Score, TwoRemovalsInOneFrameAddBoth) {
  // Probe 1 takes a red brick, probe 3 a light blue one, from 80 points.
  game.state.scoreTens = 8;
  // The 16-pixel ball at (120,200) overlaps both cells: column 2 starts at x 128 with row 12 at y
  // 192, and column 1 ends at x 127 with row 13 at y 208.
  game.state.fieldMap[2][12] = 2;
  game.state.fieldMap[1][13] = 3;
  game.state.ballX = 120;
  game.state.ballY = 200;
  game.HitBricks();
  // The two bricks are worth 30 points together, so 80 becomes 110 whichever is counted first.
  EXPECT_EQ(game.state.scoreTens, 1);
  EXPECT_EQ(game.state.scoreHundreds, 1);
  // HitBricks redraws the score itself, so its last two blits show the final digits, 1 and 1.
  std::vector<Call> blits = platform.CallsOf(Op::BlitSprite);
  EXPECT_EQ(blits[blits.size() - 2].ToString(), "BlitSprite(32,20,16,16,16,16)");
  EXPECT_EQ(blits.back().ToString(), "BlitSprite(16,20,16,16,16,16)");
}

class Field : public GameTest {};

TEST_F(Field, DrawsCellsZeroToSixAndSkipsSolidInvisibleOnes) {
  GameState& s = game.state;
  // Marks the map as already read, so DrawStage draws the cells set here instead of loading a
  // file.
  s.mapLoaded = 1;
  // Each code gets its own row, and the remainder keeps it within the seven drawn columns: codes
  // 7, 8 and 9 land in columns 0, 1 and 2.
  for (std::int16_t code = 0; code <= 9; ++code) {
    s.fieldMap[static_cast<std::size_t>(code % 7)][static_cast<std::size_t>(code)] = code;
  }
  s.fieldMap[7][0] = 6;   // column 7 is never drawn
  s.fieldMap[3][32] = 5;  // row 32 lies below the window but is drawn
  game.DrawStage();
  std::vector<Call> calls = platform.calls;
  // One line, 7 x 33 cells less the three undrawn codes, then the units digit and the left line;
  // asserted because the indexing below relies on it.
  ASSERT_EQ(calls.size(), 1u + 231u - 3u + 2u);
  EXPECT_EQ(calls.front().ToString(), "DrawLine(449,0,449,512,255,255,255)");
  EXPECT_EQ(calls[calls.size() - 2].ToString(), "BlitSprite(48,20,16,16,0,16)");
  EXPECT_EQ(calls.back().ToString(), "DrawLine(62,0,62,512,255,255,255)");
  std::map<std::pair<int, int>, int> drawn;  // (x, y) -> sprite x
  for (std::size_t i = 1; i + 2 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].args[2], 64);
    EXPECT_EQ(calls[i].args[3], 16);
    EXPECT_EQ(calls[i].args[5], 0);
    drawn[{calls[i].args[0], calls[i].args[1]}] = calls[i].args[4];
  }
  // Code 0 is drawn too, from x 384; codes 1 to 6 use 64 * (code - 1).
  const int spriteX[] = {384, 0, 64, 128, 192, 256, 320};
  for (int code = 0; code <= 6; ++code) {
    EXPECT_EQ(drawn.at({64 * (code % 7), 16 * code}), spriteX[code]) << code;
  }
  for (int code = 7; code <= 9; ++code) {
    EXPECT_EQ(drawn.count({64 * (code % 7), 16 * code}), 0u) << code;
  }
  EXPECT_EQ(drawn.at({192, 512}), 256);
  EXPECT_EQ(drawn.count({448, 0}), 0u);
  // The drawing loops count in the game state itself, so both counters end one past the last cell
  // drawn.
  EXPECT_EQ(s.mapCol, 7);
  EXPECT_EQ(s.mapRow, 33);
}

}  // namespace
}  // namespace korrandel::testing
