// The soak: over a million frames of games on random maps, with random keys,
// random menu commands between frames and random speeds from -20 to 20, so
// that balls leave the field and probes fall outside the grid. Whatever
// happens, the record keeps what must always hold, and the only error is the
// game's own fatal one.
#include <random>

#include "game/game_error.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

constexpr long kFrames = 1000000;         // frames in all
constexpr int kFramesPerGame = 2600;      // frames before the window is closed
constexpr std::int16_t kSpeedRange = 20;  // speeds from -20 to 20

class Soak : public GameTest {
 protected:
  // A random map: usually well formed, sometimes short, with long lines, or
  // with other characters among the digits.
  std::string RandomMap() {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> digit(0, 9);
    const int lines = percent(random) < 3 ? 20 : 33 + percent(random) % 5;
    std::string text;
    for (int line = 0; line < lines; ++line) {
      int n = length(random);
      if (percent(random) < 3 && line == 0) {
        n = 9;
      }
      for (int i = 0; i < n; ++i) {
        const int p = percent(random);
        text += p < 60 ? '0' : p < 97 ? static_cast<char>('0' + digit(random)) : ' ';
      }
      text += percent(random) < 90 ? "\r\n" : "\r";
    }
    return text;
  }

  std::int16_t RandomSpeed() {
    return static_cast<std::int16_t>(
        std::uniform_int_distribution<int>(-kSpeedRange, kSpeedRange)(random));
  }

  // What holds after every frame and every handler, whatever the game did.
  void CheckRecord() {
    const GameState& s = game.state;
    for (const auto& column : s.fieldMap) {
      for (std::int16_t code : column) {
        ASSERT_GE(code, 0);
        ASSERT_LE(code, 9);
      }
    }
    ASSERT_GE(s.scoreTens, 0);
    ASSERT_LE(s.scoreTens, 9);
    ASSERT_GE(s.scoreHundreds, 0);
    ASSERT_GE(s.bricksBroken, 0);
    ASSERT_GE(s.stage, 1);
    ASSERT_EQ(s.mapCol, 7);
    ASSERT_EQ(s.mapRow, 33);
    ASSERT_EQ(s.barY, 480);
  }

  std::mt19937 random{20261220};
};

TEST_F(Soak, AMillionFramesKeepTheRecordSound) {
  long frames = 0;
  int errors = 0;
  int clears = 0;
  std::uniform_int_distribution<int> percent(0, 999);
  int games = 0;
  for (; frames < kFrames; ++games) {
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      WriteFile(directory / name, RandomMap());
    }
    ScriptPlatform soakPlatform;
    Game soakGame(soakPlatform);
    soakPlatform.recording = false;
    soakPlatform.CloseAfterFrame(kFramesPerGame);
    auto randomSpeed = [this] { return std::optional<std::int16_t>(RandomSpeed()); };
    soakPlatform.speedBoxes = {randomSpeed(), randomSpeed()};
    soakPlatform.keyPolicy = [&]() -> std::optional<std::set<Key>> {
      const int p = percent(random);
      std::set<Key> keys;
      if (p % 3 == 0)
        keys.insert(Key::Left);
      if (p % 5 == 0)
        keys.insert(Key::Right);
      if (p < 20)
        keys.insert(Key::Enter);
      return keys;
    };
    soakPlatform.eachFrame = [&] {
      ++frames;
      // The record as the frame left it; a frame that ended the program
      // drew nothing more.
      if (!soakPlatform.ended) {
        game.state = soakGame.state;
        CheckRecord();
      }
      const int p = percent(random);
      if (p < 4) {
        soakPlatform.speedBoxes = {randomSpeed(), randomSpeed()};
        soakGame.ゲーム開始_Click();
      } else if (p < 6) {
        soakGame.設定変更_Click();
      } else if (p < 8) {
        soakGame.Command1_Click();
      } else if (p < 30) {
        soakGame.Timer2_Timer();
      } else if (p < 32) {
        soakGame.Timer1_Timer();
      } else if (p == 999 && percent(random) < 100) {
        soakGame.終了_Click();
      }
    };
    soakGame.Form_Load();
    try {
      soakGame.ゲーム開始_Click();
      soakGame.Timer1_Timer();
    } catch (const GameError&) {
      ++errors;  // a bad random map, or a number out of range: the game's fatal error
    }
    if (soakPlatform.ended) {
      ++clears;
    }
    ASSERT_EQ(soakPlatform.callsAfterEnd, 0);
    if (HasFatalFailure()) {
      return;
    }
  }
  // Bad maps come up often enough to be exercised, but most games play.
  EXPECT_GT(errors, 0);
  EXPECT_LT(errors, games / 2);
  RecordProperty("frames", static_cast<int>(frames));
  RecordProperty("games", games);
  RecordProperty("errors", errors);
  RecordProperty("ended", clears);
}

}  // namespace
}  // namespace korrandel::testing
