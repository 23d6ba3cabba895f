// The stage editor's maps as their author wrote them, byte for byte, and
// their grids as the game's own loader reads them, stage after stage; the
// editor's window, its verdict and its mend draw on them. Qt-free.
//
// A map is kept line by line, with each line's own ending and whatever
// follows the 33rd line, so that a map opened and saved again is the same
// file. A cell drawn changes the one character the loader reads for it (a
// short line is written out to it), and nothing else of the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.h"

namespace korrandel::editor {

// Stages of a set, and the columns a map line gives (0 to 6 are drawn; 7
// and 8 lie outside the field).
constexpr int kStages = 3;
constexpr int kEditedColumns = 7;

class StageText {
 public:
  StageText();  // a new stage: 33 lines of seven 0s, each ending in CR LF

  // The text of a map file that the game's loader reads; `bytes` is kept as
  // it is. A text the loader refuses throws its GameError, naming the file
  // `name`: every StageText loads.
  static StageText FromBytes(const std::string& bytes, const char* name);
  std::string Bytes() const;

  // The grid the game's loader reads from this text over `before`, the grid
  // the stage before left: a short line sets the columns up to its end and
  // the one just right of it, and leaves the columns beyond as they were.
  // `name` is the map's file name.
  FieldMap Grid(const FieldMap& before, const char* name) const;

  // Whether the loader leaves the cell as the stage before left it: it lies
  // past the column just right of its line's end.
  bool Carried(int col, int row) const;

  // Changes the text so that the loader reads `code` into the cell and the
  // rest of `shown`, this stage's grid as the loader reads it now, as it is;
  // `shown` is brought up to date. A cell of the line changes its one
  // character; a cell past the line's end writes the line out to it, with
  // the codes the loader reads there now, and on for as long as the stage
  // before left a code in the next column, which a line's end would clear.
  // Nothing changes when the loader reads `code` there already.
  void SetCode(int col, int row, std::int16_t code, FieldMap& shown);

  bool operator==(const StageText&) const = default;

 private:
  struct Line {
    std::string text;
    std::string end;  // "\r\n", "\r" or, for the last line, ""
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines;  // the first 33 lines
  std::string rest;         // everything after them
};

// The three stages of a set, in order.
using StageTexts = std::array<StageText, kStages>;
// The grids of the three stages.
using StageGrids = std::array<FieldMap, kStages>;

// Reads men1.map, men2.map and men3.map of `folder` with the game's own
// loader first, so that a file it cannot read throws the loader's GameError,
// then keeps their bytes.
StageTexts ReadStageSet(const std::filesystem::path& folder);
// The grids of the three stages as a game plays them: the game's loader
// reads each stage's text over the grid the stage before left, on one grid
// from an empty one, so that a cell a short line leaves alone holds what the
// stage before put there. (A brick the ball breaks in play is not taken
// away: the grids are the maps', as the loader reads them in turn.)
StageGrids Grids(const StageTexts& set);

// The cell's mirror image across the field's middle: column 7 - col (columns
// 1 to 6; columns 0 and 7 lie outside the walls and have none).
int MirrorColumn(int col);

// What a stroke of the editor changes.
enum class Reach {
  Cell,    // the cell alone
  Row,     // the whole row, columns 1 to 6
  Column,  // the whole column, rows 1 to 24 (the bar's lines below stay)
};
struct Stroke {
  int stage = 0;  // 0 to 2
  int col = 0;
  int row = 0;
  std::int16_t code = 0;
  Reach reach = Reach::Cell;
  bool mirrored = false;  // the mirror image's cells too
};
// The set with the stroke drawn on it: each cell the stroke reaches reads as
// its code, as SetCode writes it; the other cells of the stage stay as the
// game plays them.
StageTexts Apply(StageTexts set, const Stroke& stroke);

// The author's set with the cells of columns 0 to 6 whose codes, as Grids
// reads them, differ in `mended` changed to them by SetCode, stage after
// stage, the rest of the files as they were; and how many cells of those
// grids differ between two sets.
StageTexts Mended(const StageTexts& author, const StageGrids& mended);
int ChangedCells(const StageTexts& a, const StageTexts& b);

// Where the game's loader stops on a map that it refuses: its message, and
// the line (from 1) and the character (from 1) its counters stood at then:
// the first character too many on a line too long, the line after the last
// on a map cut short.
struct MapProblem {
  std::string message;
  int line = 0;
  int column = 0;
  bool operator==(const MapProblem&) const = default;
};
// The loader's problem with `bytes` as the map `name`; none when it loads.
std::optional<MapProblem> LoaderProblem(const std::string& bytes, const char* name);

// The map line (from 1) named by a message of the loader, or 0 when it names
// none.
int MessageLine(const std::string& message);

}  // namespace korrandel::editor
