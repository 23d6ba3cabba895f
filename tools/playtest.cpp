// korrandel_playtest: plays the men1.map, men2.map and men3.map of a folder
// through the game itself (its loader, its rules, its stage flow) and reports,
// for every ball speed from 1 to 8, how long each stage took
//   - with the ball kept under the bar, so that only the maps decide: a stage
//     that does not end within 15 minutes of play runs for ever, or nearly;
//   - with the judge's player, who holds the arrow keys as a person would, and
//     has the stage-3 bar of one pixel a frame;
//   - with the same player reacting late, as a person does (12 frames,
//     200 ms, unless told otherwise);
// and then the late player at the speeds people play at, at every reaction
// time from 0 to 24 frames. A stage that does not end is reported with the
// bricks it has left and how long the ball's path has been repeating. A
// stage begins with the ball going the way the stage before left it: one
// that fails so, but ends begun another way, is said to fail because of the
// stage before it, for its own map may be fine.
// A set of maps is fit to ship when every stage ends at every ball speed with
// the ball kept under the bar, the player wins at the default speeds, and the
// late player wins at every one of those speeds and reaction times.
//
// With --explain it plays the verdict's games instead (the stage editor's)
// and says why the lost ones were lost, one line for each group of games
// lost alike: the stage, the speeds and the reaction times, the frame, the
// character of the map where the ball crossed the bar's line and those the
// bar could reach, and what sent the ball there; for a stage that does not
// end, the bricks it holds against those it needs, or the ball's loop, and
// whether it fails because of the stage before.
//
//   korrandel_playtest [--reaction FRAMES | --explain] [folder [bar speed]]
//   korrandel_playtest --help
//
// Exit code 0 when all hold, 1 when not, 2 for a bad command line or when a
// map cannot be read.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "judge/explain.h"
#include "judge/player.h"
#include "judge/playthrough.h"
#include "judge/verdict.h"

namespace korrandel {
namespace {

using judge::BarHolder;
using judge::kDefaultGameBudget;
using judge::kFramesPerSecond;
using judge::kStageBudget;
using judge::Playthrough;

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

// What is left of a stage that did not end: its bricks by line and character,
// and how the ball has been going round since the grid last changed.
void PrintStageLeft(const Playthrough& outcome) {
  std::printf("%11s bricks left: ", "");
  int line = 0;
  for (const Playthrough::Cell& cell : outcome.bricksLeft) {
    if (cell.line != line) {
      std::printf("%sline %d character %d", line == 0 ? "" : "; ", cell.line, cell.character);
      line = cell.line;
    } else {
      std::printf(", %d", cell.character);
    }
  }
  std::printf("\n%11s no brick hit for %s", "", Clock(outcome.framesSinceGridChanged).c_str());
  if (outcome.end == Playthrough::End::RunsForEver) {
    std::printf("; the ball's path goes round every %d frames without reaching them",
                outcome.repeatPeriod);
  } else if (outcome.repeatPeriod > 0) {
    std::printf("; the ball's path has repeated every %d frames for %s", outcome.repeatPeriod,
                Clock(outcome.repeatFrames).c_str());
  }
  std::printf("\n");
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
      PrintStageLeft(outcome);
      break;
    case Playthrough::End::RunsForEver:
      std::printf("  stage %zu runs for ever\n", outcome.stageFrames.size());
      PrintStageLeft(outcome);
      break;
  }
}

// When the game ended in a stage that did not end, but would have had the
// stage before left the ball going another way: that way; else empty.
std::string TiedToTheStageBefore(const std::filesystem::path& maps, const Playthrough& outcome,
                                 const std::vector<judge::StageStart>& starts) {
  const std::size_t stage = outcome.stageFrames.size();
  const bool endless =
      outcome.end == Playthrough::End::RunsForEver || outcome.end == Playthrough::End::TooLong;
  if (!endless || stage < 2 || stage - 2 >= starts.size()) {
    return {};
  }
  return judge::WayItEnds(maps, starts[stage - 2]);
}

void PrintHeader() {
  std::printf("ball speed  stage 1 frames  stage 2 frames  stage 3 frames\n");
}

// The late player at every speed pair people should win at, every reaction
// time from 0 to the latest: one line a pair, naming the reaction times lost.
bool CheckPeoplesSpeeds(const std::filesystem::path& maps) {
  bool fit = true;
  std::printf(
      "\nThe player at the speeds people play at, reacting 0 to %d frames late\n"
      "(each game won within %s, %s at ball speed 2, the bar travelling at least %d\n"
      "pixels in stage 3):\n",
      judge::kLatestReaction, Clock(judge::PeoplesGameBudget(4)).c_str(),
      Clock(judge::PeoplesGameBudget(2)).c_str(), judge::kStage3BarTravel);
  for (const judge::SpeedPair speeds : judge::kPeoplesSpeeds) {
    // Runs of reaction times that ended alike: "6 to 11 (Game Over in stage 3)".
    std::string failed;
    std::string runHow;
    int runFirst = 0;
    auto closeRun = [&](int last) {
      if (!runHow.empty()) {
        failed += (failed.empty() ? "" : ", ") + std::to_string(runFirst) +
                  (last > runFirst ? " to " + std::to_string(last) : "") + " (" + runHow + ")";
      }
    };
    int slowest = 0;
    for (int reaction = 0; reaction <= judge::kLatestReaction; ++reaction) {
      const judge::Job job{BarHolder::Player, speeds, reaction, false};
      std::vector<judge::StageStart> starts;
      const Playthrough outcome = *judge::PlayVerdictGame(maps, job, 1, starts);
      std::string how = judge::HowLost(job, outcome);
      if (how.empty()) {
        slowest = std::max(slowest, outcome.Frames());
      } else if (!TiedToTheStageBefore(maps, outcome, starts).empty()) {
        how += ", because of stage " + std::to_string(outcome.stageFrames.size() - 1);
      }
      if (how != runHow) {
        closeRun(reaction - 1);
        runHow = how;
        runFirst = reaction;
      }
    }
    closeRun(judge::kLatestReaction);
    std::printf("  bar %d, ball %d: ", speeds.bar, speeds.ball);
    if (failed.empty()) {
      std::printf("won at every reaction time, the longest game %s\n", Clock(slowest).c_str());
    } else {
      std::printf("lost at %s\n", failed.c_str());
      fit = false;
    }
  }
  return fit;
}

int Check(const std::filesystem::path& maps, std::int16_t barSpeed, int reaction) {
  bool fit = true;
  std::printf("The ball kept under the bar (every stage must end within %s):\n",
              Clock(kStageBudget).c_str());
  PrintHeader();
  for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
    const judge::Job job{BarHolder::UnderTheBall, {barSpeed, ball}, 0, false};
    std::vector<judge::StageStart> starts;
    const Playthrough outcome = *judge::PlayVerdictGame(maps, job, 1, starts);
    PrintLine(ball, outcome);
    if (const std::string way = TiedToTheStageBefore(maps, outcome, starts); !way.empty()) {
      const std::size_t stage = outcome.stageFrames.size();
      std::printf("%11s it fails because of stage %zu, not of its own map:\n%11s %s\n", "",
                  stage - 1, "", judge::DescribeTie(job, starts[stage - 2], way).c_str());
    }
    fit = fit && outcome.end == Playthrough::End::Won;
  }
  for (const int late : {0, reaction}) {
    if (late == 0) {
      std::printf("\nThe player, bar speed %d (1 in stage 3):\n", barSpeed);
    } else {
      std::printf("\nThe player reacting %d frames (%d ms) late, bar speed %d (1 in stage 3):\n",
                  late, late * 1000 / kFramesPerSecond, barSpeed);
    }
    PrintHeader();
    for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
      const Playthrough outcome =
          judge::PlayWholeGame(maps, BarHolder::Player, barSpeed, ball, kStageBudget, late);
      PrintLine(ball, outcome);
      if (late == 0 && barSpeed == kDefaultSpeed && ball == kDefaultSpeed) {
        fit = fit && outcome.end == Playthrough::End::Won && outcome.Frames() < kDefaultGameBudget;
      }
    }
    if (late == 0 && reaction == 0) {
      break;
    }
  }
  if (barSpeed == kDefaultSpeed) {
    std::printf("\nAt 4 and 4 the player should win within %s.\n",
                Clock(kDefaultGameBudget).c_str());
  }
  fit = CheckPeoplesSpeeds(maps) && fit;
  std::printf("%s\n", fit ? "These maps play well." : "These maps need work.");
  return fit ? 0 : 1;
}

// The verdict's games on `maps`, and why the lost ones were lost.
int Explain(const std::filesystem::path& maps) {
  const std::vector<judge::Job> jobs = judge::VerdictJobs();
  std::vector<Playthrough> played;
  std::vector<std::vector<judge::StageStart>> starts(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    played.push_back(*judge::PlayVerdictGame(maps, jobs[i], 1, starts[i]));
  }
  const std::vector<judge::LostGroup> groups = judge::GroupLost(jobs, played);
  std::size_t lost = 0;
  for (const judge::LostGroup& group : groups) {
    // A stage that would have ended begun another way fails because of the
    // stage before: said of the group's first game.
    const std::size_t first = group.games.front();
    std::string tie;
    if (const std::string way = TiedToTheStageBefore(maps, played[first], starts[first]);
        !way.empty()) {
      const std::size_t stage = played[first].stageFrames.size();
      tie = "; it fails because of stage " + std::to_string(stage - 1) + ": " +
            judge::DescribeTie(jobs[first], starts[first][stage - 2], way);
    }
    std::printf("%s%s\n", judge::DescribeGroup(group).c_str(), tie.c_str());
    lost += group.games.size();
  }
  std::printf("%zu of %zu games lost. %s\n", lost, jobs.size(),
              groups.empty() ? "These maps play well." : "These maps need work.");
  return groups.empty() ? 0 : 1;
}

constexpr std::string_view kUsage =
    "usage: korrandel_playtest [--reaction FRAMES | --explain] [folder [bar speed]]\n"
    "       korrandel_playtest --help\n";

constexpr std::string_view kHelp =
    "Plays the men1.map, men2.map and men3.map of a folder (the working folder\n"
    "when none is given) through the game itself and tells whether people can\n"
    "win them.\n"
    "\n"
    "  --reaction FRAMES  the late player's reaction time, 0 to 60 frames (12)\n"
    "  --explain          play the stage editor's verdict and say why each group\n"
    "                     of lost games was lost, one line a group\n"
    "  --help             show this help and end\n"
    "  bar speed          the bar speed of the report's games (4)\n"
    "\n"
    "Exit code 0 when the maps play well, 1 when not, 2 for a bad command line\n"
    "or a map that cannot be read.\n";

// A whole number of the command line, or false.
template <typename Number>
bool ReadNumber(const char* text, Number& number) {
  const char* end = text + std::strlen(text);
  const auto [last, error] = std::from_chars(text, end, number);
  return error == std::errc() && last == end;
}

}  // namespace
}  // namespace korrandel

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::vector<const char*> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && std::string_view(arguments.front()) == "--help") {
    std::fputs(korrandel::kUsage.data(), stdout);
    std::fputs("\n", stdout);
    std::fputs(korrandel::kHelp.data(), stdout);
    return 0;
  }
  bool explain = false;
  if (!arguments.empty() && std::string_view(arguments.front()) == "--explain") {
    explain = true;
    arguments.erase(arguments.begin());
  }
  int reaction = korrandel::judge::Player::kOrdinaryReaction;
  // Reaction times beyond a second are no person's.
  constexpr int kMostReaction = 60;  // frames
  if (!explain && !arguments.empty() && std::string_view(arguments.front()) == "--reaction") {
    if (arguments.size() < 2 || !korrandel::ReadNumber(arguments[1], reaction) || reaction < 0 ||
        reaction > kMostReaction) {
      std::fputs(korrandel::kUsage.data(), stderr);
      std::fprintf(stderr, "FRAMES is a whole number from 0 to %d.\n", kMostReaction);
      return 2;
    }
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  std::int16_t barSpeed = korrandel::kDefaultSpeed;
  // An option it does not know is no folder.
  const bool unknown = !arguments.empty() && std::string_view(arguments.front()).starts_with("--");
  if (unknown || (explain && arguments.size() > 1) || arguments.size() > 2 ||
      (arguments.size() == 2 && !korrandel::ReadNumber(arguments[1], barSpeed))) {
    std::fputs(korrandel::kUsage.data(), stderr);
    return 2;
  }
  const fs::path folder = arguments.empty() ? fs::current_path() : fs::path(arguments[0]);
  try {
    std::printf("Maps in %s\n\n", folder.c_str());
    return explain ? korrandel::Explain(folder) : korrandel::Check(folder, barSpeed, reaction);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel_playtest: %s\n", error.what());
    return 2;
  }
}
