// The map check of `korrandel --check-maps`: what each of a folder's maps
// holds against its stage's clear count, and the cells that load and may
// clear but play badly.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "field/field.h"
#include "game/game.h"
#include "game/game_error.h"

namespace korrandel {

namespace {

// Columns of the playing field, between the walls.
constexpr int kFirstFieldCol = 1;
constexpr int kLastFieldCol = 6;
// Column 7: right of the right wall, solid when not 0 but never drawn.
constexpr int kRightOfWallCol = 7;
// The first row of the bar's lines (line 25): from here down the ball meets
// the bar.
constexpr int kFirstBarRow = 24;
// The cell of the ball's start place (332, 464): where its path begins.
constexpr int kBallStartCol = 5;
constexpr int kBallStartRow = 29;

// The cells of the playing field the ball can reach from its start cell,
// going through empty and breakable cells (it breaks its way), not solid ones.
using Reached = std::array<std::array<bool, kFieldRows>, kFieldColumns>;
Reached ReachFromStart(const FieldMap& grid) {
  Reached reached{};
  std::vector<std::pair<int, int>> pending;
  auto visit = [&](int col, int row) {
    if (col < kFirstFieldCol || col > kLastFieldCol || row < 0 || row >= kFieldRows) {
      return;
    }
    const auto c = static_cast<std::size_t>(col);
    const auto r = static_cast<std::size_t>(row);
    if (reached[c][r] || IsSolid(grid[c][r])) {
      return;
    }
    reached[c][r] = true;
    pending.emplace_back(col, row);
  };
  visit(kBallStartCol, kBallStartRow);
  while (!pending.empty()) {
    const auto [col, row] = pending.back();
    pending.pop_back();
    visit(col - 1, row);
    visit(col + 1, row);
    visit(col, row - 1);
    visit(col, row + 1);
  }
  return reached;
}

}  // namespace

std::vector<LayoutWarning> CheckLayout(const FieldMap& grid) {
  const Reached reached = ReachFromStart(grid);
  std::vector<LayoutWarning> warnings;
  for (int row = 0; row < kFieldRows; ++row) {
    for (int col = 0; col <= kRightOfWallCol; ++col) {
      const std::int16_t code = grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      if (code == 0) {
        continue;
      }
      const bool breakable = IsRemovable(code);
      LayoutWarning::Kind kind;
      if (col < kFirstFieldCol || col > kLastFieldCol) {
        kind = LayoutWarning::Kind::SideColumn;
      } else if (row >= kFirstBarRow) {
        kind = LayoutWarning::Kind::BarLines;
      } else if (breakable &&
                 !reached[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]) {
        kind = LayoutWarning::Kind::ClosedIn;
      } else {
        continue;
      }
      warnings.push_back({kind, row + 1, col + 1});
    }
  }
  return warnings;
}

std::string DescribeWarning(const LayoutWarning& warning, std::string_view fileName) {
  std::string text = std::string(fileName) + ", line " + std::to_string(warning.line) +
                     ", character " + std::to_string(warning.character) + ": warning: ";
  switch (warning.kind) {
    case LayoutWarning::Kind::SideColumn:
      text += warning.character == 1
                  ? "a brick left of the left wall, which can trap the ball at the wall; keep "
                    "character 1 at 0"
                  : "a brick right of the right wall, which can trap the ball at the wall; leave "
                    "character 8 out or keep it 0";
      break;
    case LayoutWarning::Kind::BarLines:
      text +=
          "a brick on the bar's lines (25 to 33), where the ball meets the bar; keep them "
          "empty";
      break;
    case LayoutWarning::Kind::ClosedIn:
      text +=
          "a brick closed in by solid ones (6 to 9), which the ball can never reach; the "
          "stage may never clear";
      break;
  }
  return text;
}

BrickCounts CountBricks(const FieldMap& grid) {
  BrickCounts counts;
  for (const auto& column : grid) {
    for (const std::int16_t code : column) {
      if (IsRemovable(code)) {
        ++counts.removable;
      }
      if (code == 1) {
        ++counts.twoHit;
      }
      if (IsSolid(code)) {
        ++counts.solid;
      }
    }
  }
  return counts;
}

MapCheckResult CheckMaps(const std::filesystem::path& folder) {
  MapCheckResult check;
  for (std::int16_t stage = 1; stage <= 3; ++stage) {
    const char* name = StageMapFileName(stage);
    // A fresh grid for each map: what it holds, not what an earlier stage left.
    GameState record;
    try {
      ReadStageMap(record, folder, name, {});
      const BrickCounts counts = CountBricks(record.fieldMap);
      const int needed = StageClearCount(stage);
      check.report += std::string(name) + ": " + std::to_string(counts.removable) +
                      " bricks to remove (" + std::to_string(counts.twoHit) +
                      " of them two-hit), " + std::to_string(counts.solid) + " solid; stage " +
                      std::to_string(stage) + " clears at " + std::to_string(needed);
      if (counts.removable < needed) {
        check.report += ": too few, the stage can never clear";
        check.allClear = false;
      }
      check.report += "\n";
      for (const LayoutWarning& warning : CheckLayout(record.fieldMap)) {
        check.report += DescribeWarning(warning, name) + "\n";
      }
    } catch (const GameError& error) {
      check.report += std::string(error.what()) + "\n";
      check.allClear = false;
    }
  }
  return check;
}

}  // namespace korrandel
