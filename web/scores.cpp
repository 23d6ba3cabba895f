#include "web/scores.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

// clang-format off
EM_JS(char*, PageLoadScores, (), {
  const text = KorrandelPage.loadScores();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(void, PageSaveScores, (const char* text), {
  KorrandelPage.saveScores(UTF8ToString(text));
});
EM_JS(void, PageKeepRowReplay, (const char* name, const char* bytes, int size), {
  KorrandelTable.keepReplay(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, PageKeepOnlyReplays, (const char* names), {
  KorrandelTable.keepOnly(UTF8ToString(names).split("\n").filter((n) => n !== ""));
});
EM_ASYNC_JS(char*, PageAskName, (), {
  const name = await KorrandelPage.askName();
  const size = lengthBytesUTF8(name) + 1;
  const copy = _malloc(size);
  stringToUTF8(name, copy, size);
  return copy;
});
EM_ASYNC_JS(void, PageShowScores, (const char* shown), {
  await KorrandelTable.show(UTF8ToString(shown));
});
// clang-format on

namespace korrandel::web {

namespace {

std::string Taken(char* text) {
  std::string copy(text);
  std::free(text);
  return copy;
}

// The table as the page's storage holds it; what does not read is left out.
ScoreTable Load() {
  return ReadScoreTable(Taken(PageLoadScores())).table;
}

// A row's own id: the moment and a random number, in letters, digits and '-'.
std::string NewId() {
  std::random_device random;
  return "web-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(random());
}

// A text as one field of a line to the page: its tabs and line breaks blanks.
std::string Field(std::string_view text) {
  std::string field(text);
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return field;
}

// What the page's table shows, one line each, fields split by tabs:
//   headline <kind> <points>   best (the menu's), over, over-kept, won or won-kept
//   shown <set>                the set shown first
//   marked <id>                the row of the game just ended, if any
//   set <set>                  each set the table offers, in order
//   list <set> <bar> <ball>    the rows that follow: the set's best ten at
//                              those speeds, or over all when both are empty
//   row <id> <name> <points> <stages cleared> <frames> <bar speed>
//       <ball speed> <date> <replay>
std::string Shown(const ScoreTable& table, std::string_view set, std::string_view marked,
                  std::string_view headline) {
  std::string text = std::string(headline) + "\nshown\t" + Field(set) + "\n";
  if (!marked.empty()) {
    text += "marked\t" + std::string(marked) + "\n";
  }
  std::vector<std::string> sets = Sets(table);
  if (std::find(sets.begin(), sets.end(), set) == sets.end()) {
    sets.insert(std::upper_bound(sets.begin(), sets.end(), set), std::string(set));
  }
  const auto rows = [&text](const std::vector<ScoreRow>& best) {
    for (const ScoreRow& row : best) {
      text += "row\t" + row.id + '\t' + Field(row.name) + '\t' + std::to_string(row.points) + '\t' +
              std::to_string(row.stagesCleared) + '\t' + std::to_string(row.frames) + '\t' +
              std::to_string(row.barSpeed) + '\t' + std::to_string(row.ballSpeed) + '\t' +
              std::to_string(row.date) + '\t' + Field(row.replay) + '\n';
    }
  };
  for (const std::string& each : sets) {
    text += "set\t" + Field(each) + "\n";
    text += "list\t" + Field(each) + "\t\t\n";
    rows(BestOverall(table, each));
    for (const SpeedPair& pair : SpeedPairs(table, each)) {
      text += "list\t" + Field(each) + '\t' + std::to_string(pair.first) + '\t' +
              std::to_string(pair.second) + '\n';
      rows(BestAt(table, each, pair));
    }
  }
  return text;
}

}  // namespace

bool WebScores::MessageBoxClosed() {
  const std::optional<EndedGame> ended = tally.TakeEnded();
  const std::string kept = std::move(replay);
  replay.clear();
  if (!ended) {
    return false;
  }
  ScoreRow row;
  row.id = NewId();
  row.points = ended->points;
  row.barSpeed = ended->barSpeed;
  row.ballSpeed = ended->ballSpeed;
  row.stagesCleared = ended->stagesCleared;
  row.frames = ended->frames;
  row.date = static_cast<std::int64_t>(std::time(nullptr));
  // The set as the desktop's table names it: "" for the shipped maps, else
  // the set's name (a game's own set, or one opened from a file).
  row.set = ended->set.name;
  ScoreTable table = Load();
  ScoreTable trial = table;
  const bool entering = Enter(trial, row);
  // A game that does not enter shows nothing, but a win, as on the desktop.
  if (!entering && !ended->won) {
    return false;
  }
  const std::string points = std::to_string(row.points);
  if (!entering) {
    ShowTable(Shown(table, row.set, "", "headline\twon\t" + points));
    return true;
  }
  // Only a game that enters asks the name, once: the table keeps it.
  if (table.player.empty()) {
    if (beforeShowing) {
      beforeShowing();
    }
    table.player = CleanName(Taken(PageAskName()));
  }
  row.name = table.player;
  // Its replay beside the table, as the desktop keeps one beside its file.
  if (!kept.empty()) {
    row.replay = row.id + ".replay";
    PageKeepRowReplay(row.replay.c_str(), kept.data(), static_cast<int>(kept.size()));
  }
  Enter(table, row);
  PageSaveScores(FormatScoreTable(table).c_str());
  // The replays of the rows that left the table go with them.
  std::string replays;
  for (const ScoreRow& each : table.rows) {
    if (!each.replay.empty()) {
      replays += each.replay + "\n";
    }
  }
  PageKeepOnlyReplays(replays.c_str());
  ShowTable(Shown(table, row.set, row.id,
                  std::string("headline\t") + (ended->won ? "won" : "over") + "-kept\t" + points));
  return true;
}

void WebScores::Show(std::string_view set) {
  ShowTable(Shown(Load(), set, "", "headline\tbest\t"));
}

void WebScores::ShowTable(const std::string& shown) {
  if (beforeShowing) {
    beforeShowing();
  }
  PageShowScores(shown.c_str());
}

}  // namespace korrandel::web
