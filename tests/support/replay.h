// Replay: a golden replay played through the core on the scripted platform.
// A replay is data: a folder of stage maps, a script of speeds, keys and menu
// commands, and the expected summary of the game that follows. Used by the
// golden replay test and the run-ahead's test, which plays the same games
// through the window's drawing.
//
// script.txt, one command a line ('#' starts a comment):
//   speeds BAR BALL        what the speed boxes hold ("-": not a number)
//   before HANDLER         a handler run before the game loop is entered
//   between F HANDLER      a handler run after frame F, inside PumpEvents
//   hold F1 F2 KEYS        keys held in frames F1 to F2 (left, right, enter, joined by +)
//   follow F1 F2           in frames F1 to F2 the keys steer the bar under the ball
//                          by the fixed rule of Keys() in replay.cpp
//   close F                the window is closed after frame F
// Handlers: enter (a title-timer tick with Enter down), start, option, exit,
// button, tick (a frame-timer tick).
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/platform.h"
#include "tests/support/script_platform.h"

namespace korrandel::testing {

// The folder of the golden replays, each a folder of its own.
std::filesystem::path ReplaysFolder(const std::filesystem::path& fixtures);
// The golden replays' names.
std::vector<std::string> ReplayNames();
// A replay's name as a test's: its dashes as underscores.
struct ReplayTestName {
  template <typename Param>
  std::string operator()(const Param& test) const {
    std::string name = test.param;
    for (char& c : name) {
      c = c == '-' ? '_' : c;
    }
    return name;
  }
};
// Copies the maps of the replay in `replayFolder` into `workFolder`, where the
// game reads them.
void LayOutMaps(const std::filesystem::path& replayFolder, const std::filesystem::path& workFolder);

// Plays one replay and writes its summary: the frame of every message and
// every change of stage, count or score, the error that ended it if any, the
// frames and refreshes played, and the final record with its field.
class Replay {
 public:
  // Reads the script. The game plays on `platform`, or on `front` when given:
  // a platform that passes every call on to `platform`.
  explicit Replay(const std::filesystem::path& scriptPath, Platform* front = nullptr);

  // Plays the game in the working folder, where its maps must lie.
  std::string Play();

  ScriptPlatform platform;
  Game game;

 private:
  void Run(const std::string& handler);
  std::optional<std::set<Key>> Keys() const;
  void Observe();

  std::vector<std::string> before;
  bool enterDown = false;
  int followFrom = -1;
  int followTo = -1;
  std::size_t reported = 0;
  std::array<int, 3> lastSeen{-1, -1, -1};
  std::ostringstream summary;
};

// The bytes of a file.
std::string ReadText(const std::filesystem::path& path);

}  // namespace korrandel::testing
