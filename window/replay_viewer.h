// ReplayViewer: a game of the score table watched again. Asked from a row of
// the table (Enter or a double click), it reads the row's replay from the
// replays folder, finds its sets as --replay finds them (ReplaySetFolders),
// and plays it in a Form1 of its own, modal over the table: its own game on
// its own platform (GameTape), its band naming the row's player, points and
// date. It returns, and the table is back, once the box at the replay's end
// has closed or the one who watches left (Escape, B on a pad, closing the
// window). A row without a replay, or one whose replay cannot be played
// here, says why in a box over the table. Form1 builds it for its score
// board; nothing of the window under it runs meanwhile.
#pragma once

#include <QString>
#include <utility>

#include "desktop/pictures.h"
#include "game/stage_set.h"
#include "records/score_table.h"
#include "window/game_tape.h"

class QWidget;

namespace korrandel {

class ReplayViewer {
 public:
  struct Settings {
    Pictures pictures;
    // The window's sound and pads, as the command line left them.
    bool sound = true;
    bool pad = true;
    // The maps given to play: the replay's sets are looked for there too.
    StageSet maps;
    // Where the rows' replays are.
    QString replays;
  };

  explicit ReplayViewer(Settings given) : settings(std::move(given)) {}

  // Plays the replay of `row` over `over` (the table) at the window's
  // `zoom`, and returns once it has ended or been left.
  void Watch(const ScoreRow& row, QWidget& over, int zoom) const;

 private:
  Settings settings;
};

// Who played the replay in `file` and when, for its band (--replay FILE):
// as the row of `table` says that keeps it in the replays folder
// `replays`, else no one named and when the file was last written.
void NameReplay(const QString& file, const ScoreTable& table, const QString& replays,
                GameTape::Options& tape);

}  // namespace korrandel
