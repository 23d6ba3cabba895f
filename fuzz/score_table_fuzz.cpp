// Fuzzing the score table's reader: any bytes as the file's text. Read in
// part, a text never throws and gives rows that write a table read back
// whole, the same; read whole, it is either refused with the game's own
// error, or read as the same table, which writes back to exactly the same
// text (a table of an earlier version: to one that reads back the same),
// whose tables over all and of each pair of speeds are in rank order and at
// most ten long, and which takes a new best game and still reads back after
// it. Anything else (another exception, a table that writes back otherwise,
// a crash, a sanitizer report) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_error.h"
#include "records/score_table.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "score table fault: %s\n", what);
  __builtin_trap();
}

void CheckRanked(const std::vector<korrandel::ScoreRow>& rows) {
  if (rows.size() > korrandel::kTableLength) {
    Fault("a table of more than ten rows");
  }
  for (std::size_t n = 1; n < rows.size(); ++n) {
    if (!korrandel::RanksBefore(rows[n - 1], rows[n])) {
      Fault("a table out of rank order");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  korrandel::ScoreTableRead part;
  try {
    part = korrandel::ReadScoreTable(text);
  } catch (...) {
    Fault("reading in part threw");
  }
  try {
    if (korrandel::ParseScoreTable(korrandel::FormatScoreTable(part.table)) != part.table) {
      Fault("the rows read in part write a table that reads back otherwise");
    }
  } catch (const korrandel::GameError&) {
    Fault("the rows read in part write a table that does not read back");
  }
  korrandel::ScoreTable table;
  try {
    table = korrandel::ParseScoreTable(text);
  } catch (const korrandel::GameError&) {
    if (part.Whole()) {
      Fault("a text read whole in part is refused");
    }
    return 0;
  } catch (...) {
    Fault("threw something other than GameError");
  }
  if (!part.Whole() || part.table != table) {
    Fault("a table read whole differs from the same text read in part");
  }
  // A table of an earlier version is written back in the new one.
  const std::string written = korrandel::FormatScoreTable(table);
  if (!text.starts_with(korrandel::kScoreFileHeader) ? korrandel::ParseScoreTable(written) != table
                                                     : written != text) {
    Fault("a table read that does not write back to its text");
  }
  for (const std::string& set : korrandel::Sets(table)) {
    CheckRanked(korrandel::BestOverall(table, set));
    for (const korrandel::SpeedPair& speeds : korrandel::SpeedPairs(table, set)) {
      const std::vector<korrandel::ScoreRow> best = korrandel::BestAt(table, set, speeds);
      if (best.empty()) {
        Fault("a pair of speeds with no rows");
      }
      CheckRanked(best);
    }
  }
  korrandel::ScoreRow best;
  best.id = "fuzz-best";
  best.points = 2147483647;
  best.name = "fuzz";
  const bool known = korrandel::FindRow(table, best.id) != nullptr;
  if (!korrandel::Enter(table, best) && !known) {
    Fault("the best game there can be did not enter");
  }
  try {
    if (korrandel::ParseScoreTable(korrandel::FormatScoreTable(table)) != table) {
      Fault("a table with a new row reads back otherwise");
    }
  } catch (const korrandel::GameError&) {
    Fault("a table with a new row does not read back");
  }
  return 0;
}
