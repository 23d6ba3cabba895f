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

#include "harness/playthrough.h"

namespace korrandel {
namespace {

using testing::BarHolder;
using testing::kDefaultGameBudget;
using testing::kFramesPerSecond;
using testing::kStageBudget;
using testing::Playthrough;

constexpr std::int16_t kDefaultSpeed = 4;  // pixels per frame, both boxes
constexpr std::int16_t kSlowestBall = 1;
constexpr std::int16_t kFastestBall = 8;
constexpr std::size_t kStages = 3;

std::string Clock(int frames) {
  const int seconds = frames / kFramesPerSecond;
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

// One line of the report: the time of each stage, then how the game ended.
void PrintLine(std::int16_t ballSpeed, const Playthrough& outcome) {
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
    case Playthrough::End::Won:
      std::printf("  won in %s\n", Clock(outcome.Frames()).c_str());
      break;
    case Playthrough::End::GameOver:
      std::printf("  Game Over in stage %zu\n", outcome.stageFrames.size());
      break;
    case Playthrough::End::TooLong:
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
    const Playthrough outcome =
        testing::PlayWholeGame(BarHolder::UnderTheBall, barSpeed, ball, kStageBudget);
    PrintLine(ball, outcome);
    fit = fit && outcome.end == Playthrough::End::Won;
  }
  std::printf("\nThe player, bar speed %d (1 in stage 3):\n", barSpeed);
  PrintHeader();
  for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
    const Playthrough outcome =
        testing::PlayWholeGame(BarHolder::Player, barSpeed, ball, kStageBudget);
    PrintLine(ball, outcome);
    if (barSpeed == kDefaultSpeed && ball == kDefaultSpeed) {
      fit = fit && outcome.end == Playthrough::End::Won && outcome.Frames() < kDefaultGameBudget;
    }
  }
  if (barSpeed == kDefaultSpeed) {
    std::printf("\nAt 4 and 4 the player should win within %s.\n",
                Clock(kDefaultGameBudget).c_str());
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
