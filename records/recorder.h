// Recorder: the window's platform as the game sees it while a game is kept.
// It passes every call on to the window unchanged and notes the window's
// answers on a tape: the key polls, the speed boxes, the ends of frames and
// of message boxes, and the handlers the window runs (Run). A handler that
// made no call of the window and changed nothing of the game (a tick of the
// frame timer while the game loop runs) leaves nothing on the tape: played
// again it would do nothing either.
//
// As each game ends (Game Over, a clear of the last stage, "option" or
// "exit" in play, the window closed), the tape so far is handed over as that
// game's replay: it plays the program's session from its start up to the end
// of the frame in which that game ended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/game.h"
#include "game/platform.h"
#include "records/replay.h"

namespace korrandel::records {

class Recorder : public Platform {
 public:
  // `game` is the number of the game the replay is for, 1 for the first.
  using Keep = std::function<void(const Replay& replay, int game)>;

  // `mapsFolder`: where the game reads its maps.
  Recorder(Platform& window, const std::filesystem::path& mapsFolder, Keep keep);

  // The game that plays on this platform; set before its first handler runs.
  void Watch(const Game& game) { watched = &game; }
  // Runs a handler of the game, as the window would, and notes it.
  void Run(Game& game, HandlerOf handler);
  // The program is ending: a game still in play is kept as it stands.
  void Finish();
  // Games begun so far; the one in play, if any, is the last of them.
  int GamesBegun() const { return watch.GamesBegun(); }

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
  // The handlers begun and not yet on the tape go on it now.
  void Trace();
  void Add(Token token);
  void Note();
  void KeepGame();

  Platform& window;
  Keep keep;
  const Game* watched = nullptr;
  MapDigests maps;
  Tape tape;
  GameWatch watch;
  std::vector<Handler> pending;
  std::uint64_t frames = 0;  // PumpEvents calls
  std::uint64_t ended = 0;   // frames ended: PumpEvents calls returned
  std::int16_t barSpeed = 0;
  std::int16_t ballSpeed = 0;
  std::int16_t gameBarSpeed = 0;
  std::int16_t gameBallSpeed = 0;
  std::size_t keptTokens = 0;
  bool keptOnce = false;
};

}  // namespace korrandel::records
