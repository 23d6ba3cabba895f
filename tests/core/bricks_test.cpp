// Brick collision: the cells the four probes test, the rule of every cell
// code, probes that share a cell, probes outside the grid, and the score
// drawn at the end of every call.
#include <optional>

#include "game/game_error.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

using Cell = std::optional<std::pair<int, int>>;  // (column, row); empty: outside the grid

// Columns: the case; the ball's place; the cell of probe 1, 2, 3 and 4
// (outside the grid: nullopt); the raw (hitCol, hitRow) of probe 4.
struct ProbeCase {
  const char* name;
  std::int16_t x, y;
  std::array<Cell, 4> cells;
  std::pair<int, int> lastHit;
};

// clang-format off
const ProbeCase kProbeCases[] = {
  {"ball on the bar at the start",   332, 464, {{{{5, 29}}, {{5, 30}}, {{5, 29}}, {{5, 29}}}}, {5, 29}},
  {"ball in the field",              100, 200, {{{{1, 12}}, {{1, 14}}, {{1, 13}}, {{1, 13}}}}, {1, 13}},
  {"ball in the top left corner",     64,   0, {{{{1, 0}},  {{1, 1}},  {{0, 0}},  {{1, 0}}}},  {1, 0}},
  {"side probes in two columns",     120, 200, {{{{2, 12}}, {{2, 14}}, {{1, 13}}, {{2, 13}}}}, {2, 13}},
  // Ties go to the even cell: x 53 and 117, y 14 and 30, y -2.
  {"tie at x 53",                     53, 200, {{{{0, 12}}, {{0, 14}}, {{0, 13}}, {{1, 13}}}}, {1, 13}},
  {"tie at x 117",                   117, 200, {{{{2, 12}}, {{2, 14}}, {{1, 13}}, {{2, 13}}}}, {2, 13}},
  {"tie at y 14",                    200,  14, {{{{3, 0}},  {{3, 2}},  {{3, 1}},  {{3, 1}}}},  {3, 1}},
  {"tie at y 30",                    200,  30, {{{{3, 2}},  {{3, 3}},  {{3, 2}},  {{3, 2}}}},  {3, 2}},
  {"tie at y minus 2",               200,  -2, {{{{3, 0}},  {{3, 1}},  {{3, 0}},  {{3, 0}}}},  {3, 0}},
  {"probe 1 above the grid",         200,  -3, {{std::nullopt, {{3, 1}}, {{3, 0}}, {{3, 0}}}}, {3, 0}},
  {"bottom right, columns 7 and 8",  500, 504, {{{{7, 31}}, {{7, 32}}, {{7, 32}}, {{8, 32}}}}, {8, 32}},
  {"every probe outside the grid",   -40, 600, {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}}, {-1, 38}},
};
// clang-format on

class Probes : public GameTest, public ::testing::WithParamInterface<ProbeCase> {};

// On a grid of code-2 bricks each probe removes the brick of its cell, unless
// an earlier probe of the call took it already: the removals name the cells.
TEST_P(Probes, TestTheirCells) {
  const ProbeCase& c = GetParam();
  for (auto& column : game.state.fieldMap) {
    column.fill(2);
  }
  game.state.ballX = c.x;
  game.state.ballY = c.y;
  game.HitBricks();
  std::vector<std::string> expected;
  std::set<std::pair<int, int>> taken;
  for (const Cell& cell : c.cells) {
    if (cell && taken.insert(*cell).second) {
      expected.push_back("BlitSprite(" + std::to_string(cell->first * 64) + "," +
                         std::to_string(cell->second * 16) + ",64,16,384,0)");
    }
  }
  std::vector<std::string> removals;
  for (const Call& call : platform.CallsOf(Op::BlitSprite)) {
    if (call.args[4] == 384) {
      removals.push_back(call.ToString());
    }
  }
  EXPECT_EQ(removals, expected);
  EXPECT_EQ(game.state.bricksBroken, static_cast<std::int16_t>(expected.size()));
  EXPECT_EQ(game.state.hitCol, c.lastHit.first);
  EXPECT_EQ(game.state.hitRow, c.lastHit.second);
}

INSTANTIATE_TEST_SUITE_P(Places, Probes, ::testing::ValuesIn(kProbeCases), CaseName());

// Columns: the case; the code probe 1 meets (the ball at (100, 200), the
// cell (1, 12) alone on the grid); the code it leaves; the sprite x the cell
// is redrawn with (-1: not redrawn); the score's tens after; the count;
// whether ballDY turned.
struct CodeCase {
  const char* name;
  std::int16_t code, after, redrawX, tens, counted;
  bool turned;
};

const CodeCase kCodeCases[] = {
    {"empty", 0, 0, -1, 0, 0, false},      {"blue", 1, 3, 128, 0, 0, true},
    {"red", 2, 0, 384, 1, 1, true},        {"light blue", 3, 0, 384, 2, 1, true},
    {"green", 4, 0, 384, 1, 1, true},      {"violet", 5, 0, 384, 1, 1, true},
    {"dark grey", 6, 6, -1, 0, 0, true},   {"invisible 7", 7, 7, -1, 0, 0, true},
    {"invisible 9", 9, 9, -1, 0, 0, true},
};

class BrickCode : public GameTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(BrickCode, FollowsItsRule) {
  const CodeCase& c = GetParam();
  game.state.fieldMap[1][12] = c.code;
  game.state.ballX = 100;
  game.state.ballY = 200;
  game.state.ballDX = 4;
  game.state.ballDY = -4;
  game.HitBricks();
  EXPECT_EQ(game.state.fieldMap[1][12], c.after);
  std::vector<Call> blits = platform.CallsOf(Op::BlitSprite);
  ASSERT_EQ(blits.size(), c.redrawX < 0 ? 2u : 3u);  // the two score digits come last
  if (c.redrawX >= 0) {
    EXPECT_EQ(blits[0].args, (std::vector<int>{64, 192, 64, 16, c.redrawX, 0}));
  }
  EXPECT_EQ(game.state.scoreTens, c.tens);
  EXPECT_EQ(game.state.bricksBroken, c.counted);
  EXPECT_EQ(game.state.ballDY, c.turned ? 4 : -4);
  EXPECT_EQ(game.state.ballDX, 4);
}

INSTANTIATE_TEST_SUITE_P(Codes, BrickCode, ::testing::ValuesIn(kCodeCases), CaseName());

// Probes 3 and 4 share the cell (1, 13) with the ball at (100, 200).
// Columns: the case; the code there; the code after; tens after; count;
// ballDX after.
struct SharedCellCase {
  const char* name;
  std::int16_t code, after, tens, counted, dx;
};

class SharedCell : public GameTest, public ::testing::WithParamInterface<SharedCellCase> {};

TEST_P(SharedCell, SeenByBothSideProbes) {
  const SharedCellCase& c = GetParam();
  game.state.fieldMap[1][13] = c.code;
  game.state.ballX = 100;
  game.state.ballY = 200;
  game.state.ballDX = 4;
  game.state.ballDY = 4;
  game.HitBricks();
  EXPECT_EQ(game.state.fieldMap[1][13], c.after);
  EXPECT_EQ(game.state.scoreTens, c.tens);
  EXPECT_EQ(game.state.bricksBroken, c.counted);
  EXPECT_EQ(game.state.ballDX, c.dx);
  EXPECT_EQ(game.state.ballDY, 4);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SharedCell,
    ::testing::Values(SharedCellCase{"red goes at the first probe", 2, 0, 1, 1, -4},
                      SharedCellCase{"blue goes in two hits", 1, 0, 2, 1, 4},
                      SharedCellCase{"dark grey turns the ball twice", 6, 6, 0, 0, 4}),
    CaseName());

class Bricks : public GameTest {
 protected:
  void HitAt(std::int16_t x, std::int16_t y) {
    game.state.ballX = x;
    game.state.ballY = y;
    game.state.ballDX = 4;
    game.state.ballDY = 4;
    game.HitBricks();
  }
};

TEST_F(Bricks, EveryHitTurnsTheBallWhateverTheOthersDid) {
  // Probes 1 and 2 both meet a solid cell: the vertical step turns twice.
  game.state.fieldMap[1][12] = 6;
  game.state.fieldMap[1][14] = 7;
  HitAt(100, 200);
  EXPECT_EQ(game.state.ballDY, 4);
  // Probe 1 removes a brick, probe 3 meets another cell: both axes turn.
  game.state.fieldMap[2][12] = 2;
  game.state.fieldMap[1][13] = 6;
  HitAt(120, 200);
  EXPECT_EQ(game.state.ballDY, -4);
  EXPECT_EQ(game.state.ballDX, -4);
}

TEST_F(Bricks, SideProbeSeesTheCellAsTheTopProbeLeftIt) {
  // At (100, 190) probes 1, 3 and 4 all test (1, 12): probe 1 turns the
  // two-hit brick light blue, probe 3 removes it, probe 4 finds it empty.
  game.state.fieldMap[1][12] = 1;
  HitAt(100, 190);
  EXPECT_EQ(game.state.fieldMap[1][12], 0);
  EXPECT_EQ(game.state.scoreTens, 2);
  EXPECT_EQ(game.state.bricksBroken, 1);
  EXPECT_EQ(game.state.ballDY, -4);
  EXPECT_EQ(game.state.ballDX, -4);
}

TEST_F(Bricks, ScoreIsDrawnInEveryCall) {
  HitAt(300, 300);
  const std::vector<std::string> trace = Trace(platform.calls);
  EXPECT_THAT(trace, ::testing::ElementsAre("BlitSprite(32,20,16,16,0,16)",
                                            "BlitSprite(16,20,16,16,0,16)"));
}

TEST_F(Bricks, ProbePastSixteenBitsIsAnOverflow) {
  game.state.ballX = 32767 - 40;
  EXPECT_THROW(game.HitBricks(), GameError);
}

}  // namespace
}  // namespace korrandel::testing
