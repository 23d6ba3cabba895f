/*
 * Ranks finished games, trims them to the rows the tables can show, and turns them into text and
 * back. ReadScoreTable splits each line with Fields, reads rows with ReadRow and notes faults
 * instead of throwing; ParseScoreTable is the strict form on top of it. FormatScoreTable is the
 * way back, so its fields, ReadRow's indexes and the pair Escaped and Unescaped must change in
 * step. Prune, the best lists and the reader's order check all rest on RanksBefore. GameTally
 * stands apart: it gathers play reports into an EndedGame, which TakeEnded hands over.
 */
#include "records/score_table.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <set>
#include <system_error>

#include "game/game_error.h"

namespace korrandel {

namespace {

constexpr char kTab = '\t';
constexpr std::int16_t kMostStages = 3;
// The faults a read keeps: enough to say what went wrong.
constexpr std::size_t kFaultsKept = 20;

// In order of age, because ReadText and ReadName compare versions with >= and <.
enum class Version { kOne, kTwo, kThree, kFour };

bool ControlCharacter(char c) {
  // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
  // without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), ControlCharacter);
}

bool IdCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

constexpr std::string_view kHexDigits = "0123456789abcdef";

// A text as a field of the file holds it: nothing in it splits a field or
// ends a line.
std::string Escaped(std::string_view text) {
  // Bytes from 0x80 up are copied as they are, so UTF-8 passes through. The backslash is escaped
  // too, or Unescaped could not tell an escape from plain text.
  std::string field;
  field.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\\':
        field += "\\\\";
        break;
      case '\t':
        field += "\\t";
        break;
      case '\n':
        field += "\\n";
        break;
      case '\r':
        field += "\\r";
        break;
      default:
        if (ControlCharacter(c)) {
          const auto byte = static_cast<unsigned char>(c);
          field += "\\x";
          // Always two digits: 0x1F splits into 1 and 15 and gives \x1f, and 0x07 gives \x07.
          field += kHexDigits[byte >> 4];
          field += kHexDigits[byte & 0xF];
        } else {
          field += c;
        }
    }
  }
  return field;
}

// The text of a field of version 3, or nothing when the field is not one
// Escaped writes: a raw control character, a backslash before anything but
// its own escapes, \x of a character written as itself or as \t, \n, \r.
std::optional<std::string> Unescaped(std::string_view field) {
  // Each text has just one spelling, so a field that reads is written back byte for byte.
  std::string text;
  text.reserve(field.size());
  for (std::size_t at = 0; at < field.size(); ++at) {
    const char c = field[at];
    if (ControlCharacter(c)) {
      return std::nullopt;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // Steps onto the character after the backslash; a lone backslash at the end has none.
    if (++at == field.size()) {
      return std::nullopt;
    }
    switch (field[at]) {
      case '\\':
        text += '\\';
        break;
      case 't':
        text += '\t';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 'x': {
        // `at` is on the x, so it and two digits must be left: in a field of just \x1f, `at` is 1
        // of 4 and exactly 3 remain.
        if (field.size() - at < 3) {
          return std::nullopt;
        }
        // Only lower-case digits are found, so \x1F is refused.
        const std::size_t high = kHexDigits.find(field[at + 1]);
        const std::size_t low = kHexDigits.find(field[at + 2]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
          return std::nullopt;
        }
        const char byte = static_cast<char>(high * 16 + low);
        if (!ControlCharacter(byte) || byte == '\t' || byte == '\n' || byte == '\r') {
          return std::nullopt;
        }
        text += byte;
        // Passes the two digits; the loop's own step passes the x.
        at += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return text;
}

// A text cut to `longest` bytes, back to the first byte of a character:
// never inside one of UTF-8's 10xxxxxx.
std::string CutText(std::string text, std::size_t longest) {
  if (text.size() > longest) {
    // text[cut] is the first byte dropped. While it continues a character, the cut moves back to
    // that character's start: "ab" and a two-byte character cut to 3 bytes gives "ab", not half a
    // character.
    std::size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    text.resize(cut);
  }
  return text;
}

std::string CutName(std::string name) {
  return CutText(std::move(name), kLongestName);
}

// A text as one line of at most `longest` bytes: control characters become
// blanks, blanks at either end go, and it is cut at a character's edge.
std::string OneLine(std::string_view text, std::size_t longest) {
  std::string clean(text);
  std::replace_if(clean.begin(), clean.end(), ControlCharacter, ' ');
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
  if (clean.size() > longest) {
    clean = CutText(std::move(clean), longest);
    // The cut can leave a blank at the end. Trimming again makes OneLine change nothing when run
    // on its own result, which the comparisons in ReadName and ReadRow rely on.
    clean = clean.substr(0, clean.find_last_not_of(' ') + 1);
  }
  return clean;
}

// The board's field of a row, and back.
constexpr std::string_view kVerifiedField = "verified";
constexpr std::string_view kRefusedField = "refused";

// kNone gives an empty field, which ReadRow takes back as kNone.
std::string BoardField(BoardMark mark) {
  switch (mark) {
    case BoardMark::kVerified:
      return std::string(kVerifiedField);
    case BoardMark::kRefused:
      return std::string(kRefusedField);
    case BoardMark::kNone:
      break;
  }
  return {};
}

// A line with n tabs gives n + 1 fields, empty ones included, so there is always a fields[0]. The
// views point into the caller's text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find(kTab);
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(tab + 1);
  }
}

// Carries the line's number down into the field readers. Fail throws the GameError that
// ReadScoreTable catches for that one line before it goes on to the next.
class LineError {
 public:
  explicit LineError(std::size_t number) : line(number) {}
  [[noreturn]] void Fail(std::string_view what) const { throw GameError(Say(what)); }
  std::string Say(std::string_view what) const {
    return "score table line " + std::to_string(line) + ": " + std::string(what);
  }

 private:
  std::size_t line;
};

// A whole decimal number in [least, most]: digits with an optional '-', no
// blanks, no '+', no leading zeros.
template <typename Number>
Number ReadNumber(std::string_view field, Number least, Number most, const LineError& where,
                  std::string_view what) {
  // Each number has one spelling: "7" and "-7" pass, while "", "-", "07", "-07" and "-0" do not.
  const std::string_view digits = field.starts_with('-') ? field.substr(1) : field;
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || field == "-0") {
    where.Fail(std::string(what) + " is not a number");
  }
  Number value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // from_chars stops at the first character it cannot use, so "12a" gives 12 with `end` short of
  // the field's end. A number too big for the type comes back as an error.
  if (error != std::errc() || end != field.data() + field.size()) {
    where.Fail(std::string(what) + " is not a number in range");
  }
  if (value < least || value > most) {
    where.Fail(std::string(what) + " is out of range");
  }
  return value;
}

// A text field as the version writes it: escaped from version 3 on; as it
// is, with no control character, before.
std::string ReadText(std::string_view field, Version version, const LineError& where,
                     std::string_view what) {
  if (version >= Version::kThree) {
    std::optional<std::string> text = Unescaped(field);
    if (!text) {
      where.Fail(std::string(what) + " is not a text the table writes");
    }
    // *text is not a plain local variable, so without the move the string would be copied.
    return std::move(*text);
  }
  if (HasControlCharacter(field)) {
    where.Fail(std::string(what) + " is not one the table keeps");
  }
  return std::string(field);
}

std::string ReadName(std::string_view field, Version version, const LineError& where) {
  // The limit applies to the unescaped text, as CutName applies it before Escaped: a tab counts as
  // one byte here though it takes two in the file.
  std::string name = ReadText(field, version, where, "the name");
  // Before version 3 the table kept only names cleaned.
  if (name.size() > kLongestName || (version < Version::kThree && CleanName(name) != name)) {
    where.Fail("the name is not one the table keeps");
  }
  return name;
}

// A row of the version; rows of version 1 have no set and are the shipped
// set's, and rows before version 4 have nothing from the board.
ScoreRow ReadRow(const std::vector<std::string_view>& fields, Version version,
                 const LineError& where) {
  const bool setless = version == Version::kOne;
  const bool boarded = version == Version::kFour;
  // Checked first, so that the fixed indexes below are in bounds. Field 0 is the word "row";
  // version 2 put the set at 9, and version 4 the board's two fields at 10 and 11.
  if (fields.size() != (setless ? 10u : boarded ? 13u : 11u)) {
    where.Fail(setless   ? "a row has ten fields"
               : boarded ? "a row has thirteen fields"
                         : "a row has eleven fields");
  }
  ScoreRow row;
  const std::string_view id = fields[1];
  if (id.empty() || id.size() > kLongestId || !std::all_of(id.begin(), id.end(), IdCharacter)) {
    where.Fail("the row's id is not one the table keeps");
  }
  row.id = std::string(id);
  constexpr std::int16_t kLeast16 = std::numeric_limits<std::int16_t>::min();
  constexpr std::int16_t kMost16 = std::numeric_limits<std::int16_t>::max();
  constexpr std::int64_t kMost64 = std::numeric_limits<std::int64_t>::max();
  // At least 1, as Enter lets no row in with less.
  row.points = ReadNumber<std::int32_t>(fields[2], 1, std::numeric_limits<std::int32_t>::max(),
                                        where, "the points");
  row.barSpeed = ReadNumber<std::int16_t>(fields[3], kLeast16, kMost16, where, "the bar speed");
  row.ballSpeed = ReadNumber<std::int16_t>(fields[4], kLeast16, kMost16, where, "the ball speed");
  row.stagesCleared = ReadNumber<std::int16_t>(fields[5], 0, kMostStages, where, "the stages");
  row.frames = ReadNumber<std::int64_t>(fields[6], 0, kMost64, where, "the frames");
  row.date = ReadNumber<std::int64_t>(fields[7], 0, kMost64, where, "the date");
  row.replay = ReadText(fields[8], version, where, "the replay");
  // A '/' or the names "." and ".." would lead away from a file beside the table, and a NUL would
  // end the name early in C file calls. An empty replay passes.
  if (row.replay.size() > kLongestReplay || row.replay.find('/') != std::string::npos ||
      row.replay.find('\0') != std::string::npos || row.replay == "." || row.replay == "..") {
    where.Fail("the replay is not a file name beside the table");
  }
  // In version 1 field 9 is the name, so the set stays empty.
  if (!setless) {
    row.set = ReadText(fields[9], version, where, "the set");
    if (!SetKept(row.set)) {
      where.Fail("the set is not a set's name or a folder's whole path");
    }
  }
  if (boarded) {
    if (fields[10] == kVerifiedField) {
      row.board = BoardMark::kVerified;
    } else if (fields[10] == kRefusedField) {
      row.board = BoardMark::kRefused;
    } else if (!fields[10].empty()) {
      where.Fail("the board's word is not one the table keeps");
    }
    row.boardReason = ReadText(fields[11], version, where, "the board's reason");
    // Only a refusal may have a reason. A reason that OneLine would change holds a control
    // character, has a blank at an end or is too long.
    if ((row.board != BoardMark::kRefused && !row.boardReason.empty()) ||
        OneLine(row.boardReason, kLongestBoardReason) != row.boardReason) {
      where.Fail("the board's reason is not one the table keeps");
    }
  }
  // The name is last in every version: field 9 in version 1, 10 in versions 2 and 3, 12 in version
  // 4.
  row.name = ReadName(fields.back(), version, where);
  return row;
}

}  // namespace

bool RanksBefore(const ScoreRow& a, const ScoreRow& b) {
  if (a.points != b.points) {
    return a.points > b.points;
  }
  if (a.frames != b.frames) {
    return a.frames < b.frames;
  }
  if (a.date != b.date) {
    return a.date < b.date;
  }
  // The id settles full ties, so rows with different ids never rank equal and the order does not
  // depend on how they were added.
  return a.id < b.id;
}

// Picks, sorts and cuts copies, so the table's rows need not be in order and are left alone. Prune
// uses the same limit and the same order, so pruning first does not change the result.
std::vector<ScoreRow> BestOverall(const ScoreTable& table, std::string_view set) {
  std::vector<ScoreRow> best;
  for (const ScoreRow& row : table.rows) {
    if (row.set == set) {
      best.push_back(row);
    }
  }
  std::stable_sort(best.begin(), best.end(), RanksBefore);
  if (best.size() > kTableLength) {
    best.resize(kTableLength);
  }
  return best;
}

// The same steps as BestOverall, with the speeds as a second condition.
std::vector<ScoreRow> BestAt(const ScoreTable& table, std::string_view set, SpeedPair speeds) {
  std::vector<ScoreRow> best;
  for (const ScoreRow& row : table.rows) {
    if (row.set == set && SpeedPair{row.barSpeed, row.ballSpeed} == speeds) {
      best.push_back(row);
    }
  }
  std::stable_sort(best.begin(), best.end(), RanksBefore);
  if (best.size() > kTableLength) {
    best.resize(kTableLength);
  }
  return best;
}

std::vector<SpeedPair> SpeedPairs(const ScoreTable& table, std::string_view set) {
  // The set drops repeated pairs and sorts by bar speed, then ball speed.
  std::set<SpeedPair> pairs;
  for (const ScoreRow& row : table.rows) {
    if (row.set == set) {
      pairs.insert({row.barSpeed, row.ballSpeed});
    }
  }
  return {pairs.begin(), pairs.end()};
}

std::vector<std::string> Sets(const ScoreTable& table) {
  std::set<std::string> sets;
  for (const ScoreRow& row : table.rows) {
    sets.insert(row.set);
  }
  return {sets.begin(), sets.end()};
}

void Prune(ScoreTable& table) {
  std::stable_sort(table.rows.begin(), table.rows.end(), RanksBefore);
  // Walking in rank order, a row is among the best ten of its set over all
  // while fewer than ten of its set came before it, and among its speeds'
  // while fewer than ten of its set and pair did.
  std::vector<ScoreRow> kept;
  std::map<std::string, std::size_t, std::less<>> overall;        // rows seen of each set
  std::map<std::pair<std::string, SpeedPair>, std::size_t> seen;  // of each set and pair
  for (ScoreRow& row : table.rows) {
    // A set or pair met for the first time starts at 0. References into a std::map stay valid as
    // it grows, and the keys are copies, so moving the row below does not harm them.
    std::size_t& ofSet = overall[row.set];
    std::size_t& ofPair = seen[{row.set, SpeedPair{row.barSpeed, row.ballSpeed}}];
    // Say a set has twelve rows at one pair of speeds and then a thirteenth at another. The
    // eleventh and twelfth find both counts at ten or more and go; the last finds twelve for the
    // set but none for its pair, and stays.
    const bool keep = ofSet < kTableLength || ofPair < kTableLength;
    ++ofSet;
    ++ofPair;
    if (keep) {
      kept.push_back(std::move(row));
    }
  }
  table.rows = std::move(kept);
}

// Pruning may drop the new row at once, so the answer comes from looking it up afterwards. For an
// id already in the table the old row stays unchanged and `row` is not used.
bool Enter(ScoreTable& table, const ScoreRow& row) {
  if (row.points <= 0) {
    return false;
  }
  if (FindRow(table, row.id) == nullptr) {
    table.rows.push_back(row);
  }
  Prune(table);
  return FindRow(table, row.id) != nullptr;
}

// The pointer goes into table.rows, so it must not be used after Enter or Prune, which move the
// rows.
ScoreRow* FindRow(ScoreTable& table, std::string_view id) {
  const auto found = std::find_if(table.rows.begin(), table.rows.end(),
                                  [id](const ScoreRow& row) { return row.id == id; });
  return found == table.rows.end() ? nullptr : &*found;
}

bool MarkBoard(ScoreTable& table, std::string_view replay, BoardMark mark,
               std::string_view reason) {
  // Rows without a replay hold an empty string, so an empty name would mark all of them.
  if (replay.empty()) {
    return false;
  }
  bool found = false;
  for (ScoreRow& row : table.rows) {
    if (row.replay == replay) {
      row.board = mark;
      // A reason is kept for a refusal alone, because ReadRow refuses a row with any other mark
      // and a reason.
      row.boardReason =
          mark == BoardMark::kRefused ? OneLine(reason, kLongestBoardReason) : std::string();
      found = true;
    }
  }
  return found;
}

bool SetKept(std::string_view set) {
  if (set.size() > kLongestSet) {
    return false;
  }
  if (set.empty() || set.starts_with('/')) {
    return true;
  }
  // What is left must be a plain name: "maps/a" and ".maps" are refused here, while "/maps/a" was
  // taken above as a path.
  return !set.starts_with('.') && set.find('/') == std::string_view::npos;
}

std::string CleanName(std::string_view name) {
  return OneLine(name, kLongestName);
}

// Rows are written in the order they stand, so a table not in rank order reads back with a fault;
// Prune or Enter puts it in order.
std::string FormatScoreTable(const ScoreTable& table) {
  std::string text(kScoreFileHeader);
  text += '\n';
  text += "player";
  text += kTab;
  // Cut before it is escaped, as a cut afterwards could split an escape.
  text += Escaped(CutName(table.player));
  text += '\n';
  for (const ScoreRow& row : table.rows) {
    text += "row";
    // These twelve fields after "row" are ReadRow's indexes 1 to 12. The id goes out unescaped, as
    // it may hold only letters, digits and '-'.
    for (const std::string& field :
         {row.id, std::to_string(row.points), std::to_string(row.barSpeed),
          std::to_string(row.ballSpeed), std::to_string(row.stagesCleared),
          std::to_string(row.frames), std::to_string(row.date), Escaped(row.replay),
          Escaped(row.set), BoardField(row.board),
          Escaped(row.board == BoardMark::kRefused ? OneLine(row.boardReason, kLongestBoardReason)
                                                   : std::string()),
          Escaped(CutName(row.name))}) {
      text += kTab;
      text += field;
    }
    text += '\n';
  }
  text += "end";
  text += kTab;
  // Lets the reader notice whole rows that have gone missing.
  text += std::to_string(table.rows.size());
  text += '\n';
  return text;
}

ScoreTableRead ReadScoreTable(std::string_view text) {
  ScoreTableRead read;
  // Faults past the limit are dropped, never the first, which ParseScoreTable reports.
  const auto fault = [&read](std::string what) {
    if (read.faults.size() < kFaultsKept) {
      read.faults.push_back(std::move(what));
    }
  };
  std::set<std::string, std::less<>> ids;
  std::size_t number = 0;
  std::size_t rowLines = 0;  // the rows the text has, read or not
  bool ended = false;
  Version version = Version::kFour;
  while (!text.empty()) {
    ++number;
    const LineError where(number);
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    // Moves past the line and its feed, or to the end when there is no feed, so the loop always
    // finishes.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::vector<std::string_view> fields = Fields(line);
    if (number == 1) {
      if (line == kScoreFileHeader && end != std::string_view::npos) {
        version = Version::kFour;
      } else if (line == kScoreFileHeaderThree && end != std::string_view::npos) {
        version = Version::kThree;
      } else if (line == kScoreFileHeaderTwo && end != std::string_view::npos) {
        version = Version::kTwo;
      } else if (line == kScoreFileHeaderOne && end != std::string_view::npos) {
        version = Version::kOne;
      } else {
        // Not a table: nothing after it is trusted to be rows.
        fault(where.Say("not a score table of this version: the first line is not \"" +
                        std::string(kScoreFileHeader) + "\""));
        return read;
      }
      read.isTable = true;
      continue;
    }
    // Even a last line that looks complete is not read without its feed, since its last field may
    // have lost characters.
    if (end == std::string_view::npos) {
      fault(where.Say("the line has no end: the file is cut short"));
      if (fields[0] == "row") {
        ++read.rowsLost;
      }
      break;
    }
    if (ended) {
      fault(where.Say("nothing may follow the end line"));
      if (fields[0] == "row") {
        ++read.rowsLost;
      }
      continue;
    }
    if (number == 2 && fields[0] != "row" && fields[0] != "end") {
      if (fields.size() != 2 || fields[0] != "player") {
        fault(where.Say("the second line names the player"));
        continue;
      }
      try {
        read.table.player = ReadName(fields[1], version, where);
      } catch (const GameError& error) {
        fault(error.what());
      }
      continue;
    }
    // The player line is missing, but this line is still read below, so its row is not lost as
    // well.
    if (number == 2) {
      fault(where.Say("the second line names the player"));
    }
    if (fields[0] == "row") {
      // Counted before it is read, so a bad row is not lost twice. With "end 5", four row lines
      // and one of them bad, rowsLost is 1 for the bad row and 1 for the missing one.
      ++rowLines;
      try {
        ScoreRow row = ReadRow(fields, version, where);
        if (!ids.insert(row.id).second) {
          where.Fail("two rows have the same id");
        }
        if (!read.table.rows.empty() && !RanksBefore(read.table.rows.back(), row)) {
          // Kept all the same: the rows are put in order below.
          fault(where.Say("the rows are not in rank order"));
        }
        read.table.rows.push_back(std::move(row));
      } catch (const GameError& error) {
        fault(error.what());
        ++read.rowsLost;
      }
    } else if (fields[0] == "end" && fields.size() == 2) {
      // Set before the number is read, so a bad number is not also reported as a missing end line.
      ended = true;
      try {
        const auto rows = ReadNumber<std::size_t>(
            fields[1], 0, std::numeric_limits<std::size_t>::max(), where, "the number of rows");
        if (rows != rowLines) {
          fault(where.Say("the number of rows is not the end line's: the file is cut short"));
          // More rows than the end line counts is a fault but loses none, and the subtraction must
          // not go below zero.
          read.rowsLost += rows > rowLines ? rows - rowLines : 0;
        }
      } catch (const GameError& error) {
        fault(error.what());
      }
    } else {
      fault(where.Say("not a line of a score table"));
    }
  }
  if (number == 0) {
    fault("the score table is empty");
  } else if (!ended) {
    fault("the score table has no end line: the file is cut short");
  }
  // Rows out of order were kept above, and callers are promised rank order.
  std::stable_sort(read.table.rows.begin(), read.table.rows.end(), RanksBefore);
  return read;
}

ScoreTable ParseScoreTable(std::string_view text) {
  ScoreTableRead read = ReadScoreTable(text);
  if (!read.Whole()) {
    throw GameError(read.faults.front());
  }
  // A member of a local is not moved on return by itself.
  return std::move(read.table);
}

// Reports count only between a Start and a Miss or Win. A Start during a game resets nothing, and
// its speeds and set are not read.
void GameTally::Heard(const PlayReport& report) {
  using What = PlayReport::What;
  if (report.what == What::Start && !playing) {
    playing = true;
    game = EndedGame{};
    if (report.game != nullptr) {
      game.barSpeed = report.game->barSpeed;
      game.ballSpeed = report.game->ballSpeed;
      game.set = report.game->set;
      game.maps = report.game->maps;
    }
  }
  if (!playing) {
    return;
  }
  // Taken before the switch, so the copy stored in `ended` has the final total.
  game.points = report.total;
  switch (report.what) {
    case What::StageCleared:
      ++game.stagesCleared;
      break;
    case What::Win:
      // A win counts its own stage: two StageCleared reports and a Win give 3.
      ++game.stagesCleared;
      game.won = true;
      playing = false;
      // A game that ended earlier and was not taken yet is replaced.
      ended = game;
      break;
    case What::Miss:
      playing = false;
      ended = game;
      break;
    default:
      break;
  }
}

void GameTally::FramePlayed() {
  if (playing) {
    ++game.frames;
  }
}

void GameTally::TitleShown() {
  // `ended` is left alone, so a finished game can still be taken once the title is back.
  playing = false;
}

std::optional<EndedGame> GameTally::TakeEnded() {
  // Copied out before the reset, so a second call gives nothing until another game ends.
  std::optional<EndedGame> taken = ended;
  ended.reset();
  return taken;
}

}  // namespace korrandel
