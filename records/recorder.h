// Recorder: the window's platform as the game sees it while a game is kept.
// It passes every call on to the window unchanged and notes the window's
// answers on a tape: the key polls, the speed boxes, the ends of frames and
// of message boxes, and what the window did to the game between them: the
// handlers it ran (Run) and the stage sets it gave it (UseStageSet). A
// handler that made no call of the window and changed nothing of the game
// (a tick of the frame timer while the game loop runs) leaves nothing on the
// tape: played again it would do nothing either.
//
// As each game ends, the tape so far is handed over as that game's replay:
// at its miss or its win as the box of it opens (the recorder hears the
// game's reports as a listener), so that the replay is on disk before the
// score table takes the game in; after "option" or "exit" in play or the
// window closed, at the end of the frame in which the game ended. The replay
// plays the program's session from its start up to there. It names every
// set the session used, and its game's set, maps and speeds as the game's
// own record of its start has them. GameTape (window/) and the judge's
// recorded games use it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/forwarding_platform.h"
#include "game/game.h"
#include "game/play_listener.h"
#include "records/replay.h"

namespace korrandel::records {

class Recorder : public ForwardingPlatform, public PlayListener {
 public:
  // `game` is the number of the game the replay is for, 1 for the first.
  using Keep = std::function<void(const Replay& replay, int game)>;

  Recorder(Platform& window, Keep keep);

  // The game that plays on this platform; set before its first handler
  // runs. The set it plays as it is set is the session's first.
  void Watch(const Game& game);
  // Runs a handler of the game, as the window would, and notes it.
  void Run(Game& game, HandlerOf handler);
  // Gives the game another stage set, as the window's menu of sets does, and
  // notes it: the game's next map read is of that set.
  void UseStageSet(Game& game, StageSet set);
  // The program is ending: a game still in play is kept as it stands.
  void Finish();
  // Games begun so far; the one in play, if any, is the last of them.
  int GamesBegun() const { return watch.GamesBegun(); }

  // The game's reports: a miss or a win hands the game over at its box.
  void Happened(const PlayReport& report) override;

  void BlitSprite(std::int16_t dx, std::int16_t dy, std::int16_t w, std::int16_t h, std::int16_t sx,
                  std::int16_t sy) override;
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                Colour colour) override;
  void RefreshWindow() override;
  bool KeyActive(Key key) override;
  void ShowMessage(std::string_view text, std::string_view title) override;
  std::int16_t PumpEvents() override;
  void SetTimerInterval(TimerId timer, std::int16_t ms) override;
  void SetVisible(ControlId control, bool on) override;
  std::int16_t ReadSpeedBox(SpeedBox box) override;
  void EndProgram() override;

 private:
  // A set of the session as the replay will name it. Its maps are those a
  // start on it recorded last, or, for a set no game began on, those found
  // as the session came to it or left it.
  struct SessionSet {
    ReplaySet kept;
    bool mapsKnown = false;
  };

  // The handlers begun and not yet on the tape go on it now.
  void Trace();
  void Add(Token token);
  void Note();
  // The index of `set` among the session's sets, added when it is new.
  std::size_t SetIndex(const StageSet& set);
  void FindMaps(SessionSet& set);
  void KeepGame();
  // The game that ended is handed over unless it was already, at its box.
  void KeepEnded();

  Keep keep;
  const Game* watched = nullptr;
  Tape tape;
  GameWatch watch;
  std::vector<Handler> pending;
  std::vector<SessionSet> sets;
  std::size_t gameSet = 0;   // the set of the last game begun
  std::uint64_t frames = 0;  // PumpEvents calls
  std::uint64_t ended = 0;   // frames ended: PumpEvents calls returned
  std::int16_t gameBarSpeed = 0;
  std::int16_t gameBallSpeed = 0;
  int keptGame = 0;     // the number of the game handed over last
  bool ending = false;  // a miss or a win was reported: its box comes next
};

}  // namespace korrandel::records
