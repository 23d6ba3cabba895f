// korrandel_playtest: plays the men1.map, men2.map and men3.map of a folder
// through the game itself (its loader, its rules, its stage flow) and reports,
// for every ball speed from 1 to 8, how long each stage took
//   - with the ball kept under the bar, so that only the maps decide: a stage
//     that does not end within 15 minutes of play runs for ever, or nearly;
//   - with the test player, who holds the arrow keys as a person would, and
//     has the stage-3 bar of one pixel a frame.
// A set of maps is fit to ship when every stage ends at every ball speed with
// the ball kept under the bar, and the player wins at the default speeds.
//
//   korrandel_playtest [folder [bar speed]]
//
// Exit code 0 when both hold, 1 when not, 2 when a map cannot be read.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/game_error.h"
#include "game/platform.h"
#include "tests/support/player.h"

namespace korrandel {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kStageBudget = 15 * 60 * kFramesPerSecond;  // frames one stage may take
constexpr int kGameBudget = 10 * 60 * kFramesPerSecond;   // frames for a game won at 4 and 4
constexpr std::int16_t kDefaultSpeed = 4;                 // pixels per frame, both boxes
constexpr std::int16_t kSlowestBall = 1;
constexpr std::int16_t kFastestBall = 8;
constexpr std::size_t kStages = 3;

// What one game came to: the frames each stage took, in order; the last one
// is the stage in which the game ended.
struct Outcome {
  enum class End { Won, GameOver, TooLong };
  std::vector<int> stageFrames;
  End end = End::TooLong;

  int Frames() const {
    int sum = 0;
    for (int frames : stageFrames) {
      sum += frames;
    }
    return sum;
  }
};

// A platform that draws nothing and records nothing. It holds the player's
// keys or keeps the bar under the ball, counts the frames of each stage, and
// closes the window at the first Game Over or when a stage overruns.
class QuietPlatform : public Platform {
 public:
  QuietPlatform(bool keepBallUnderBar, std::int16_t barSpeed, std::int16_t ballSpeed)
      : kept(keepBallUnderBar), barSpeedBox(barSpeed), ballSpeedBox(ballSpeed) {}

  GameState* state = nullptr;  // the record of the game being played
  Outcome outcome;

  void BlitSprite(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                  std::int16_t) override {}
  void DrawLine(std::int16_t, std::int16_t, std::int16_t, std::int16_t, Colour) override {}
  void RefreshWindow() override {}
  bool KeyActive(Key key) override {
    if (kept || key == Key::Enter) {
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
    EndStage();
    if (text == "Game Over") {
      outcome.end = Outcome::End::GameOver;
      closed = true;
    }
  }
  std::int16_t PumpEvents() override {
    ++frame;
    if (kept) {
      state->barX = static_cast<std::int16_t>(state->ballX - testing::Player::kUnderBall);
    }
    if (!closed && frame - stageStart >= kStageBudget) {
      outcome.stageFrames.push_back(frame - stageStart);
      outcome.end = Outcome::End::TooLong;
      closed = true;
    }
    return closed ? 0 : 1;
  }
  void SetTimerInterval(TimerId, std::int16_t) override {}
  void SetVisible(ControlId, bool) override {}
  std::int16_t ReadSpeedBox(SpeedBox box) override {
    return box == SpeedBox::Text1 ? barSpeedBox : ballSpeedBox;
  }
  void EndProgram() override {
    outcome.end = Outcome::End::Won;
    closed = true;
  }

  // A number of the game left the 16-bit range (a ball that slipped out of
  // the field at a corner can fly on until it does): the game is lost.
  void Overflowed() {
    EndStage();
    outcome.end = Outcome::End::GameOver;
  }

 private:
  // The frame that shows a message is the last one of its stage.
  void EndStage() {
    outcome.stageFrames.push_back(frame + 1 - stageStart);
    stageStart = frame + 1;
  }

  bool kept;
  std::int16_t barSpeedBox;
  std::int16_t ballSpeedBox;
  testing::Player player;
  testing::PlayerKeys keys;
  int keysFrame = -1;
  int frame = 0;  // frames played so far
  int stageStart = 0;
  bool closed = false;
};

// One game from a fresh start, as the window runs it: reset, start, loop.
Outcome Play(bool keepBallUnderBar, std::int16_t barSpeed, std::int16_t ballSpeed) {
  QuietPlatform platform(keepBallUnderBar, barSpeed, ballSpeed);
  Game game(platform);
  platform.state = &game.state;
  game.Form_Load();
  game.ゲーム開始_Click();
  try {
    game.Timer1_Timer();
  } catch (const GameError& error) {
    // A map error ends the whole check; an overflow only this game, which
    // a ball that left the field can cause.
    if (std::string_view(error.what()) != "Overflow") {
      throw;
    }
    platform.Overflowed();
  }
  return platform.outcome;
}

std::string Clock(int frames) {
  const int seconds = frames / kFramesPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// One line of the report: the time of each stage, then how the game ended.
void PrintLine(std::int16_t ballSpeed, const Outcome& outcome) {
  std::printf("%10d ", ballSpeed);
  for (std::size_t stage = 0; stage < kStages; ++stage) {
    if (stage < outcome.stageFrames.size()) {
      const std::string time = Clock(outcome.stageFrames[stage]);
      std::printf(" %6s %6d", time.c_str(), outcome.stageFrames[stage]);
    } else {
      std::printf(" %6s %6s", "", "");
    }
  }
  switch (outcome.end) {
    case Outcome::End::Won:
      std::printf("  won in %s\n", Clock(outcome.Frames()).c_str());
      break;
    case Outcome::End::GameOver:
      std::printf("  Game Over in stage %zu\n", outcome.stageFrames.size());
      break;
    case Outcome::End::TooLong:
      std::printf("  stage %zu did not end within %s\n", outcome.stageFrames.size(),
                  Clock(kStageBudget).c_str());
      break;
  }
}

void PrintHeader() {
  std::printf("ball speed  stage 1 frames  stage 2 frames  stage 3 frames\n");
}

int Check(std::int16_t barSpeed) {
  bool fit = true;
  std::printf("The ball kept under the bar (every stage must end within %s):\n",
              Clock(kStageBudget).c_str());
  PrintHeader();
  for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
    const Outcome outcome = Play(true, barSpeed, ball);
    PrintLine(ball, outcome);
    fit = fit && outcome.end == Outcome::End::Won;
  }
  std::printf("\nThe player, bar speed %d (1 in stage 3):\n", barSpeed);
  PrintHeader();
  for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
    const Outcome outcome = Play(false, barSpeed, ball);
    PrintLine(ball, outcome);
    if (barSpeed == kDefaultSpeed && ball == kDefaultSpeed) {
      fit = fit && outcome.end == Outcome::End::Won && outcome.Frames() < kGameBudget;
    }
  }
  if (barSpeed == kDefaultSpeed) {
    std::printf("\nAt 4 and 4 the player should win within %s.\n", Clock(kGameBudget).c_str());
  }
  std::printf("%s\n", fit ? "These maps play well." : "These maps need work.");
  return fit ? 0 : 1;
}

}  // namespace
}  // namespace korrandel

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  std::int16_t barSpeed = korrandel::kDefaultSpeed;
  if (argc > 2) {
    const char* end = argv[2] + std::strlen(argv[2]);
    const auto [last, error] = std::from_chars(argv[2], end, barSpeed);
    if (error != std::errc() || last != end || argc > 3) {
      std::fprintf(stderr, "usage: korrandel_playtest [folder [bar speed]]\n");
      return 2;
    }
  }
  try {
    // The game reads its maps from the working folder.
    fs::current_path(folder);
    std::printf("Maps in %s\n\n", folder.c_str());
    return korrandel::Check(barSpeed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel_playtest: %s\n", error.what());
    return 2;
  }
}
