#include "judge/map_search.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <stdexcept>

#include "field/field.h"
#include "game/game.h"

namespace korrandel::judge {

namespace fs = std::filesystem;

StageMaps ReadStageMaps(const fs::path& folder) {
  StageMaps maps{};
  GameState record;
  for (int stage = 1; stage <= kSearchStages; ++stage) {
    ReadStageMap(record, folder, StageMapFileName(static_cast<std::int16_t>(stage)), {});
    maps[static_cast<std::size_t>(stage - 1)] = record.fieldMap;
  }
  return maps;
}

void WriteStageMaps(const StageMaps& maps, const fs::path& folder) {
  for (int stage = 1; stage <= kSearchStages; ++stage) {
    const fs::path path = folder / StageMapFileName(static_cast<std::int16_t>(stage));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const FieldMap& grid = maps[static_cast<std::size_t>(stage - 1)];
    for (std::size_t row = 0; row < kFieldRows; ++row) {
      for (std::size_t col = 0; col < kDrawnColumns; ++col) {
        out.put(static_cast<char>('0' + grid[col][row]));
      }
      out << "\r\n";
    }
    if (!out) {
      throw std::runtime_error("cannot write " + path.string());
    }
  }
}

int ChangedCells(const StageMaps& a, const StageMaps& b) {
  int changed = 0;
  for (std::size_t stage = 0; stage < a.size(); ++stage) {
    for (std::size_t col = 0; col < a[stage].size(); ++col) {
      for (std::size_t row = 0; row < a[stage][col].size(); ++row) {
        changed += a[stage][col][row] != b[stage][col][row] ? 1 : 0;
      }
    }
  }
  return changed;
}

double Points(const Playthrough& played, bool passes) {
  constexpr double kMostWithoutPassing = 30.0;
  if (passes) {
    return kFullScore;
  }
  const double perStage = kMostWithoutPassing / kSearchStages;
  if (played.end == Playthrough::End::Won) {
    return kMostWithoutPassing;  // won, but too slowly or with too little for the slow bar
  }
  const auto cleared = static_cast<double>(played.stageFrames.size()) - 1;
  const auto stage = static_cast<std::int16_t>(played.stageFrames.size());
  const double bricks =
      static_cast<double>(played.bricksBrokenInLastStage) / StageClearCount(stage);
  return perStage * (cleared + std::min(bricks, 1.0) * 0.9);
}

bool ClimbStep(FieldMap& grid, Moves moves, std::mt19937& random) {
  // How far a brick may move in one step, in cells.
  constexpr int kRowReach = 2;
  constexpr int kColReach = 1;
  const int lastCol = moves.oneSided ? kMirror - kFirstCol : kLastMirroredCol;
  std::uniform_int_distribution<int> colOf(kFirstCol, lastCol);
  std::uniform_int_distribution<int> rowOf(0, kSearchRows - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  auto at = [&](int col, int row) -> std::int16_t& {
    return grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  };
  auto mirrorOf = [&](int col) { return moves.oneSided ? col : kMirror - col; };
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int col = colOf(random);
    const int row = rowOf(random);
    const std::int16_t code = at(col, row);
    const bool solid = IsSolid(code);
    if (!IsRemovable(code) && !(solid && moves.solids)) {
      continue;
    }
    if (!solid && coin(random) == 0) {
      // A two-hit brick turns red, any other blue: the path changes, the
      // count stays.
      // Its mirror image turns with it when it is a brick too; in a layout
      // that is not mirrored the cell across may be empty or solid, and
      // stays so.
      const std::int16_t turned = code == 1 ? 2 : 1;
      if (IsRemovable(at(mirrorOf(col), row))) {
        at(mirrorOf(col), row) = turned;
      }
      at(col, row) = turned;
      return true;
    }
    // Mostly a short step, now and then a jump anywhere in its half.
    std::uniform_int_distribution<int> rowStep(-kRowReach, kRowReach);
    std::uniform_int_distribution<int> colStep(-kColReach, kColReach);
    const bool jump = coin(random) == 1;
    const int toCol = jump ? colOf(random) : col + colStep(random);
    const int toRow = jump ? rowOf(random) : row + rowStep(random);
    if (toCol < kFirstCol || toCol > lastCol || toRow < 0 || toRow >= kSearchRows ||
        at(toCol, toRow) != 0 || at(mirrorOf(toCol), toRow) != 0) {
      continue;
    }
    // The cell across goes along (a brick, or nothing), unless it is solid
    // and the solid cells stay.
    const std::int16_t mirrored = at(mirrorOf(col), row);
    const bool across = !IsSolid(mirrored) || moves.solids;
    if (across) {
      at(mirrorOf(col), row) = 0;
    }
    at(col, row) = 0;
    at(toCol, toRow) = code;
    if (across) {
      at(mirrorOf(toCol), toRow) = mirrored;
    }
    return true;
  }
  return false;
}

namespace {

// A cell of a stage's grid: its column and line (from 0).
struct GridCell {
  int col;
  int row;
  bool operator==(const GridCell&) const = default;
  auto operator<=>(const GridCell&) const = default;
};

std::int16_t& CodeAt(FieldMap& grid, GridCell cell) {
  return grid[static_cast<std::size_t>(cell.col)][static_cast<std::size_t>(cell.row)];
}

bool InSearchArea(GridCell cell) {
  return cell.col >= kFirstCol && cell.col <= kMirror - kFirstCol && cell.row >= 0 &&
         cell.row < kSearchRows;
}

// The shapes of `grid`: its bricks in the search's area, a group for each
// set of them that touch, each group's cells in order.
std::vector<std::vector<GridCell>> Shapes(FieldMap grid) {
  std::vector<std::vector<GridCell>> shapes;
  for (int col = kFirstCol; col <= kMirror - kFirstCol; ++col) {
    for (int row = 0; row < kSearchRows; ++row) {
      if (CodeAt(grid, {col, row}) == 0) {
        continue;
      }
      // The cells found are emptied in this copy of the grid as they go in.
      std::vector<GridCell> shape = {{col, row}};
      CodeAt(grid, {col, row}) = 0;
      for (std::size_t next = 0; next < shape.size(); ++next) {
        const GridCell from = shape[next];
        for (int dCol = -1; dCol <= 1; ++dCol) {
          for (int dRow = -1; dRow <= 1; ++dRow) {
            const GridCell touching = {from.col + dCol, from.row + dRow};
            if (InSearchArea(touching) && CodeAt(grid, touching) != 0) {
              CodeAt(grid, touching) = 0;
              shape.push_back(touching);
            }
          }
        }
      }
      std::sort(shape.begin(), shape.end());
      shapes.push_back(shape);
    }
  }
  return shapes;
}

std::vector<GridCell> MirrorImage(std::vector<GridCell> cells) {
  for (GridCell& cell : cells) {
    cell.col = kMirror - cell.col;
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

int TopLine(const std::vector<GridCell>& shape) {
  return std::min_element(shape.begin(), shape.end(),
                          [](GridCell a, GridCell b) { return a.row < b.row; })
      ->row;
}

// The code most of a shape's one-hit bricks have, red when it has none.
std::int16_t ShapeColour(FieldMap& grid, const std::vector<GridCell>& shape) {
  std::array<int, 6> counts{};
  for (const GridCell cell : shape) {
    const std::int16_t code = CodeAt(grid, cell);
    if (IsRemovable(code) && code != 1) {
      ++counts[static_cast<std::size_t>(code)];
    }
  }
  const auto most = std::max_element(counts.begin() + 2, counts.end());
  return *most == 0 ? std::int16_t{2} : static_cast<std::int16_t>(most - counts.begin());
}

}  // namespace

bool ShapeStep(FieldMap& grid, Moves moves, std::mt19937& random) {
  const std::vector<std::vector<GridCell>> shapes = Shapes(grid);
  if (shapes.empty()) {
    return false;
  }
  std::uniform_int_distribution<std::size_t> shapeOf(0, shapes.size() - 1);
  std::uniform_int_distribution<int> kindOf(0, 5);
  std::uniform_int_distribution<int> lineStep(-2, 1);  // -2, -1, 1, 2 below
  std::uniform_int_distribution<int> colOf(kFirstCol, kMirror - kFirstCol);
  std::uniform_int_distribution<int> rowOf(0, kSearchRows - 1);
  std::uniform_int_distribution<int> coin(0, 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::vector<GridCell>& shape = shapes[shapeOf(random)];
    const std::vector<GridCell> image = MirrorImage(shape);
    const bool selfMirrored = image == shape;
    const bool imageIsAShape =
        !selfMirrored && std::find(shapes.begin(), shapes.end(), image) != shapes.end();
    const int kind = kindOf(random);
    if (kind == 5) {
      // One line of the shape, and of its mirror image, turned two-hit, or
      // back to the shape's colour when it is two-hit already.
      const int row =
          shape[std::uniform_int_distribution<std::size_t>(0, shape.size() - 1)(random)].row;
      std::vector<GridCell> line;
      for (const GridCell cell : shape) {
        if (cell.row == row && IsRemovable(CodeAt(grid, cell))) {
          line.push_back(cell);
        }
      }
      if (line.empty()) {
        continue;
      }
      const bool twoHit = std::all_of(line.begin(), line.end(),
                                      [&](GridCell cell) { return CodeAt(grid, cell) == 1; });
      const std::int16_t turned = twoHit ? ShapeColour(grid, shape) : std::int16_t{1};
      for (const GridCell cell : line) {
        CodeAt(grid, cell) = turned;
        const GridCell across = {kMirror - cell.col, cell.row};
        if ((selfMirrored || imageIsAShape) && IsRemovable(CodeAt(grid, across))) {
          CodeAt(grid, across) = turned;
        }
      }
      return true;
    }
    // The cells that move, each with where it goes.
    std::vector<std::pair<GridCell, GridCell>> moving;
    auto move = [&](const std::vector<GridCell>& cells, int dCol, int dRow) {
      for (const GridCell cell : cells) {
        moving.push_back({cell, {cell.col + dCol, cell.row + dRow}});
      }
    };
    const int dLine = lineStep(random);
    const int dRow = dLine < 0 ? dLine : dLine + 1;
    if (kind <= 2) {
      // Up or down, or (kind 2) apart or together by a column.
      const bool sideways = kind == 2;
      const int dCol = sideways ? (coin(random) == 0 ? -1 : 1) : 0;
      if (sideways && selfMirrored) {
        continue;
      }
      move(shape, dCol, sideways ? 0 : dRow);
      if (imageIsAShape) {
        move(image, -dCol, sideways ? 0 : dRow);
      }
    } else if (kind == 3) {
      // Every shape from the shape's top line down, a line up or down.
      for (const std::vector<GridCell>& other : shapes) {
        if (TopLine(other) >= TopLine(shape)) {
          move(other, 0, dRow < 0 ? -1 : 1);
        }
      }
    } else {
      // A small shape jumps anywhere, its mirror image to the place across.
      if (shape.size() > 2) {
        continue;
      }
      const int dCol = colOf(random) - shape.front().col;
      const int row = rowOf(random) - shape.front().row;
      move(shape, dCol, row);
      if (imageIsAShape) {
        move(image, -dCol, row);
      }
    }
    FieldMap moved = grid;
    bool fits = true;
    for (const auto& [from, to] : moving) {
      fits = fits && InSearchArea(to) && (moves.solids || !IsSolid(CodeAt(grid, from)));
      CodeAt(moved, from) = 0;
    }
    if (!fits) {
      continue;
    }
    for (const auto& [from, to] : moving) {
      fits = fits && CodeAt(moved, to) == 0;
      CodeAt(moved, to) = CodeAt(grid, from);
    }
    // A shape that came to touch another would make the two one.
    if (!fits || moved == grid || Shapes(moved).size() != shapes.size()) {
      continue;
    }
    grid = moved;
    return true;
  }
  return false;
}

std::int16_t FirstChangedStage(const StageMaps& candidate, const StageMaps& played) {
  std::int16_t stage = 1;
  while (stage <= kSearchStages && candidate[static_cast<std::size_t>(stage - 1)] ==
                                       played[static_cast<std::size_t>(stage - 1)]) {
    ++stage;
  }
  return stage;
}

bool Passes(const Job& job, const Playthrough& played) {
  return job.holder == BarHolder::Player ? WonAsPeopleNeed(played, job.speeds)
                                         : played.end == Playthrough::End::Won;
}

std::optional<Playthrough> PlayFromChange(const fs::path& maps, const Job& job,
                                          std::int16_t firstChanged,
                                          std::vector<StageStart>& starts) {
  return PlayFromChange(
      maps, job, firstChanged, starts,
      job.holder == BarHolder::Player ? PeoplesGameBudget(job.speeds.ball) : kStageBudget);
}

std::optional<Playthrough> PlayFromChange(const fs::path& maps, const Job& job,
                                          std::int16_t firstChanged,
                                          std::vector<StageStart>& starts, int stageBudget) {
  if (firstChanged == 1) {
    starts.clear();
    return PlayWholeGame(maps, job.holder, job.speeds.bar, job.speeds.ball, stageBudget,
                         job.reaction, &starts);
  }
  // starts[0] is stage 2's.
  const auto from = static_cast<std::size_t>(firstChanged - 2);
  if (from >= starts.size()) {
    return std::nullopt;
  }
  const StageStart start = starts[from];
  starts.resize(from + 1);
  return PlayOnFrom(maps, start, &starts);
}

}  // namespace korrandel::judge
