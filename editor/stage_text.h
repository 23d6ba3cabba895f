// A stage map as its author wrote it: the file's own bytes, line by line,
// with each line's own ending and whatever follows the 33rd line, so that a
// map opened and saved again is the same file byte for byte. A cell drawn in
// the editor changes the one character the loader reads for it, and nothing
// else of the file. Qt-free.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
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

  // The text of a file that the game's loader reads; `bytes` is kept as it
  // is.
  static StageText FromBytes(const std::string& bytes);
  std::string Bytes() const;

  // The code the loader reads for a cell of the first 33 lines: the digit's
  // value, 0 for any other character and for a column past the line's end.
  std::int16_t Code(int col, int row) const;
  // Sets the cell's character to the code's digit; a line too short for it is
  // filled with 0s up to it.
  void SetCode(int col, int row, std::int16_t code);

  // The grid the loader reads from this text into a fresh game.
  FieldMap Grid() const;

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
using StageSet = std::array<StageText, kStages>;

// Reads men1.map, men2.map and men3.map of `folder` with the game's own
// loader first, so that a file it cannot read throws the loader's GameError,
// then keeps their bytes.
StageSet ReadStageSet(const std::filesystem::path& folder);
// The grids of the three stages, as the game would load them.
std::array<FieldMap, kStages> Grids(const StageSet& set);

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
// The set with the stroke drawn on it.
StageSet Apply(StageSet set, const Stroke& stroke);

// The author's set with the cells whose codes differ in `mended` changed to
// them, each by its own character, the rest of the files as they were; and
// how many cells that changes.
StageSet Mended(const StageSet& author, const std::array<FieldMap, kStages>& mended);
int ChangedCells(const StageSet& a, const StageSet& b);

// The map line (from 1) named by a message of the loader, or 0 when it names
// none.
int MessageLine(const std::string& message);

}  // namespace korrandel::editor
