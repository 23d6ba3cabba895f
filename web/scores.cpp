#include "web/scores.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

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
EM_ASYNC_JS(char*, PageAskName, (), {
  const name = await KorrandelPage.askName();
  const size = lengthBytesUTF8(name) + 1;
  const copy = _malloc(size);
  stringToUTF8(name, copy, size);
  return copy;
});
EM_ASYNC_JS(void, PageShowScores, (const char* rows), {
  await KorrandelPage.showScores(UTF8ToString(rows));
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

}  // namespace

void WebScores::MessageBoxClosed() {
  const std::optional<EndedGame> ended = tally.TakeEnded();
  if (!ended) {
    return;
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
  if (!Enter(trial, row)) {
    return;
  }
  // Only a game that enters asks the name, once: the table keeps it.
  if (table.player.empty()) {
    table.player = CleanName(Taken(PageAskName()));
  }
  row.name = table.player;
  Enter(table, row);
  PageSaveScores(FormatScoreTable(table).c_str());
}

void WebScores::Show() {
  std::string rows;
  int rank = 0;
  for (const ScoreRow& row : BestOverall(Load(), "")) {
    rows += std::to_string(++rank) + '\t' + std::to_string(row.points) + '\t' +
            std::to_string(row.barSpeed) + '\t' + std::to_string(row.ballSpeed) + '\t' +
            std::to_string(row.stagesCleared) + '\t' + row.name + '\n';
  }
  PageShowScores(rows.c_str());
}

}  // namespace korrandel::web
