/*
 * Ranks finished games, cuts the table to the rows worth keeping, turns it into tab-separated text
 * and back, and tallies a game while it is played. GameTally gathers the figures of a finished
 * game; Enter adds a row and has Prune sort and thin the table. FormatScoreTable writes rows in
 * the order they stand, while ParseScoreTable demands rank order, so a table must be pruned before
 * it is written. Parsing is strict: the first line that breaks a rule throws GameError and no
 * partial table comes back. RanksBefore is the one order shared by sorting, pruning and parsing.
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

// The cast matters where char is signed: the bytes of a UTF-8 letter, 0x80 and up, would be
// negative there and pass for control characters.
bool ControlCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), ControlCharacter);
}

bool IdCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Empty fields are kept, so n tabs give n + 1 fields and there is always at least one: "player"
// with a tab and nothing after it gives "player" and "", an empty name. The views point into the
// text being parsed and must be copied to outlive it.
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

class LineError {
 public:
  explicit LineError(std::size_t number) : line(number) {}
  [[noreturn]] void Fail(std::string_view what) const {
    throw GameError("score table line " + std::to_string(line) + ": " + std::string(what));
  }

 private:
  std::size_t line;
};

// A whole decimal number in [least, most]: digits with an optional '-', no
// blanks, no '+', no leading zeros.
template <typename Number>
Number ReadNumber(std::string_view field, Number least, Number most, const LineError& where,
                  std::string_view what) {
  // Each number has just one accepted spelling, the one std::to_string writes. "-", "007", "-05"
  // and "-0" stop here; "+5" and " 5" are left for from_chars to refuse.
  const std::string_view digits = field.starts_with('-') ? field.substr(1) : field;
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || field == "-0") {
    where.Fail(std::string(what) + " is not a number");
  }
  Number value{};
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The end check catches what from_chars leaves unread, as the "x" of "12x"; the error check
  // catches values too large for Number and a '-' before an unsigned one.
  if (error != std::errc() || end != field.data() + field.size()) {
    where.Fail(std::string(what) + " is not a number in range");
  }
  if (value < least || value > most) {
    where.Fail(std::string(what) + " is out of range");
  }
  return value;
}

std::string ReadName(std::string_view field, const LineError& where) {
  // A name must come through CleanName unchanged. FormatScoreTable writes names cleaned, so
  // whatever it wrote passes.
  if (field.size() > kLongestName || HasControlCharacter(field) || CleanName(field) != field) {
    where.Fail("the name is not one the table keeps");
  }
  return std::string(field);
}

// A row of version 2, or of version 1 (`setless`), whose rows are the
// shipped set's.
ScoreRow ReadRow(const std::vector<std::string_view>& fields, bool setless,
                 const LineError& where) {
  // The word "row" counts as a field: with the ten values after it that makes eleven, or ten
  // without the set.
  if (fields.size() != (setless ? 10u : 11u)) {
    where.Fail(setless ? "a row has ten fields" : "a row has eleven fields");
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
  // Points start at 1 because Enter turns away a game without any.
  row.points = ReadNumber<std::int32_t>(fields[2], 1, std::numeric_limits<std::int32_t>::max(),
                                        where, "the points");
  row.barSpeed = ReadNumber<std::int16_t>(fields[3], kLeast16, kMost16, where, "the bar speed");
  row.ballSpeed = ReadNumber<std::int16_t>(fields[4], kLeast16, kMost16, where, "the ball speed");
  row.stagesCleared = ReadNumber<std::int16_t>(fields[5], 0, kMostStages, where, "the stages");
  row.frames = ReadNumber<std::int64_t>(fields[6], 0, kMost64, where, "the frames");
  row.date = ReadNumber<std::int64_t>(fields[7], 0, kMost64, where, "the date");
  const std::string_view replay = fields[8];
  if (replay.size() > kLongestReplay || HasControlCharacter(replay) ||
      replay.find('/') != std::string_view::npos || replay == "." || replay == "..") {
    where.Fail("the replay is not a file name beside the table");
  }
  row.replay = std::string(replay);
  if (!setless) {
    if (!SetKept(fields[9])) {
      where.Fail("the set is not a set's name or a folder's whole path");
    }
    row.set = std::string(fields[9]);
  }
  // The name is last in both versions, at index 10 or, without a set, at 9, so back() finds it
  // either way.
  row.name = ReadName(fields.back(), where);
  return row;
}

}  // namespace

// The id settles full ties, so two rows with different ids never rank equal. ParseScoreTable
// relies on this when it asks each row to rank strictly after the one before.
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
  return a.id < b.id;
}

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

// The set of pairs drops repeats and sorts by bar speed, then ball speed.
std::vector<SpeedPair> SpeedPairs(const ScoreTable& table, std::string_view set) {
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
    // Both counts take in every row passed, dropped ones too, so before the increments they are
    // the number of better rows. An eleventh row of its set finds ofSet at 10 and stays only if
    // ofPair is below 10, say 3 better rows at its speeds.
    std::size_t& ofSet = overall[row.set];
    std::size_t& ofPair = seen[{row.set, SpeedPair{row.barSpeed, row.ballSpeed}}];
    const bool keep = ofSet < kTableLength || ofPair < kTableLength;
    ++ofSet;
    ++ofPair;
    if (keep) {
      // The row may be moved from here because the maps hold their own copies of its set.
      kept.push_back(std::move(row));
    }
  }
  table.rows = std::move(kept);
}

bool Enter(ScoreTable& table, const ScoreRow& row) {
  if (row.points <= 0) {
    return false;
  }
  // A row already there under this id stays as it is; the new one's values are not taken over.
  if (FindRow(table, row.id) == nullptr) {
    table.rows.push_back(row);
  }
  Prune(table);
  // Looked up again because Prune may have dropped the row just added.
  return FindRow(table, row.id) != nullptr;
}

// The pointer leads into table.rows, so adding a row or pruning may leave it dangling. Changing a
// ranked field through it can break the rank order.
ScoreRow* FindRow(ScoreTable& table, std::string_view id) {
  const auto found = std::find_if(table.rows.begin(), table.rows.end(),
                                  [id](const ScoreRow& row) { return row.id == id; });
  return found == table.rows.end() ? nullptr : &*found;
}

bool SetKept(std::string_view set) {
  if (set.size() > kLongestSet || HasControlCharacter(set)) {
    return false;
  }
  if (set.empty() || set.starts_with('/')) {
    return true;
  }
  return !set.starts_with('.') && set.find('/') == std::string_view::npos;
}

std::string CleanName(std::string_view name) {
  std::string clean(name);
  // Comes before the trimming, so that a tab or line feed at either end turns into a blank and
  // goes too.
  std::replace_if(clean.begin(), clean.end(), ControlCharacter, ' ');
  const std::size_t first = clean.find_first_not_of(' ');
  // A name of nothing but blanks ends here; substr would throw if given npos as its start.
  if (first == std::string::npos) {
    return {};
  }
  clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
  if (clean.size() > kLongestName) {
    // Back to the first byte of a character: never one of UTF-8's 10xxxxxx.
    std::size_t cut = kLongestName;
    // clean[cut] is the first byte left out. If a three-byte character starts at byte 159, byte
    // 160 is a continuation byte, so cut steps back to 159 and the whole character goes.
    while (cut > 0 && (static_cast<unsigned char>(clean[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    clean.resize(cut);
    // The cut may have bared a blank at the end, which ReadName would later refuse. If nothing is
    // left, npos + 1 wraps to 0 and the name is empty.
    clean = clean.substr(0, clean.find_last_not_of(' ') + 1);
  }
  return clean;
}

std::string FormatScoreTable(const ScoreTable& table) {
  std::string text(kScoreFileHeader);
  text += '\n';
  text += "player";
  text += kTab;
  text += CleanName(table.player);
  text += '\n';
  for (const ScoreRow& row : table.rows) {
    text += "row";
    // The order must match the indexes ReadRow uses. Only the name is cleaned here; id, replay and
    // set go out as they are and must already be free of tabs and line feeds.
    for (const std::string& field :
         {row.id, std::to_string(row.points), std::to_string(row.barSpeed),
          std::to_string(row.ballSpeed), std::to_string(row.stagesCleared),
          std::to_string(row.frames), std::to_string(row.date), row.replay, row.set,
          CleanName(row.name)}) {
      text += kTab;
      text += field;
    }
    text += '\n';
  }
  text += "end";
  text += kTab;
  text += std::to_string(table.rows.size());
  text += '\n';
  return text;
}

ScoreTable ParseScoreTable(std::string_view text) {
  ScoreTable table;
  std::set<std::string, std::less<>> ids;
  std::size_t number = 0;
  bool ended = false;
  bool setless = false;  // version 1: every row the shipped set's
  while (!text.empty()) {
    ++number;
    const LineError where(number);
    const std::size_t end = text.find('\n');
    // Every line, the last included, must end in a line feed, so text broken off within a line is
    // caught here.
    if (end == std::string_view::npos) {
      where.Fail("the line has no end: the file is cut short");
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (ended) {
      where.Fail("nothing may follow the end line");
    }
    if (number == 1) {
      setless = line == kScoreFileHeaderOne;
      if (line != kScoreFileHeader && !setless) {
        where.Fail("not a score table of this version: the first line is not \"" +
                   std::string(kScoreFileHeader) + "\"");
      }
      continue;
    }
    const std::vector<std::string_view> fields = Fields(line);
    if (number == 2) {
      if (fields.size() != 2 || fields[0] != "player") {
        where.Fail("the second line names the player");
      }
      table.player = ReadName(fields[1], where);
    } else if (fields[0] == "row") {
      ScoreRow row = ReadRow(fields, setless, where);
      if (!ids.insert(row.id).second) {
        where.Fail("two rows have the same id");
      }
      if (!table.rows.empty() && !RanksBefore(table.rows.back(), row)) {
        where.Fail("the rows are not in rank order");
      }
      table.rows.push_back(std::move(row));
    } else if (fields[0] == "end" && fields.size() == 2) {
      const auto rows = ReadNumber<std::size_t>(
          fields[1], 0, std::numeric_limits<std::size_t>::max(), where, "the number of rows");
      // Catches whole rows gone from the middle or the end, which would leave the other lines well
      // formed.
      if (rows != table.rows.size()) {
        where.Fail("the number of rows is not the end line's: the file is cut short");
      }
      ended = true;
    } else {
      where.Fail("not a line of a score table");
    }
  }
  // Text that stops at a line's edge before the end line gets here. With no line or just the
  // header, number is below 2 and the table is called empty.
  if (!ended) {
    throw GameError(number < 2 ? "the score table is empty"
                               : "the score table has no end line: the file is cut short");
  }
  return table;
}

void GameTally::Heard(const PlayReport& report, std::int16_t barSpeed, std::int16_t ballSpeed) {
  using What = PlayReport::What;
  // A start during a game does not reset it, so its first speeds, its frames and its cleared
  // stages carry on.
  if (report.what == What::Start && !playing) {
    playing = true;
    game = EndedGame{};
    game.barSpeed = barSpeed;
    game.ballSpeed = ballSpeed;
  }
  if (!playing) {
    return;
  }
  // The report's total replaces the points rather than adding to them, and does so before the
  // switch, so the copy put in ended has the final figure.
  game.points = report.total;
  switch (report.what) {
    case What::StageCleared:
      ++game.stagesCleared;
      break;
    case What::Win:
      // A win counts as clearing its stage too: two StageCleared reports and then a Win make 3.
      ++game.stagesCleared;
      game.won = true;
      playing = false;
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

// Leaves ended alone, so a game that finished by a miss or a win can still be taken after the
// title is back.
void GameTally::TitleShown() {
  playing = false;
}

// Gives nothing when no game has ended since the last call. A finished game not taken by then is
// replaced when the next one ends.
std::optional<EndedGame> GameTally::TakeEnded() {
  std::optional<EndedGame> taken = ended;
  ended.reset();
  return taken;
}

}  // namespace korrandel
