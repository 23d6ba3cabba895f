// The playfield: the stage map files that fill GameState::fieldMap, the
// field drawing that copies every cell out of the sprite sheet each frame,
// and the map check's look at a loaded grid. LoadStageMap and DrawField are
// members of Game; this header holds their data.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "game/platform.h"

namespace korrandel {

// Map file of each stage, read from the folder of the game's stage set.
// Any other stage has no map (nullptr): nothing is read.
const char* StageMapFileName(std::int16_t stage);

// Reads the map file `name` from `folder` (the current one when empty) into
// state.fieldMap, with state.mapRow and state.mapCol as its counters: the
// loader of LoadStageMap, also behind the command line's map check. Throws
// GameError saying what is wrong and where; a file that cannot be opened or
// read names the folder searched and, when not empty, `installedMaps`.
void ReadStageMap(GameState& state, const std::filesystem::path& folder, const char* name,
                  std::string_view installedMaps);
// The same loader on a map held in memory: `bytes` are read as the file
// `name` would be, by the same rules into the same grid (so the columns a
// short line leaves alone keep what `state` held), and what is wrong is told
// in the same words. The stage editor reads the texts it holds so.
void ReadStageMapBytes(GameState& state, std::string_view bytes, const char* name);

// Cell codes by what the ball does to them: a removable brick (1 to 5) breaks
// and counts towards the stage; a solid cell (6 to 9) never breaks.
constexpr bool IsRemovable(std::int16_t code) {
  return code >= 1 && code <= 5;
}
constexpr bool IsSolid(std::int16_t code) {
  return code >= 6;
}

// The map check (field/map_check.cpp): what a map author is told of a folder's
// maps before playing them.

// What a loaded grid holds, over all its cells.
struct BrickCounts {
  int removable = 0;  // codes 1 to 5, which count towards the stage; a two-hit brick once
  int twoHit = 0;     // code 1, among the removable ones
  int solid = 0;      // codes 6 to 9, which never break; 7 to 9 are never drawn
};
BrickCounts CountBricks(const FieldMap& grid);

// A cell of a loaded grid that a map author had better change: the stage
// still loads and may still clear, but it plays badly there.
struct LayoutWarning {
  enum class Kind {
    SideColumn,  // any code in column 0 or 7, outside the walls
    BarLines,    // any code on lines 25 to 33, where the ball meets the bar
    ClosedIn,    // a breakable brick that solid cells cut off from the ball
  };
  Kind kind;
  int line;       // of the map file, from 1
  int character;  // of that line, from 1
};
// Every such cell of `grid`, line by line from the top and left to right in
// each line.
std::vector<LayoutWarning> CheckLayout(const FieldMap& grid);
// The warning as the map check prints it after `fileName`, without a line
// end.
std::string DescribeWarning(const LayoutWarning& warning, std::string_view fileName);

// Reads men1.map, men2.map and men3.map from `folder` with the game's own
// loader and tells of each, a line apiece, its error or what it holds against
// its stage's clear count, then a line for each warning of CheckLayout.
// `allClear` when all three load and hold enough bricks to clear; warnings do
// not change it.
struct MapCheckResult {
  std::string report;
  bool allClear = true;
};
MapCheckResult CheckMaps(const std::filesystem::path& folder);

// Longest map line, in characters; a longer one is an error.
constexpr int kMapLineMaxLength = 8;
// Lines a map file must hold; later lines are never read.
constexpr int kMapLines = 33;

// The field: the whole 512 by 512 backing image the game draws on, pixels.
constexpr std::int16_t kFieldWidth = 512;
constexpr std::int16_t kFieldHeight = 512;
// Cell size on the backing image, pixels.
constexpr std::int16_t kCellWidth = 64;
constexpr std::int16_t kCellHeight = 16;
// Columns DrawField draws (0 to 6); columns 7 and 8 are never drawn.
constexpr std::int16_t kDrawnColumns = 7;

// Source x on the sprite sheet (row y = 0) of the cell drawn for codes 0 to 6;
// codes 7 to 9 are solid but never drawn.
constexpr std::array<std::int16_t, 7> kCellSpriteX = {384, 0, 64, 128, 192, 256, 320};
constexpr std::int16_t kEmptyCellSpriteX = 384;
constexpr std::int16_t kCellSpriteY = 0;

// The two white boundary lines, one pixel wide, x in pixels.
constexpr std::int16_t kLeftLineX = 62;
constexpr std::int16_t kRightLineX = 449;
constexpr std::int16_t kLineTop = 0;
constexpr std::int16_t kLineBottom = 512;
constexpr Colour kLineColour = {255, 255, 255};

// The score's units digit, always 0: the sheet's digit 0 at (0, 16), drawn at
// (48, 20), 16 by 16.
constexpr std::int16_t kDigitSize = 16;
constexpr std::int16_t kDigitSpriteY = 16;
constexpr std::int16_t kScoreY = 20;
constexpr std::int16_t kUnitsDigitX = 48;

}  // namespace korrandel
