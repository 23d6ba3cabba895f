// GameTape: the window's replays. Recording, it stands between the game and
// the window (records/recorder.h), notes what the window answers, the
// handlers it runs and the sets it gives the game, and keeps each game in
// the replays folder as it ends, at the box of its miss or win before the
// score table takes it in (window/replay_folder.h). Playing a replay (--replay FILE), it answers
// the game from the tape instead (records/replay_platform.h) and runs the tape's handlers where the
// window's own would have run; the window's timers, menu and button then give the game nothing. The
// window still draws, paces and pauses: P pauses, F plays four times faster and back, Escape leaves
// (the score table and its name dialog, opened meanwhile, keep those keys); the games the session
// played before the replay's own go by without waiting. The game's message boxes close by
// themselves; at the replay's end a box of its own says what it scored, and the window ends once
// it has closed. Form1 owns it and hands it the game's handlers and message boxes, and shows the
// band that names the replay (window/replay_band.h).
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/game.h"
#include "game/platform.h"
#include "game/play_listener.h"
#include "game/stage_set.h"
#include "records/recorder.h"
#include "records/replay.h"
#include "records/replay_platform.h"
#include "records/score_table.h"

class QMessageBox;
class QMainWindow;

namespace korrandel {

class GameTape : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // Where each game is kept; empty: no game is kept.
    QString recordTo;
    // The replay to play instead of the player; none: the player plays.
    std::shared_ptr<const records::Replay> replay;
    // Where the replay's sets are here, one for each of its sets, as
    // records::CheckPlayable found them.
    std::vector<StageSet> sets;
    // Who played the replay's game and when it ended, as the score table
    // has them; unknown: empty, and 0.
    QString player;
    qint64 date = 0;  // seconds since 1970 UTC
  };

  // `window` is the game's window, `platform` the window as the game's
  // platform; `run` runs a handler of the game as the window does, meeting
  // its errors; `fail` ends the program with a message.
  GameTape(QMainWindow& window, Platform& platform, Options options,
           std::function<void(records::HandlerOf)> run, std::function<void(const QString&)> fail);
  ~GameTape() override;

  // What the game is to play on: the window, or the tape in front of it.
  Platform& GamePlatform();
  // The set the game begins on: the replay's first, or else `asked`.
  StageSet FirstSet(const StageSet& asked) const;
  // Who hears the game's reports for the replays, or nullptr.
  PlayListener* Listener();
  // The game; set before its first handler runs. A replay begins to play
  // once the event loop runs.
  void Watch(Game& game);
  bool Replaying() const { return player != nullptr; }
  // Runs a handler of the game, noting it when games are kept.
  void Run(records::HandlerOf handler);
  // Gives the game another stage set, as the choice on the menu 面 does, noting it
  // when games are kept; a replay played gives the game its own.
  void UseStageSet(Game& game, StageSet set);
  // A message box of the game is about to show: played back, it closes by
  // itself after a moment (kMessageMs, a quarter of it four times faster).
  // The replay plays the same however long it stays.
  void Showing(QMessageBox& box);
  // The title picture shows again.
  void TitleShown();
  // What the band over a replay played says: that it is one, who played
  // it, its points and when.
  QString BandText() const;
  // The program is ending: a game still in play is kept as it stands.
  void Finish();

  // The file name in the replays folder (window/replay_folder.h) of the
  // game in play, or else of the last one played, whether it is written yet
  // or not: from the frame after its start on; before the first game, the
  // first one's. Each game is written as it ends, and the `kept` signal
  // names it then.
  QString GameFileName() const;
  // Keeps that game's replay and the replays `others` (the score table's
  // other rows name them) beyond the last games the folder keeps, and no
  // others: the replays of rows that left the table go with the older games.
  // The game's file name, or empty when no game is kept or the list of
  // those kept could not be written.
  QString KeepForGood(const QStringList& others) const;
  // Where each game is kept, or empty.
  const QString& Folder() const { return options.recordTo; }
  // True while a replay plays four times faster.
  bool Fast() const { return fast; }
  // True while a replay plays the games before its own, which it runs
  // through without waiting.
  bool Before() const;

  // How long a message box of the game stays up while a replay plays.
  static constexpr int kMessageMs = 1500;

 signals:
  // A game's replay was written to the replays folder as `fileName`.
  void kept(const QString& fileName);
  // The replay has played out to its end as it was made. The box that says
  // so follows, unless the window has closed meanwhile; once it closes, the
  // window ends as the game's own end would have ended it.
  void playedOut(int points);
  // The box at the replay's end is about to show (Form1 fits it to the
  // window's zoom).
  void endShowing(QMessageBox& box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Paced;
  class Tally;

  QString FileName(int number) const;
  void KeepGame(const records::Replay& replay, int game);
  void PlayNext();
  // The box at the replay's end: its points and how its game ended.
  void SayPlayedOut();

  QMainWindow& window;
  Platform& platform;
  Options options;
  std::function<void(records::HandlerOf)> run;
  std::function<void(const QString&)> fail;
  Game* game = nullptr;
  QString session;
  std::unique_ptr<records::Recorder> recorder;
  std::unique_ptr<Paced> paced;
  std::unique_ptr<records::ReplayPlatform> player;
  std::unique_ptr<Tally> tally;
  QTimer next;
  bool fast = false;
  QMessageBox* endBox = nullptr;  // the box at the replay's end, while it is up
};

// The replay's message in the player's language.
QString TranslatedText(const records::ReplayError& error);

// Where the window looks for the maps of a replay's set, wherever the game
// would play it from: by its name among the places of sets (the player's,
// then the game's own), in the folder the replay names, among the maps given
// to play (`played`, as the command line chose them) and the game's own
// maps. Found by their maps (records::CheckPlayable), from any working
// folder.
records::SetFolders ReplaySetFolders(const StageSet& played);

}  // namespace korrandel
