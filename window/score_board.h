// ScoreBoard: the score table as the window has it. It listens to the game's
// reports of play (through Form1's listeners) and counts the frames played,
// so that it knows each game from its start to its miss or win: its true
// points (never the wrapped two digits on screen), speeds, stages cleared and
// time played. When the game's own message box of that end ("Game Over",
// "クリア") has closed, the game is entered into the table in the player's
// data folder (window/score_file.h) and, when it entered, the table is shown
// with its row marked; after the win the table is shown in any case, with
// the final score, as the last thing before the program ends. The first game
// to enter asks the player's name once, the login name offered. The table
// also opens from its own menu beside メニュー. Each game's row keeps the
// stage set it played (desktop/stage_sets.h), as its start recorded it, and
// the table shown is that set's. Form1 owns it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "game/play_listener.h"
#include "records/score_table.h"
#include "window/score_file.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace korrandel {

class Game;

class ScoreBoard : public QObject, public PlayListener {
  Q_OBJECT

 public:
  // Keeps the replay of the game just ended beside the table: called while
  // the table is locked, once `row` (its id, points, speeds, date...) has
  // entered the table; `others` are the replays the table's other rows
  // name, all that stay kept besides the game's own, so that the replays of
  // rows the game pushed out of the table are kept no longer. Returns the
  // replay's file name, which the row then keeps, or "" for none.
  using ReplayKeeper = std::function<std::string(const ScoreRow& row, const QStringList& others)>;

  // The board of `window`, whose game is `game`, kept in `file`.
  ScoreBoard(QWidget& window, const Game& game, ScoreFile file, QObject* parent);

  // Its menu, added to `bar` (after メニュー); Form1 lets it pause a game
  // as メニュー does. `first` runs as the table is chosen, before it shows.
  QMenu* AddMenu(QMenuBar& bar, std::function<void()> first);
  void SetReplayKeeper(ReplayKeeper keeper) { keepReplay = std::move(keeper); }
  const ScoreFile& File() const { return file; }

  // Reports of play, from the game.
  void Happened(const PlayReport& report) override;
  // A frame of the game is on screen.
  void FramePlayed() { tally.FramePlayed(); }
  // The title picture is back.
  void TitleShown() { tally.TitleShown(); }
  // A message box of the game has just closed: after a game's end, enters
  // the game and, while the window is still open, shows the table.
  void MessageBoxClosed(bool windowOpen);
  // The table as it is, nothing marked, at the set played now.
  void ShowTable();

 signals:
  // The table has closed: the keys typed there were its own, the game's
  // Enter among them. (The name question is always followed by the table.)
  void dialogClosed();

 private:
  void Show(const ScoreTable& table, const std::string& marked, const std::string& set,
            const QString& headline);
  void Rename(const QString& id, const QString& name, const std::string& marked);
  static QString LoginName();
  QString AskName();

  QWidget& window;
  const Game& game;
  ScoreFile file;
  GameTally tally;
  std::string playedSet;  // the set of the game the tally follows
  ReplayKeeper keepReplay;
};

}  // namespace korrandel
