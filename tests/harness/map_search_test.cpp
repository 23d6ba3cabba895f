// The map search's rules: which of two candidates' scores ranks higher, the
// step that moves a candidate's bricks with or without their mirror images,
// and the games played again only from the first stage a candidate changed.
#include "judge/map_search.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <utility>

#include "field/field.h"
#include "harness/child_process.h"
#include "judge/verdict.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"
#include "tests/support/replay.h"

namespace korrandel::testing {
namespace {

const std::filesystem::path kMaps = KORRANDEL_MAPS;

// ---- Points ----

// Columns: how the game went (the end, the frames of each stage played, the
// bricks of the last one); whether it passes; its points.
struct PointsCase {
  const char* name;
  Playthrough::End end;
  std::vector<int> stageFrames;
  int bricksInLastStage;
  bool passes;
  double points;
};

void PrintTo(const PointsCase& c, std::ostream* out) {
  *out << c.name;
}

class GamePoints : public ::testing::TestWithParam<PointsCase> {};

// Ten points a stage cleared, nine at most for the bricks of the stage it
// ended in; 30 for a win that does not pass; full marks for one that does.
TEST_P(GamePoints, CountStagesAndBricks) {
  const PointsCase& c = GetParam();
  Playthrough played;
  played.end = c.end;
  played.stageFrames = c.stageFrames;
  played.bricksBrokenInLastStage = c.bricksInLastStage;
  EXPECT_DOUBLE_EQ(Points(played, c.passes), c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Games, GamePoints,
    ::testing::Values(
        PointsCase{"lost at once", Playthrough::End::GameOver, {100}, 0, false, 0.0},
        PointsCase{
            "lost halfway through stage 1", Playthrough::End::GameOver, {900}, 18, false, 4.5},
        PointsCase{
            "lost at the start of stage 2", Playthrough::End::GameOver, {900, 10}, 0, false, 10.0},
        PointsCase{"stage 3 run too long, all but two bricks",
                   Playthrough::End::TooLong,
                   {900, 900, 9000},
                   26,
                   false,
                   20.0 + 9.0 * 26.0 / 28.0},
        PointsCase{"won too slowly", Playthrough::End::Won, {900, 900, 90000}, 28, false, 30.0},
        PointsCase{
            "won as people need", Playthrough::End::Won, {900, 900, 900}, 28, true, kFullScore}),
    CaseName{});

// A won game that does not pass, told as the verdict tells it: too slowly
// from the very frame the budget runs out, else too little for the slow bar.
// Columns: the frames of the game in all; the words.
struct WonCase {
  const char* name;
  int frames;
  const char* said;
};

class WonButNotPassing : public ::testing::TestWithParam<WonCase> {};

TEST_P(WonButNotPassing, IsToldWhy) {
  const WonCase& c = GetParam();
  const Job job{BarHolder::Player, {4, 4}, 0, false};
  Playthrough played;
  played.end = Playthrough::End::Won;
  played.stageFrames = {900, 900, c.frames - 1800};
  played.stageBarTravel = {0, 0, 0};
  EXPECT_EQ(HowLost(job, played), c.said);
  EXPECT_EQ(WonTooSlowly(job, played), std::string(c.said) == "won too slowly");
}

INSTANTIATE_TEST_SUITE_P(
    Games, WonButNotPassing,
    ::testing::Values(WonCase{"a frame inside the budget", PeoplesGameBudget(4) - 1,
                              "won with too little for the slow bar"},
                      WonCase{"on the budget's frame", PeoplesGameBudget(4), "won too slowly"},
                      WonCase{"past the budget", PeoplesGameBudget(4) + 600, "won too slowly"}),
    CaseName{});

// Columns: who holds the bar; how the game went (the end, the frames of each
// stage, the bar's travel in stage 3); whether it passes.
struct PassCase {
  const char* name;
  BarHolder holder;
  Playthrough::End end;
  std::vector<int> stageFrames;
  int stage3Travel;
  bool passes;
};

void PrintTo(const PassCase& c, std::ostream* out) {
  *out << c.name;
}

class GamePasses : public ::testing::TestWithParam<PassCase> {};

// The player must win as people need; the ball kept under the bar must only
// see every stage end.
TEST_P(GamePasses, AsItsHolderNeeds) {
  const PassCase& c = GetParam();
  Playthrough played;
  played.end = c.end;
  played.stageFrames = c.stageFrames;
  played.stageBarTravel = {0, 0, c.stage3Travel};
  EXPECT_EQ(Passes(Job{c.holder, {4, 4}, 0, false}, played), c.passes);
}

INSTANTIATE_TEST_SUITE_P(Games, GamePasses,
                         ::testing::Values(PassCase{"the player wins in time",
                                                    BarHolder::Player,
                                                    Playthrough::End::Won,
                                                    {900, 900, 900},
                                                    kStage3BarTravel,
                                                    true},
                                           PassCase{"the player wins too slowly",
                                                    BarHolder::Player,
                                                    Playthrough::End::Won,
                                                    {900, 900, PeoplesGameBudget(4)},
                                                    kStage3BarTravel,
                                                    false},
                                           PassCase{"the player wins with the slow bar idle",
                                                    BarHolder::Player,
                                                    Playthrough::End::Won,
                                                    {900, 900, 900},
                                                    0,
                                                    false},
                                           PassCase{"the player loses",
                                                    BarHolder::Player,
                                                    Playthrough::End::GameOver,
                                                    {900},
                                                    0,
                                                    false},
                                           PassCase{"under the ball, every stage ends",
                                                    BarHolder::UnderTheBall,
                                                    Playthrough::End::Won,
                                                    {900, 900, 90000},
                                                    0,
                                                    true},
                                           PassCase{"under the ball, a stage runs for ever",
                                                    BarHolder::UnderTheBall,
                                                    Playthrough::End::RunsForEver,
                                                    {900, 900, 900},
                                                    0,
                                                    false}),
                         CaseName{});

// ---- Ranking ----

// Columns: two scores; which of them ranks higher, if either.
struct RankCase {
  const char* name;
  Score first;
  Score second;
  enum class Higher { First, Second, Neither } higher;
};

void PrintTo(const RankCase& c, std::ostream* out) {
  *out << c.name;
}

class ScoreRanking : public ::testing::TestWithParam<RankCase> {};

TEST_P(ScoreRanking, ByGamesPassedThenByPoints) {
  const RankCase& c = GetParam();
  EXPECT_EQ(c.second < c.first, c.higher == RankCase::Higher::First);
  EXPECT_EQ(c.first < c.second, c.higher == RankCase::Higher::Second);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ScoreRanking,
    ::testing::Values(
        RankCase{"one_game_passed_more_outweighs_more_points",
                 {8000, 3, 83},
                 {400, 4, 83},
                 RankCase::Higher::Second},
        RankCase{"a_game_passed_outweighs_any_points",
                 {0, 1, 83},
                 {8300, 0, 83},
                 RankCase::Higher::First},
        RankCase{"the_same_games_passed_more_points",
                 {812.5, 5, 83},
                 {810, 5, 83},
                 RankCase::Higher::First},
        RankCase{"nothing_passed_more_points", {10, 0, 83}, {20, 0, 83}, RankCase::Higher::Second},
        // The climb keeps an equal candidate to walk along a plateau.
        RankCase{"equal_scores", {6969.2, 6, 83}, {6969.2, 6, 83}, RankCase::Higher::Neither}),
    CaseName());

// ---- The climb's steps ----

// A grid from map lines, each character a cell's code.
FieldMap Grid(const std::vector<std::string>& lines) {
  FieldMap grid{};
  for (std::size_t row = 0; row < lines.size(); ++row) {
    for (std::size_t col = 0; col < lines[row].size(); ++col) {
      grid[col][row] = static_cast<std::int16_t>(lines[row][col] - '0');
    }
  }
  return grid;
}

std::string Lines(const FieldMap& grid) {
  std::ostringstream text;
  for (std::size_t row = 0; row < static_cast<std::size_t>(kSearchRows); ++row) {
    for (std::size_t col = 0; col < kDrawnColumns; ++col) {
      text << grid[col][row];
    }
    text << '\n';
  }
  return text.str();
}

// Every cell of columns 1 to 6 equals the one at 7 - col in its line.
bool Mirrored(const FieldMap& grid) {
  for (std::size_t col = 1; col <= 3; ++col) {
    if (grid[col] != grid[7 - col]) {
      return false;
    }
  }
  return true;
}

// The cells, as (column, line from 0), in which two grids differ.
std::vector<std::pair<int, int>> Changed(const FieldMap& before, const FieldMap& after) {
  std::vector<std::pair<int, int>> cells;
  for (std::size_t col = 0; col < kFieldColumns; ++col) {
    for (std::size_t row = 0; row < kFieldRows; ++row) {
      if (before[col][row] != after[col][row]) {
        cells.emplace_back(static_cast<int>(col), static_cast<int>(row));
      }
    }
  }
  return cells;
}

std::int16_t At(const FieldMap& grid, std::pair<int, int> cell) {
  return grid[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
}

// Stages 1 and 2 as they ship, mirrored about the field's middle (stage 2
// with its dark grey posts), and stage 3, which is not.
const std::vector<std::string> kStage1 = {"0000000", "0222222", "0050050", "0000000", "0440044",
                                          "0033330", "0000000", "0550055", "0000000", "0004400",
                                          "0004400", "0303303", "0000000", "0222222", "0000000",
                                          "0000000", "0050050"};
const std::vector<std::string> kStage2 = {"0000000", "0000000", "0060060", "0065560", "0122221",
                                          "0004400", "0010010", "0010010", "0000000", "0155551",
                                          "0010010", "0000000", "0100001", "0014410", "0040040"};
const std::vector<std::string> kStage3 = {"0000050", "0114441", "0050050", "0410014", "0200002",
                                          "0100000", "0404404", "0206601", "0500005", "0000000",
                                          "0170071", "0000000", "0000000", "0400001", "0000000",
                                          "0000000", "0006000", "0006000"};

// A layout that is not mirrored: a brick across from a dark grey one, bricks
// across from empty cells, and one mirrored pair.
const std::vector<std::string> kUneven = {"0000000", "0100006", "0200000", "0030000",
                                          "0040040", "0000040", "0500000"};

// Steps taken one after the other from each layout: enough to walk far from
// it, with every kind of step many times over.
constexpr int kSteps = 3000;

// Columns: the layout; whether solid cells may move (--solid); whether a
// step moves one cell alone (--one-sided).
struct StepCase {
  const char* name;
  const std::vector<std::string>* layout;
  Moves moves;
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

class ClimbSteps : public ::testing::TestWithParam<StepCase> {
 protected:
  // Takes the steps, checking `each` after every step that did something,
  // and that each step leaves the stage's count, the bar's lines and the
  // cells outside the walls as they were, and the solid cells too unless
  // they may move.
  template <typename Check>
  void Walk(Check each) {
    const StepCase& c = GetParam();
    FieldMap grid = Grid(*c.layout);
    const int count = CountBricks(grid).removable;
    std::mt19937 random(1);
    int moved = 0;
    bool solidMoved = false;
    std::set<int> landedIn;  // columns a brick moved into
    for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
      const FieldMap before = grid;
      ClimbStep(grid, c.moves, random);
      const auto cells = Changed(before, grid);
      if (cells.empty()) {
        continue;
      }
      ++moved;
      SCOPED_TRACE("step " + std::to_string(step) + " from\n" + Lines(before) + "to\n" +
                   Lines(grid));
      ASSERT_EQ(CountBricks(grid).removable, count);
      for (const auto& cell : cells) {
        ASSERT_GE(cell.first, kFirstCol);
        ASSERT_LE(cell.first, kMirror - kFirstCol);
        ASSERT_LT(cell.second, kSearchRows);
        solidMoved = solidMoved || IsSolid(At(before, cell));
        if (At(before, cell) == 0) {
          landedIn.insert(cell.first);
        }
      }
      each(before, grid, cells);
    }
    EXPECT_GT(moved, kSteps / 2) << "most steps find something to do";
    EXPECT_EQ(solidMoved, c.moves.solids) << "solid cells move with --solid alone";
    for (int col = kFirstCol; col <= kMirror - kFirstCol; ++col) {
      EXPECT_TRUE(landedIn.count(col) == 1) << "no brick ever moved into column " << col;
    }
  }
};

using MirroredSteps = ClimbSteps;

TEST_P(MirroredSteps, KeepTheLayoutsMirror) {
  ASSERT_TRUE(Mirrored(Grid(*GetParam().layout)));
  Walk([](const FieldMap&, const FieldMap& after, const std::vector<std::pair<int, int>>&) {
    ASSERT_TRUE(Mirrored(after));
  });
}

INSTANTIATE_TEST_SUITE_P(Layouts, MirroredSteps,
                         ::testing::Values(StepCase{"stage1", &kStage1, {}},
                                           StepCase{"stage2", &kStage2, {}},
                                           StepCase{"stage2_solid", &kStage2, {true, false}}),
                         CaseName());

// Mirrored steps on a layout that is not mirrored: the cell across from a
// brick goes along or turns with it only when it is a brick, or nothing, so
// the counts and the solid cells stay (Walk's checks).
using UnevenSteps = ClimbSteps;

TEST_P(UnevenSteps, KeepTheCountAndTheSolidCells) {
  ASSERT_FALSE(Mirrored(Grid(*GetParam().layout)));
  Walk([](const FieldMap&, const FieldMap&, const std::vector<std::pair<int, int>>&) {});
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnevenSteps,
                         ::testing::Values(StepCase{"uneven", &kUneven, {}},
                                           StepCase{"uneven_solid", &kUneven, {true, false}},
                                           StepCase{"stage3", &kStage3, {}}),
                         CaseName());

using OneSidedSteps = ClimbSteps;

TEST_P(OneSidedSteps, MoveOneCellAlone) {
  std::set<int> columns;
  int mirrorsBroken = 0;
  Walk([&](const FieldMap& before, const FieldMap& after,
           const std::vector<std::pair<int, int>>& cells) {
    for (const auto& cell : cells) {
      columns.insert(cell.first);
    }
    mirrorsBroken += Mirrored(before) && !Mirrored(after) ? 1 : 0;
    if (cells.size() == 1) {
      // A brick turned from two-hit to one-hit or back.
      ASSERT_TRUE(IsRemovable(At(before, cells[0])));
      ASSERT_TRUE(IsRemovable(At(after, cells[0])));
      return;
    }
    // A brick moved: one cell emptied, an empty one given its code.
    ASSERT_EQ(cells.size(), 2u);
    const bool firstLeft = At(after, cells[0]) == 0;
    const auto from = firstLeft ? cells[0] : cells[1];
    const auto to = firstLeft ? cells[1] : cells[0];
    ASSERT_EQ(At(after, from), 0);
    ASSERT_EQ(At(before, to), 0);
    ASSERT_EQ(At(after, to), At(before, from));
  });
  EXPECT_EQ(columns, (std::set<int>{1, 2, 3, 4, 5, 6})) << "both halves of the field";
  if (Mirrored(Grid(*GetParam().layout))) {
    EXPECT_GT(mirrorsBroken, 0) << "a mirrored layout's first step lets its mirror go";
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OneSidedSteps,
                         ::testing::Values(StepCase{"stage1", &kStage1, {false, true}},
                                           StepCase{"stage2_solid", &kStage2, {true, true}},
                                           StepCase{"stage3", &kStage3, {false, true}}),
                         CaseName());

// ---- The steps that keep the drawing's shapes (--keep-shapes) ----

// A drawn stage, mirrored: a heart, a small violet heart below it, a pair of
// dots and a two-hit bar; and a pair of bricks on line 25, among the bar's
// lines, which no step may take.
const std::vector<std::string> kDrawn = {"0000000", "0220022", "0222222", "0022220", "0002200",
                                         "0000000", "0050050", "0055550", "0005500", "0000000",
                                         "0200002", "0000000", "0111111", "0000000", "0000000",
                                         "0000000", "0000000", "0000000", "0000000", "0000000",
                                         "0000000", "0000000", "0000000", "0000000", "0300003"};

// The shapes of a grid's lines 1 to 24, each as its cells' places from its
// top left corner: bricks that touch, side by side or corner to corner, are
// one shape.
std::multiset<std::set<std::pair<int, int>>> Outlines(FieldMap grid) {
  std::multiset<std::set<std::pair<int, int>>> outlines;
  for (int col = 1; col <= 6; ++col) {
    for (int row = 0; row < kSearchRows; ++row) {
      std::vector<std::pair<int, int>> shape;
      auto take = [&](int c, int r) {
        if (c >= 1 && c <= 6 && r >= 0 && r < kSearchRows && At(grid, {c, r}) != 0) {
          grid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = 0;
          shape.emplace_back(c, r);
        }
      };
      take(col, row);
      for (std::size_t next = 0; next < shape.size(); ++next) {
        for (int dCol = -1; dCol <= 1; ++dCol) {
          for (int dRow = -1; dRow <= 1; ++dRow) {
            take(shape[next].first + dCol, shape[next].second + dRow);
          }
        }
      }
      if (shape.empty()) {
        continue;
      }
      int left = 6;
      int top = kSearchRows;
      for (const auto& [c, r] : shape) {
        left = std::min(left, c);
        top = std::min(top, r);
      }
      std::set<std::pair<int, int>> outline;
      for (const auto& [c, r] : shape) {
        outline.emplace(c - left, r - top);
      }
      outlines.insert(outline);
    }
  }
  return outlines;
}

class ShapeSteps : public ::testing::TestWithParam<StepCase> {};

// Every step moves whole shapes, or turns bricks two-hit or back, and leaves
// the shapes as they were drawn, the count, the mirror and the solid cells
// (unless they may move).
TEST_P(ShapeSteps, MoveAndTurnWholeShapes) {
  const StepCase& c = GetParam();
  FieldMap grid = Grid(*c.layout);
  const auto outlines = Outlines(grid);
  const int count = CountBricks(grid).removable;
  const bool mirrored = Mirrored(grid);
  std::mt19937 random(1);
  int moved = 0;
  int turned = 0;
  bool solidMoved = false;
  for (int step = 0; step < kSteps && !HasFatalFailure(); ++step) {
    const FieldMap before = grid;
    ShapeStep(grid, c.moves, random);
    const auto cells = Changed(before, grid);
    if (cells.empty()) {
      continue;
    }
    SCOPED_TRACE("step " + std::to_string(step) + " from\n" + Lines(before) + "to\n" + Lines(grid));
    ASSERT_EQ(CountBricks(grid).removable, count);
    ASSERT_EQ(Outlines(grid), outlines);
    ASSERT_TRUE(!mirrored || Mirrored(grid));
    bool moves = false;
    for (const auto& cell : cells) {
      ASSERT_GE(cell.first, kFirstCol);
      ASSERT_LE(cell.first, kMirror - kFirstCol);
      ASSERT_LT(cell.second, kSearchRows);
      moves = moves || At(before, cell) == 0 || At(grid, cell) == 0;
      solidMoved = solidMoved || IsSolid(At(before, cell));
    }
    if (!moves) {
      // A line turned: one-hit bricks to two-hit, or two-hit ones back.
      for (const auto& cell : cells) {
        ASSERT_TRUE(IsRemovable(At(grid, cell)));
        ASSERT_EQ(At(before, cell) == 1, At(grid, cell) != 1);
      }
    }
    ++(moves ? moved : turned);
  }
  EXPECT_GT(moved, kSteps / 4);
  EXPECT_GT(turned, kSteps / 20);
  EXPECT_EQ(solidMoved, c.moves.solids) << "solid cells move with --solid alone";
}

// The shipped stage 2's dark grey posts touch its bricks: that shape stays
// unless solid cells may move. Stage 3 is not mirrored.
INSTANTIATE_TEST_SUITE_P(Layouts, ShapeSteps,
                         ::testing::Values(StepCase{"drawn", &kDrawn, {}},
                                           StepCase{"stage2", &kStage2, {}},
                                           StepCase{"stage2_solid", &kStage2, {true, false}},
                                           StepCase{"stage3", &kStage3, {}}),
                         CaseName());

// A shape alone (too big to jump) moves a line or two up or down, never
// further; a step says whether it did something.
TEST(ShapeStepTest, MovesAShapeALineOrTwoUpOrDown) {
  FieldMap grid = Grid({"0000000", "0000000", "0000000", "0000000", "0011110"});
  std::mt19937 random(1);
  std::set<int> steps;
  auto top = [](const FieldMap& g) {
    int row = 0;
    while (At(g, {2, row}) == 0) {
      ++row;
    }
    return row;
  };
  for (int step = 0; step < kSteps; ++step) {
    const FieldMap before = grid;
    const bool did = ShapeStep(grid, {}, random);
    ASSERT_EQ(did, grid != before) << "whether it did something";
    steps.insert(top(grid) - top(before));
  }
  EXPECT_EQ(steps, (std::set<int>{-2, -1, 0, 1, 2}));
  // A dark grey bar alone has nothing to turn and stays where it is.
  FieldMap solid = Grid({"0000000", "0666666"});
  EXPECT_FALSE(ShapeStep(solid, {}, random));
  EXPECT_EQ(solid, Grid({"0000000", "0666666"}));
}

// A shape too big to jump, beside its mirror image, moves a column apart
// or together with it, never so far that the two touch.
TEST(ShapeStepTest, MovesAShapeAndItsMirrorImageApartOrTogether) {
  FieldMap grid = Grid({"0000000", "0100001", "0100001", "0100001"});
  std::mt19937 random(1);
  std::set<int> columns;
  for (int step = 0; step < kSteps; ++step) {
    ShapeStep(grid, {}, random);
    ASSERT_TRUE(Mirrored(grid)) << Lines(grid);
    for (int col = 1; col <= 3; ++col) {
      for (int row = 0; row < kSearchRows; ++row) {
        if (At(grid, {col, row}) != 0) {
          columns.insert(col);
        }
      }
    }
  }
  EXPECT_EQ(columns, (std::set<int>{1, 2}));
}

// A pair of dots, a shape of one brick and its mirror image, jumps in time
// to every line of columns 1 and 2, as a pair; never to column 3, where the
// two would touch and be one shape.
TEST(ShapeStepTest, LetsAPairOfDotsJumpAnywhere) {
  FieldMap grid = Grid({"0000000", "0300003"});
  std::mt19937 random(1);
  std::set<std::pair<int, int>> reached;
  for (int step = 0; step < kSteps; ++step) {
    ShapeStep(grid, {}, random);
    ASSERT_TRUE(Mirrored(grid)) << Lines(grid);
    for (int col = 1; col <= 3; ++col) {
      for (int row = 0; row < kSearchRows; ++row) {
        if (At(grid, {col, row}) != 0) {
          reached.emplace(col, row);
        }
      }
    }
  }
  EXPECT_EQ(reached.size(), static_cast<std::size_t>(2 * kSearchRows));
  EXPECT_EQ(reached.lower_bound({3, 0}), reached.end()) << "column 3";
}

// A two-hit line turned back takes its shape's colour: the violet of the
// shape's other line, or red when the whole shape is two-hit.
TEST(ShapeStepTest, TurnsATwoHitLineBackToItsShapesColour) {
  FieldMap grid = Grid({"0000000", "0555555", "0011110"});
  std::mt19937 random(1);
  int turnedBack = 0;
  for (int step = 0; step < kSteps; ++step) {
    const FieldMap before = grid;
    ShapeStep(grid, {}, random);
    for (const auto& cell : Changed(before, grid)) {
      if (At(before, cell) != 1 || At(grid, cell) == 0) {
        continue;
      }
      // The other line of the shape, as it was before the step: the
      // shape's one line below or above this one.
      std::int16_t other = 0;
      for (const int row : {cell.second - 1, cell.second + 1}) {
        if (row >= 0 && row < kSearchRows && At(before, {3, row}) != 0) {
          other = At(before, {3, row});
        }
      }
      ASSERT_EQ(At(grid, cell), other == 1 ? 2 : other) << "step " << step;
      ++turnedBack;
    }
  }
  EXPECT_GT(turnedBack, 0);
}

// ---- korrandel_map_search --keep-shapes ----

// The searches run here are bounded by their candidates; their minutes are
// set past any run, so that a loaded machine changes nothing but how long
// they take.
constexpr const char* kNoTimeBound = "600";
constexpr const char* kSettleCandidates = "40000";  // some ten times what seed 1 needs

// The set heart with its stage 3 drawn a line off: the arrow's head a line
// higher and its shaft a line lower, and the slow bar loses nearly every game.
// The search settles it moving the shapes whole, the first two stages as
// they were.
TEST_F(GameTest, KeepShapesSettlesADrawingWithItsShapesWhole) {
#ifdef KORRANDEL_SANITIZED
  GTEST_SKIP() << "unoptimised, the search takes minutes; its steps are tested here";
#endif
  const std::filesystem::path seeds = KORRANDEL_FIXTURES "/maps/arrow-a-line-off";
  const std::filesystem::path out = directory / "settled";
  ChildOptions options;
  options.folder = directory;
  // Bounded by its candidates, not by the clock: with seed 1 it settles the
  // drawing after some thousands, however busy the machine.
  const ChildResult run =
      RunChild({KORRANDEL_MAP_SEARCH, "--keep-shapes", "--candidates", kSettleCandidates,
                seeds.string(), out.string(), "3", kNoTimeBound, "4", "1"},
               options);
  ASSERT_FALSE(run.lines.empty()) << run.errors;
  EXPECT_THAT(run.lines.front(), ::testing::Not(::testing::HasSubstr("83 of 83"))) << "seeds";
  ASSERT_EQ(run.exitCode, std::optional<int>(0)) << run.errors << run.lines.back();
  const StageMaps drawn = ReadStageMaps(seeds);
  const StageMaps settled = ReadStageMaps(out);
  EXPECT_EQ(settled[0], drawn[0]);
  EXPECT_EQ(settled[1], drawn[1]);
  EXPECT_NE(settled[2], drawn[2]);
  EXPECT_EQ(Outlines(settled[2]), Outlines(drawn[2]));
}

// --candidates bounds the search by the candidates it tries: the drawing a
// line off, which no single candidate settles, is left unsettled after one,
// the search saying so; a bound of none is refused.
TEST_F(GameTest, CandidatesBoundTheSearchByItsWork) {
  const std::filesystem::path seeds = KORRANDEL_FIXTURES "/maps/arrow-a-line-off";
  ChildOptions options;
  options.folder = directory;
  const ChildResult run =
      RunChild({KORRANDEL_MAP_SEARCH, "--keep-shapes", "--candidates", "1", seeds.string(),
                (directory / "one").string(), "3", kNoTimeBound, "4", "1"},
               options);
  ASSERT_FALSE(run.lines.empty()) << run.errors;
  EXPECT_EQ(run.exitCode, std::optional<int>(1)) << run.errors;
  EXPECT_THAT(run.lines.back(), ::testing::HasSubstr(", 1 candidates tried")) << run.lines.back();
  for (const char* bad : {"0", "many"}) {
    const ChildResult refused = RunChild(
        {KORRANDEL_MAP_SEARCH, "--candidates", bad, seeds.string(), (directory / "none").string()},
        options);
    EXPECT_EQ(refused.exitCode, std::optional<int>(2)) << bad;
    EXPECT_THAT(refused.errors, ::testing::HasSubstr("usage:")) << bad;
  }
}

// --keep-shapes is a way of stepping of its own: with another, the command
// line is refused (the mend may still move one cell at a time). With nothing
// but SEEDS and OUT, on a set whose games all pass, there is nothing to
// search: the set is written out as it is.
TEST_F(GameTest, KeepShapesTakesNoOtherWayOfStepping) {
  ChildOptions options;
  options.folder = directory;
  const std::filesystem::path out = directory / "out";
  for (const char* other : {"--fewest-changes", "--one-sided"}) {
    const ChildResult run = RunChild({KORRANDEL_MAP_SEARCH, "--keep-shapes", other,
                                      KORRANDEL_FIXTURES "/maps/arrow-a-line-off", out.string()},
                                     options);
    EXPECT_EQ(run.exitCode, std::optional<int>(2)) << other;
    EXPECT_THAT(run.errors, ::testing::HasSubstr("usage:")) << other;
    EXPECT_FALSE(std::filesystem::exists(out)) << other;
  }
  const ChildResult mend = RunChild({KORRANDEL_MAP_SEARCH, "--one-sided", "--fewest-changes",
                                     KORRANDEL_SETS "/heart", (directory / "mended").string()},
                                    options);
  EXPECT_EQ(mend.exitCode, std::optional<int>(0)) << mend.errors;
  const ChildResult run = RunChild(
      {KORRANDEL_MAP_SEARCH, "--keep-shapes", KORRANDEL_SETS "/heart", out.string()}, options);
  EXPECT_EQ(run.exitCode, std::optional<int>(0)) << run.errors;
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    EXPECT_EQ(ReadText(out / name), ReadText(std::filesystem::path(KORRANDEL_SETS "/heart") / name))
        << name;
  }
}

// ---- Games played again from the changed stage ----

// The shipped maps, copied into a folder of the test's own, which the games
// are given: the working folder holds none.
class ShippedMapsGame : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    folder = directory / "set";
    std::filesystem::create_directories(folder);
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      std::filesystem::copy_file(kMaps / name, folder / name);
    }
  }

  std::filesystem::path folder;
};

// The first stage a candidate changes, of each it may change, and past the
// last when it changes none: then nothing is played again.
TEST(FirstChangedStageTest, IsTheFirstStageWhoseMapDiffers) {
  const StageMaps played{};
  EXPECT_EQ(FirstChangedStage(played, played), kSearchStages + 1);
  for (std::int16_t stage = 1; stage <= kSearchStages; ++stage) {
    StageMaps candidate = played;
    candidate[static_cast<std::size_t>(stage - 1)][3][10] = 2;
    EXPECT_EQ(FirstChangedStage(candidate, played), stage);
  }
}

// The search writes its maps in the game's own format: the shipped ones read
// and written again are the same bytes, seven cells and CR LF a line.
TEST_F(ShippedMapsGame, WritesMapsBackByteForByte) {
  const std::filesystem::path written = folder / "written";
  std::filesystem::create_directories(written);
  WriteStageMaps(ReadStageMaps(folder), written);
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    EXPECT_EQ(ReadText(written / name), ReadText(kMaps / name)) << name;
  }
}

// A short line of stage 2 leaves the columns past the one after its end as
// stage 1 left them: the search reads the maps as a game plays them, and
// writes what carried into stage 2 out in full, so that its candidates play
// it too.
TEST_F(ShippedMapsGame, ReadsWhatAStageLeavesToTheNext) {
  std::vector<std::string> stage1 = MapLines({});
  stage1[10] = "0000060";
  std::vector<std::string> stage2 = MapLines({});
  stage2[10] = "00";
  WriteFile(folder / "men1.map", MapText(stage1));
  WriteFile(folder / "men2.map", MapText(stage2));
  const StageMaps maps = ReadStageMaps(folder);
  EXPECT_EQ(maps[1][5][10], 6);
  EXPECT_EQ(maps[1][2][10], 0);
  const std::filesystem::path written = folder / "written";
  std::filesystem::create_directories(written);
  WriteStageMaps(maps, written);
  GameState alone;
  ReadStageMap(alone, written, "men2.map", {});
  EXPECT_EQ(alone.fieldMap[5][10], 6) << "written out in stage 2's own line";
  EXPECT_EQ(ReadStageMaps(written), maps);
}

// Columns: the game; the stage the candidate changes; the seed of the step
// that changes it.
struct ResumeCase {
  const char* name;
  Job job;
  std::int16_t changed;
  unsigned seed;
};

void PrintTo(const ResumeCase& c, std::ostream* out) {
  *out << c.name;
}

class GameOfACandidate : public ShippedMapsGame,
                         public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(GameOfACandidate, GoesAsTheWholeGameOnTheChangedMaps) {
  const ResumeCase& c = GetParam();
  const StageMaps maps = ReadStageMaps(folder);
  std::vector<StageStart> starts;
  const std::optional<Playthrough> before = PlayFromChange(folder, c.job, 1, starts);
  ASSERT_TRUE(before.has_value());
  ASSERT_EQ(starts.size(), 2u) << "the game reaches stage 3";

  // The candidate: one step of the climb on the stage.
  StageMaps candidate = maps;
  std::mt19937 random(c.seed);
  ASSERT_TRUE(ClimbStep(candidate[static_cast<std::size_t>(c.changed - 1)], {}, random));
  ASSERT_EQ(FirstChangedStage(candidate, maps), c.changed);
  WriteStageMaps(candidate, folder);
  std::vector<StageStart> wholeStarts;
  const std::optional<Playthrough> whole = PlayFromChange(folder, c.job, 1, wholeStarts);
  ASSERT_TRUE(whole.has_value());
  ASSERT_FALSE(*whole == *before) << "the step changes the game";

  // The stages before the changed one are not played again: their maps are
  // not even there.
  for (std::int16_t stage = 1; stage < c.changed; ++stage) {
    std::filesystem::remove(folder / StageMapFileName(stage));
  }
  const std::optional<Playthrough> again = PlayFromChange(folder, c.job, c.changed, starts);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *whole);
  // The starts saved from there on are the changed game's: the next
  // candidate goes on from them.
  ASSERT_EQ(starts.size(), wholeStarts.size());
  for (std::size_t i = c.changed < 2 ? 0 : static_cast<std::size_t>(c.changed - 2);
       i < starts.size(); ++i) {
    EXPECT_EQ(starts[i].stage, wholeStarts[i].stage);
    EXPECT_EQ(PlayOnFrom(folder, starts[i]), *whole) << "the start of stage " << starts[i].stage;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, GameOfACandidate,
    ::testing::Values(
        ResumeCase{"on_time_stage1_changed", {BarHolder::Player, {4, 4}, 0, false}, 1, 1},
        ResumeCase{"on_time_stage2_changed", {BarHolder::Player, {4, 4}, 0, false}, 2, 1},
        ResumeCase{"on_time_stage3_changed", {BarHolder::Player, {4, 4}, 0, false}, 3, 1},
        ResumeCase{"late_stage2_changed", {BarHolder::Player, {8, 3}, 24, false}, 2, 2},
        ResumeCase{"late_stage3_changed", {BarHolder::Player, {4, 2}, 12, false}, 3, 2},
        ResumeCase{
            "under_the_bar_stage2_changed", {BarHolder::UnderTheBall, {4, 6}, 0, false}, 2, 3},
        ResumeCase{
            "under_the_bar_stage3_changed", {BarHolder::UnderTheBall, {4, 8}, 0, false}, 3, 3}),
    CaseName());

// Columns: a game lost before the stage the candidate changes; that stage.
struct UnreachedCase {
  const char* name;
  Job job;
  std::int16_t changed;
};

void PrintTo(const UnreachedCase& c, std::ostream* out) {
  *out << c.name;
}

class GameThatNeverReachedTheChange : public ShippedMapsGame,
                                      public ::testing::WithParamInterface<UnreachedCase> {};

TEST_P(GameThatNeverReachedTheChange, IsNotPlayedAgain) {
  const UnreachedCase& c = GetParam();
  std::vector<StageStart> starts;
  const std::optional<Playthrough> played = PlayFromChange(folder, c.job, 1, starts);
  ASSERT_TRUE(played.has_value());
  ASSERT_EQ(played->end, Playthrough::End::GameOver);
  ASSERT_LT(played->stageFrames.size(), static_cast<std::size_t>(c.changed));
  EXPECT_FALSE(PlayFromChange(folder, c.job, c.changed, starts).has_value());
  EXPECT_EQ(starts.size(), played->stageFrames.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    LostGames, GameThatNeverReachedTheChange,
    ::testing::Values(
        UnreachedCase{"lost_in_stage1_stage2_changed", {BarHolder::Player, {4, 5}, 0, false}, 2},
        UnreachedCase{"lost_in_stage1_stage3_changed", {BarHolder::Player, {4, 5}, 0, false}, 3},
        UnreachedCase{"lost_in_stage2_stage3_changed", {BarHolder::Player, {8, 8}, 24, false}, 3}),
    CaseName());

}  // namespace
}  // namespace korrandel::testing
