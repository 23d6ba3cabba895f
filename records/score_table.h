// The score table: for each stage set, the best ten games over all and the
// best ten for each pair of speeds, as rows kept in one text file in the
// player's data folder. This is what a row holds, how rows rank, how a new
// row enters, and the file's text; the window reads and writes the file
// (window/score_file.h) and shows it (window/score_dialog.h). Standard C++
// only.
//
// The file's text, one line each, fields split by tabs:
//   korrandel scores 4
//   player <name>                       the name a new row gets; may be empty
//   row <id> <points> <bar speed> <ball speed> <stages cleared> <frames>
//       <date> <replay> <set> <board> <why> <name>
//                                       one for each row, in rank order
//   end <rows>                          the number of rows above
// Every line ends in a line feed. Dates are seconds since 1970 (UTC), frames
// sixtieths of a second of play, the replay a file name beside the table
// (empty for none), the set the stage set played (see ScoreRow::set), the
// board what the shared score board said of the game ("" for nothing yet,
// "verified" or "refused") and the why its one line of reason for a refusal.
// The texts (the names, the replay, the set, the why) are kept whole whatever
// they hold:
// a backslash is written \\, a tab \t, a line feed \n, a carriage return \r
// and any other control character \xHH (two lower-case hex digits), so that
// no folder's path nor name can break a line or a field. Tables of version
// 1, whose rows have no set (they read as the shipped set's), and of version
// 2, whose texts are unescaped and hold no control character, and of
// version 3, whose rows have nothing from the board, are read too and
// written back in version 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/play_listener.h"

namespace korrandel {

// Rows each table shows: over all speeds, and for each pair of speeds.
inline constexpr std::size_t kTableLength = 10;
// The longest name and replay file name a row keeps, in bytes.
inline constexpr std::size_t kLongestName = 160;
inline constexpr std::size_t kLongestReplay = 255;
inline constexpr std::size_t kLongestId = 64;
inline constexpr std::size_t kLongestSet = 4096;
inline constexpr std::size_t kLongestBoardReason = 512;
inline constexpr std::string_view kScoreFileHeader = "korrandel scores 4";
inline constexpr std::string_view kScoreFileHeaderThree = "korrandel scores 3";
inline constexpr std::string_view kScoreFileHeaderTwo = "korrandel scores 2";
inline constexpr std::string_view kScoreFileHeaderOne = "korrandel scores 1";

// What the shared score board said of a row's game, once it said it for
// good: the board played the replay again and ranks it, or never will.
enum class BoardMark : std::uint8_t { kNone, kVerified, kRefused };

struct ScoreRow {
  std::string id;             // its own in the file: letters, digits and '-'
  std::int32_t points = 0;    // the game's true points, never the wrapped display
  std::int16_t barSpeed = 0;  // the speeds the game's start read
  std::int16_t ballSpeed = 0;
  std::int16_t stagesCleared = 0;  // 0 to 3; 3 is a win
  std::int64_t frames = 0;         // time played, in frames of 1/60 s
  std::int64_t date = 0;           // when the game ended, seconds since 1970 UTC
  std::string replay;              // the game's replay beside the table, or empty
  // The stage set the game played: empty for the shipped maps (wherever the
  // game found them), a set's name (as --set takes it: no '/', not from '.')
  // for a set of the user's or the installed game's, or a folder's whole
  // path (from '/') for any other maps.
  std::string set;
  BoardMark board = BoardMark::kNone;
  std::string boardReason;  // why the board refused it, one line; empty unless refused
  std::string name;         // any text; the window enters it cleaned (CleanName)

  bool operator==(const ScoreRow&) const = default;
};

struct ScoreTable {
  std::string player;          // the name new rows get; empty until the player gave one
  std::vector<ScoreRow> rows;  // in rank order

  bool operator==(const ScoreTable&) const = default;
};

using SpeedPair = std::pair<std::int16_t, std::int16_t>;  // bar speed, ball speed

// More points first; at equal points the shorter game, then the earlier one.
bool RanksBefore(const ScoreRow& a, const ScoreRow& b);

// The best ten of the set `set` over all speeds, in rank order.
std::vector<ScoreRow> BestOverall(const ScoreTable& table, std::string_view set);
// The best ten of the set `set` played at `speeds`, in rank order.
std::vector<ScoreRow> BestAt(const ScoreTable& table, std::string_view set, SpeedPair speeds);
// The pairs of speeds the table has rows of the set `set` for, in order.
std::vector<SpeedPair> SpeedPairs(const ScoreTable& table, std::string_view set);
// The sets the table has rows for, in order (the shipped set, "", first).
std::vector<std::string> Sets(const ScoreTable& table);

// Puts the rows in rank order and keeps only those among the best ten of
// their set over all or among the best ten of their set and speeds.
void Prune(ScoreTable& table);
// Adds `row` (unless a row of its id is there already) and prunes. True when
// the row is in the table afterwards. A game of no points enters no table.
bool Enter(ScoreTable& table, const ScoreRow& row);
// The row of `id`, if the table has it.
ScoreRow* FindRow(ScoreTable& table, std::string_view id);
// Marks the row whose game's replay is `replay` (a file name, never empty)
// with what the board said, `reason` made one line of at most
// kLongestBoardReason bytes. False when no row keeps that replay (the game
// has left the table since it was sent).
bool MarkBoard(ScoreTable& table, std::string_view replay, BoardMark mark, std::string_view reason);

// Whether `set` is one a row keeps: "", a name or a whole path as
// ScoreRow::set says, at most kLongestSet bytes.
bool SetKept(std::string_view set);

// A name as a row keeps it: line breaks, tabs and other control characters
// become blanks, blanks at either end go, and it is cut to kLongestName bytes
// at a character's edge.
std::string CleanName(std::string_view name);

// The file's text for `table`: every text as it is, but a name cut to
// kLongestName bytes at a character's edge.
std::string FormatScoreTable(const ScoreTable& table);

// What a text of the file gave: every row that reads, and what did not.
struct ScoreTableRead {
  // The rows that read, in rank order, and the player when that line reads.
  ScoreTable table;
  // False when the text is no score table at all (its first line is not one
  // of a version this game reads): nothing in it was read.
  bool isTable = false;
  // What is wrong, the first few things in the order of the lines, each
  // saying which line ("score table line 5: the points is not a number").
  // Empty: the text is a table whole, as FormatScoreTable writes one.
  std::vector<std::string> faults;
  // Rows the text had that are not in `table`: rows that did not read, a row
  // cut short, rows the end line counts that are gone.
  std::size_t rowsLost = 0;

  bool Whole() const { return faults.empty(); }
};
// Reads what it can of any text: each row that reads on its own is kept,
// whatever the lines around it hold. Never throws.
ScoreTableRead ReadScoreTable(std::string_view text);
// The table of a text read whole: throws GameError with the first fault for
// any text that is not one FormatScoreTable writes, or one it wrote in
// version 1, 2 or 3.
ScoreTable ParseScoreTable(std::string_view text);

// A game as the table sees it, from the reports of play: from its start to
// its miss or win. A "start" in the middle of a game goes on with that game;
// the title coming back without a miss ("option") drops it.
struct EndedGame {
  std::int32_t points = 0;
  std::int16_t barSpeed = 0;
  std::int16_t ballSpeed = 0;
  std::int16_t stagesCleared = 0;
  std::int64_t frames = 0;
  bool won = false;
  // The set it played and its maps as its start found them.
  StageSet set;
  MapDigests maps{};
};

class GameTally {
 public:
  // A report of play. A game's first start tells, in its record, the speeds
  // the start read and the set it plays, which are the game's from then on.
  void Heard(const PlayReport& report);
  // A frame of play is on screen.
  void FramePlayed();
  // The title is back: a game still going was left, and counts for nothing.
  void TitleShown();
  // The game that ended by its miss or win, once.
  std::optional<EndedGame> TakeEnded();
  bool Playing() const { return playing; }

 private:
  bool playing = false;
  EndedGame game;
  std::optional<EndedGame> ended;
};

}  // namespace korrandel
