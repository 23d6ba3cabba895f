#include "harness/playthrough.h"

#include <string_view>

#include "game/game.h"
#include "game/game_error.h"
#include "harness/null_platform.h"
#include "harness/player.h"

namespace korrandel::testing {

namespace {

// A platform that draws nothing. It holds the player's keys or keeps the bar
// under the ball, counts the frames of each stage, and closes the window at
// the first Game Over or when a stage overruns.
class QuietPlatform : public NullPlatform {
 public:
  QuietPlatform(BarHolder bar, std::int16_t barSpeed, std::int16_t ballSpeed, int stageBudget)
      : holder(bar), barSpeedBox(barSpeed), ballSpeedBox(ballSpeed), budget(stageBudget) {}

  GameState* state = nullptr;  // the record of the game being played
  Playthrough outcome;

  bool KeyActive(Key key) override {
    if (holder != BarHolder::Player || key == Key::Enter) {
      return false;
    }
    // One answer a frame: MoveBar polls Left, then Right.
    if (keysFrame != frame) {
      keys = player.Keys(*state);
      keysFrame = frame;
    }
    return key == Key::Left ? keys.left : keys.right;
  }
  void ShowMessage(std::string_view text, std::string_view) override {
    outcome.messages.emplace_back(text);
    EndStage();
    if (text == "Game Over") {
      outcome.end = Playthrough::End::GameOver;
      closed = true;
    }
  }
  std::int16_t PumpEvents() override {
    ++frame;
    if (holder == BarHolder::UnderTheBall) {
      state->barX = static_cast<std::int16_t>(state->ballX - Player::kUnderBall);
    }
    if (!closed && frame - stageStart >= budget) {
      outcome.stageFrames.push_back(frame - stageStart);
      outcome.end = Playthrough::End::TooLong;
      closed = true;
    }
    return closed ? 0 : 1;
  }
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    return box == SpeedBox::Text1 ? barSpeedBox : ballSpeedBox;
  }
  void EndProgram() override {
    outcome.end = Playthrough::End::Won;
    closed = true;
  }

  // A number of the game left the 16-bit range: the game is lost.
  void Overflowed() {
    EndStage();
    outcome.end = Playthrough::End::GameOver;
  }

 private:
  // The frame that shows a message is the last one of its stage.
  void EndStage() {
    outcome.stageFrames.push_back(frame + 1 - stageStart);
    stageStart = frame + 1;
  }

  BarHolder holder;
  std::int16_t barSpeedBox;
  std::int16_t ballSpeedBox;
  int budget;
  Player player;
  PlayerKeys keys;
  int keysFrame = -1;
  int frame = 0;  // frames played so far
  int stageStart = 0;
  bool closed = false;
};

}  // namespace

int Playthrough::Frames() const {
  int sum = 0;
  for (const int frames : stageFrames) {
    sum += frames;
  }
  return sum;
}

Playthrough PlayWholeGame(BarHolder bar, std::int16_t barSpeed, std::int16_t ballSpeed,
                          int stageBudget) {
  QuietPlatform platform(bar, barSpeed, ballSpeed, stageBudget);
  Game game(platform);
  platform.state = &game.state;
  game.Form_Load();
  game.ゲーム開始_Click();
  try {
    game.Timer1_Timer();
  } catch (const GameError& error) {
    // A map error ends the whole check; an overflow only this game.
    if (std::string_view(error.what()) != "Overflow") {
      throw;
    }
    platform.Overflowed();
  }
  return platform.outcome;
}

}  // namespace korrandel::testing
