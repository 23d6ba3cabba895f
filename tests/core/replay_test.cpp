// Golden replays: a folder of stage maps, a script of speeds, keys and menu
// commands, and the expected summary of the game that follows, all as data.
// A replay whose summary changes fails with the difference; set
// KORRANDEL_UPDATE_REPLAYS=1 to write the new summaries after checking them.
//
// script.txt, one command a line ('#' starts a comment):
//   speeds BAR BALL        what the speed boxes hold ("-": not a number)
//   before HANDLER         a handler run before the game loop is entered
//   between F HANDLER      a handler run after frame F, inside PumpEvents
//   hold F1 F2 KEYS        keys held in frames F1 to F2 (left, right, enter, joined by +)
//   follow F1 F2           in frames F1 to F2 the keys steer the bar under the ball
//                          by the fixed rule of Keys() below
//   close F                the window is closed after frame F
// Handlers: enter (a title-timer tick with Enter down), start, option, exit,
// button, tick (a frame-timer tick).
#include <cstdlib>
#include <sstream>

#include "game/game_error.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

const std::filesystem::path kReplays = std::filesystem::path(KORRANDEL_FIXTURES) / "replays";

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<Key> ParseKeys(const std::string& words) {
  std::set<Key> keys;
  std::istringstream in(words);
  std::string key;
  while (std::getline(in, key, '+')) {
    if (key == "left") {
      keys.insert(Key::Left);
    } else if (key == "right") {
      keys.insert(Key::Right);
    } else if (key == "enter") {
      keys.insert(Key::Enter);
    } else if (key != "none") {
      throw std::invalid_argument("unknown key " + key);
    }
  }
  return keys;
}

std::optional<std::int16_t> ParseSpeed(const std::string& word) {
  if (word == "-") {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(std::stoi(word));
}

// Plays one replay and writes its summary: the frame of every message and
// every change of stage, count or score, the error that ended it if any, the
// frames and refreshes played, and the final record with its field.
class Replay {
 public:
  explicit Replay(const std::filesystem::path& scriptPath) {
    platform.recording = false;
    std::istringstream script(ReadText(scriptPath));
    std::string line;
    while (std::getline(script, line)) {
      line = line.substr(0, line.find('#'));
      std::istringstream words(line);
      std::string command;
      if (!(words >> command)) {
        continue;
      }
      if (command == "speeds") {
        std::string bar, ball;
        words >> bar >> ball;
        platform.speedBoxes = {ParseSpeed(bar), ParseSpeed(ball)};
      } else if (command == "before") {
        std::string handler;
        words >> handler;
        before.push_back(handler);
      } else if (command == "between") {
        int frame = 0;
        std::string handler;
        words >> frame >> handler;
        platform.Between(frame, [this, handler] { Run(handler); });
      } else if (command == "hold") {
        int first = 0, last = 0;
        std::string keys;
        words >> first >> last >> keys;
        platform.HoldKeys(first, last, ParseKeys(keys));
      } else if (command == "follow") {
        words >> followFrom >> followTo;
      } else if (command == "close") {
        int frame = 0;
        words >> frame;
        platform.CloseAfterFrame(frame);
      } else {
        throw std::invalid_argument("unknown command " + command);
      }
    }
  }

  std::string Play() {
    game.Form_Load();
    platform.keyPolicy = [this] { return Keys(); };
    platform.eachFrame = [this] { Observe(); };
    try {
      for (const std::string& handler : before) {
        Run(handler);
      }
      Observe();
      game.Timer1_Timer();
    } catch (const GameError& error) {
      summary << "frame " << platform.frame << ": error \"" << error.what() << "\"\n";
    }
    const GameState& s = game.state;
    summary << "frames " << platform.frame << ", refreshes " << platform.refreshes << ", ended "
            << (platform.ended ? "yes" : "no") << "\n";
    summary << "state stage " << s.stage << " bar " << s.barX << "," << s.barY << " speed "
            << s.barSpeed << " ball " << s.ballX << "," << s.ballY << " step " << s.ballDX << ","
            << s.ballDY << " hit " << s.hitCol << "," << s.hitRow << " counters " << s.mapCol << ","
            << s.mapRow << " loaded " << s.mapLoaded << " bricks " << s.bricksBroken << " score "
            << s.scoreHundreds << "," << s.scoreTens << "\n";
    summary << "field";
    for (const auto& column : s.fieldMap) {
      summary << ' ';
      for (std::int16_t code : column) {
        summary << code;
      }
    }
    summary << "\n";
    return summary.str();
  }

  ScriptPlatform platform;
  Game game{platform};

 private:
  void Run(const std::string& handler) {
    if (handler == "enter") {
      enterDown = true;
      game.Timer2_Timer();
      enterDown = false;
    } else if (handler == "start") {
      game.ゲーム開始_Click();
    } else if (handler == "option") {
      game.設定変更_Click();
    } else if (handler == "exit") {
      game.終了_Click();
    } else if (handler == "button") {
      game.Command1_Click();
    } else if (handler == "tick") {
      game.Timer1_Timer();
    } else {
      throw std::invalid_argument("unknown handler " + handler);
    }
  }

  std::optional<std::set<Key>> Keys() const {
    if (enterDown) {
      return std::set<Key>{Key::Enter};
    }
    if (platform.frame < followFrom || platform.frame > followTo) {
      return std::nullopt;
    }
    // Part of the script's language, not a player: the summaries were
    // recorded with this very rule, so it stays as it is. (The tests' Player
    // steers otherwise and plays option-during-play to another end.)
    const GameState& s = game.state;
    const int target = s.ballX - 26;
    if (s.barX > target + s.barSpeed) {
      return std::set<Key>{Key::Left};
    }
    if (s.barX < target - s.barSpeed) {
      return std::set<Key>{Key::Right};
    }
    return std::set<Key>{};
  }

  void Observe() {
    const GameState& s = game.state;
    for (; reported < platform.messages.size(); ++reported) {
      summary << "frame " << platform.frame << ": message \"" << platform.messages[reported]
              << "\"\n";
    }
    const std::array<int, 3> now = {s.stage, s.bricksBroken,
                                    100 * s.scoreHundreds + 10 * s.scoreTens};
    if (now != lastSeen) {
      summary << "frame " << platform.frame << ": stage " << now[0] << " bricks " << now[1]
              << " score " << now[2] << "\n";
      lastSeen = now;
    }
  }

  std::vector<std::string> before;
  bool enterDown = false;
  int followFrom = -1;
  int followTo = -1;
  std::size_t reported = 0;
  std::array<int, 3> lastSeen{-1, -1, -1};
  std::ostringstream summary;
};

class Replays : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(Replays, MatchTheirSummaries) {
  const std::filesystem::path folder = kReplays / GetParam();
  for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
    if (std::filesystem::exists(folder / map)) {
      std::filesystem::copy_file(folder / map, directory / map);
    }
  }
  Replay replay(folder / "script.txt");
  std::string summary = replay.Play();
  // A message naming the folder the game runs in names the same one each time.
  const std::string scratch = directory.string();
  for (std::size_t at = summary.find(scratch); at != std::string::npos;
       at = summary.find(scratch, at)) {
    summary.replace(at, scratch.size(), "<replay folder>");
  }
  if (std::getenv("KORRANDEL_UPDATE_REPLAYS") != nullptr) {
    WriteFile(folder / "expected.txt", summary);
  }
  EXPECT_EQ(summary, ReadText(folder / "expected.txt"));
  EXPECT_EQ(replay.platform.callsAfterEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Games, Replays,
                         ::testing::Values("first-game-cleared", "game-over-then-stage-two",
                                           "option-during-play", "line-too-long"),
                         [](const auto& test) {
                           std::string name = test.param;
                           for (char& c : name) {
                             c = c == '-' ? '_' : c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace korrandel::testing
