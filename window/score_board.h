// ScoreBoard: the score table as the window has it. It listens to the game's
// reports of play (through Form1's listeners) and counts the frames played,
// so that it knows each game from its start to its miss or win: its true
// points (never the wrapped two digits on screen), speeds, stages cleared and
// time played. When the game's own message box of that end ("Game Over",
// "クリア") has closed, the game is entered into the table in the player's
// data folder (window/score_file.h) and, when it entered, the table is shown
// with its row marked; after the win the table is shown in any case, with
// the final score, as the last thing before the program ends. A game that
// entered but could not be written to the file is shown all the same, the
// table saying why it was not kept; a damaged file met on the way (its good
// rows kept, the file set aside) is said in the next table shown. The first game
// to enter asks the player's name once, the account's name offered. The table
// also opens from its own menu beside メニュー. Each game's row keeps the
// stage set it played, as its start's record tells it (desktop/stage_sets.h
// names it), and the table shown is that set's. A row's game is watched
// again from the table shown, when Form1 gives a watcher (window/
// replay_viewer.h). The shared score board's word on a game sent there
// (window/board_sender.h) marks its row, found by its replay. Form1 owns it.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "game/play_listener.h"
#include "records/score_table.h"
#include "window/score_file.h"

class QDialog;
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
  // Keeps the board's words heard in a game the window's closing left.
  ~ScoreBoard() override;

  // Its menu, added to `bar` (after メニュー); Form1 lets it pause a game
  // as メニュー does. `first` runs as the table is chosen, before it shows.
  QMenu* AddMenu(QMenuBar& bar, std::function<void()> first);
  void SetReplayKeeper(ReplayKeeper keeper) { keepReplay = std::move(keeper); }
  // Lays out the name question and the table at the window's zoom, as each
  // is about to show.
  void SetDialogFit(std::function<void(QDialog&)> fit) { fitDialog = std::move(fit); }
  // Plays the game of `row` again over `table` (the table shown), and
  // returns once it has ended or been left (window/replay_viewer.h).
  using ReplayWatcher = std::function<void(const ScoreRow& row, QWidget& table)>;
  // With a watcher, the table's rows can be watched: Return on a row, or a
  // double click on it beside its name.
  void SetReplayWatcher(ReplayWatcher watcher) { watchReplay = std::move(watcher); }
  const ScoreFile& File() const { return file; }

  // Reports of play, from the game.
  void Happened(const PlayReport& report) override;
  // A frame of the game is on screen.
  void FramePlayed() { tally.FramePlayed(); }
  // The title picture is back.
  void TitleShown();
  // A message box of the game has just closed: after a game's end, enters
  // the game and, while the window is still open, shows the table.
  // `windowOpen` is asked again after the name question, which the window's
  // closing may have closed.
  void MessageBoxClosed(const std::function<bool()>& windowOpen);
  // The table as it is, nothing marked, at the set played now.
  void ShowTable();
  // The shared score board's final word on the game whose replay beside the
  // table is `replay`: its row keeps it, verified or refused for `reason`,
  // and shows it in every table from then on. Nothing when the game has left
  // the table since. Heard in play, it waits for the game's end, so that no
  // frame waits for the file.
  void MarkGame(const QString& replay, bool verified, const QString& reason);

  // The name offered at the first entry: the account's (its full name when
  // the account has one, else the login name), never that of a folder.
  static QString LoginName();
  // The account's name from its login name and its comment field (GECOS:
  // the full name, then ',' and the rest): the full name when there is one.
  static QString AccountName(const QByteArray& login, const QByteArray& gecos);

 signals:
  // The table has closed: the keys typed there were its own, the game's
  // Enter among them. (The name question is always followed by the table.)
  void dialogClosed();

 private:
  void Show(const ScoreTable& table, const std::string& marked, const std::string& set,
            const QString& headline, QStringList notes);
  // Keeps the line of a damaged file set aside for the next table shown.
  void NoteDamage(const QString& damage);
  void Rename(const QString& id, const QString& name, const std::string& marked);
  // Keeps the board's words heard in play.
  void KeepBoardWords();
  QString AskName();

  QWidget& window;
  const Game& game;
  ScoreFile file;
  GameTally tally;
  ReplayKeeper keepReplay;
  std::function<void(QDialog&)> fitDialog;
  ReplayWatcher watchReplay;
  QStringList damages;  // lines of damaged files met, until a table shows them
  struct BoardWord {
    QString replay;
    bool verified = false;
    QString reason;
  };
  std::vector<BoardWord> heardInPlay;  // the board's words heard in play, to be kept
};

}  // namespace korrandel
