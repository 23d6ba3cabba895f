/*
 * Turns a replay script into a played game and a text summary of it. The constructor files most
 * commands with the scripted platform and keeps the "before" handlers and the "follow" range in
 * Replay itself. Play then loads the game, hooks Keys and Observe into the platform, runs the
 * early handlers and calls the frame timer's handler. From there the platform calls back: key
 * polls reach Keys, and the end of each frame reaches Observe, which writes what changed. The
 * summary and the counters are not reset, so a Replay is good for one Play.
 */
#include "tests/support/replay.h"

#include <fstream>
#include <stdexcept>

#include "game/game_error.h"

namespace korrandel::testing {

namespace {

// "left+enter" gives two keys. "none" gives an empty set, which still counts as the script's
// answer for its frames and so hides the platform's heldKeys.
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

// An empty value makes ReadSpeedBox throw a GameError. Any other word must start with a number, or
// std::stoi throws while the script is being read.
std::optional<std::int16_t> ParseSpeed(const std::string& word) {
  if (word == "-") {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(std::stoi(word));
}

}  // namespace

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path ReplaysFolder(const std::filesystem::path& fixtures) {
  return fixtures / "replays";
}

void LayOutMaps(const std::filesystem::path& replayFolder,
                const std::filesystem::path& workFolder) {
  // A replay may leave maps out. copy_file throws if the target exists, so the work folder must
  // not hold these maps yet.
  for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
    if (std::filesystem::exists(replayFolder / map)) {
      std::filesystem::copy_file(replayFolder / map, workFolder / map);
    }
  }
}

std::vector<std::string> ReplayNames() {
  return {"first-game-cleared", "game-over-then-stage-two", "option-during-play", "line-too-long"};
}

Replay::Replay(const std::filesystem::path& scriptPath, Platform* front)
    : game(front != nullptr ? *front : platform) {
  // Stops the list of calls from growing over a whole game; frames, refreshes and messages are
  // still kept, and the summary needs only those.
  platform.recording = false;
  std::istringstream script(ReadText(scriptPath));
  std::string line;
  while (std::getline(script, line)) {
    // Without a '#', find gives npos and substr keeps the whole line. Blank lines and pure
    // comments then yield no command and are skipped.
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
      // The handler's name is copied because the local string is gone when the action runs. The
      // action also holds this Replay's address, so the object must stay where it is. A misspelt
      // name shows only when its frame comes.
      platform.Between(frame, [this, handler] { Run(handler); });
    } else if (command == "hold") {
      int first = 0, last = 0;
      std::string keys;
      words >> first >> last >> keys;
      platform.HoldKeys(first, last, ParseKeys(keys));
    } else if (command == "follow") {
      // There is one range, so a later "follow" replaces an earlier one. The initial -1 to -1
      // matches no frame, as frames count from 0.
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

std::string Replay::Play() {
  game.Form_Load();
  platform.keyPolicy = [this] { return Keys(); };
  platform.eachFrame = [this] { Observe(); };
  try {
    for (const std::string& handler : before) {
      Run(handler);
    }
    // lastSeen starts at -1 throughout, so this first look writes the opening stage, count and
    // score as well as messages from the early handlers.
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

void Replay::Run(const std::string& handler) {
  if (handler == "enter") {
    // Keys answers Enter alone while this is set, ahead of the follow rule and any held keys, so
    // it is cleared as soon as the tick returns.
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

// No value leaves the poll to the script's held keys; an empty set decides it, with no key down.
std::optional<std::set<Key>> Replay::Keys() const {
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
  // The bar aims to lie 26 left of the ball and rests within one step of that. With the ball at
  // 100 and a speed of 4 the target is 74: a bar at 79 goes left, one at 69 goes right, and 70 to
  // 78 stays put.
  const int target = s.ballX - 26;
  if (s.barX > target + s.barSpeed) {
    return std::set<Key>{Key::Left};
  }
  if (s.barX < target - s.barSpeed) {
    return std::set<Key>{Key::Right};
  }
  return std::set<Key>{};
}

void Replay::Observe() {
  const GameState& s = game.state;
  // reported keeps its place between calls, so each message is written once.
  for (; reported < platform.messages.size(); ++reported) {
    summary << "frame " << platform.frame << ": message \"" << platform.messages[reported]
            << "\"\n";
  }
  // Observe runs after PumpEvents has advanced the counter, so a change made during frame 4 is
  // written as frame 5. The score joins its two parts: 1 hundred and 2 tens give 120.
  const std::array<int, 3> now = {s.stage, s.bricksBroken,
                                  100 * s.scoreHundreds + 10 * s.scoreTens};
  if (now != lastSeen) {
    summary << "frame " << platform.frame << ": stage " << now[0] << " bricks " << now[1]
            << " score " << now[2] << "\n";
    lastSeen = now;
  }
}

}  // namespace korrandel::testing
