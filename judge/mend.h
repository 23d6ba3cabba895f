// The mend: the fewest cells of an author's set changed so that every game of
// the verdict passes, as the stage editor's "Mend it for me" and
// korrandel_map_search --fewest-changes ask for it.
//
// It plays the verdict's games on the author's set, and then tries every
// change of one cell (a brick turned two-hit or back, a brick added to an
// empty cell, a brick taken away), then of two, of three: at each count the
// most promising layouts of the count before, each with one of the most
// promising changes of one cell. A layout is judged on the games the set
// loses first, and then on the games it wins, dropped at the first that it
// loses; and, to rank the layouts that do not pass, on the first game of each
// group of games the set loses alike. The changes that keep the author's bricks come first (a
// brick's colour before a brick added, a brick added before one taken away), each kind nearest
// first to where the games were lost. A stage that holds fewer bricks than it needs gets the bricks
// it lacks first, in the empty cells nearest the ball's loop. It stops at the first layout that
// passes every game, or gives up when it has tried every count up to its most, or played as many
// games as it may; and it can be cancelled at any moment between two games.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "judge/map_search.h"

namespace korrandel::judge {

struct MendOptions {
  // A folder of the mend's own, where each thread writes the layout its
  // games read; made when missing.
  std::filesystem::path scratch;
  // The stages it may change, digits "1" to "3".
  std::string stages = "123";
  int threads = 4;
  // Cells changed, at most, beyond the bricks a stage lacks.
  int mostChanges = 8;
  // Games it may play in all before it gives up.
  long mostGames = 400000;
  // Layouts of one count carried on to the next, and changes of one cell
  // tried with each.
  int carried = 6;
  int promising = 24;
};

// How far the mend has got, told after each layout judged.
struct MendProgress {
  long games = 0;       // games played so far
  long candidates = 0;  // layouts judged so far
  int changes = 0;      // cells changed by the layouts judged now
  long judgedOfCount = 0;
  long ofCount = 0;  // layouts of that count, judged and all
  // Groups of games the author's set loses alike (judge::GroupLost).
  int lost = 0;
  // The best layout so far: how many of those groups it wins (their first
  // games), and how many cells it changes; `best` is the layout.
  int bestWins = 0;
  int bestChanged = 0;
  StageMaps best{};
};

struct MendResult {
  enum class End {
    AlreadyPasses,  // nothing to mend
    Mended,         // `maps` passes every game
    GaveUp,         // `maps` is the best layout found; it does not pass
    Cancelled,      // `maps` is the best layout found so far
  };
  End end = End::GaveUp;
  StageMaps maps{};
  int changed = 0;  // cells of `maps` that differ from the author's
  int lost = 0;     // groups of games the author's set loses alike
  int wins = 0;     // of those, groups `maps` wins
  long games = 0;
  long candidates = 0;
  int mostChanges = 0;  // the most cells changed that it tried
};

// Mends `authors`. `progress` is called from the mend's threads, one call at
// a time; `cancel` is read before every game. A map that cannot be written
// throws.
MendResult MendSet(const StageMaps& authors, const MendOptions& options,
                   const std::function<void(const MendProgress&)>& progress,
                   const std::atomic<bool>& cancel);

// The mend's end in words: "mended: 1 cell changed, every game passes", "gave
// up: no layout within 4 changed cells passes every game; the best found
// wins 3 of the 5 groups of lost games, with 2 cells changed".
std::string DescribeMend(const MendResult& result);

}  // namespace korrandel::judge
