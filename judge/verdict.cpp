/*
 * Lists the games a set of stage maps is judged by, plays one at a time, and puts a failure into
 * words. A job from VerdictJobs goes to PlayVerdictGame, and the resulting playthrough goes to
 * HowLost with the same job, since the wording depends on the job's holder and ball speed. For a
 * failed stage, WayItEnds replays its start with the ball turned, and DescribeTie makes a sentence
 * of the way it returns.
 */
#include "judge/verdict.h"

#include <utility>

#include "game/game.h"

namespace korrandel::judge {

namespace {

constexpr std::int16_t kSlowestBall = 1;
constexpr std::int16_t kFastestBall = 8;
constexpr std::int16_t kDefaultBar = 4;

}  // namespace

std::vector<Job> VerdictJobs() {
  std::vector<Job> jobs;
  for (const SpeedPair speeds : kPeoplesSpeeds) {
    for (int reaction = 0; reaction <= kLatestReaction; ++reaction) {
      jobs.push_back({BarHolder::Player, speeds, reaction, false});
    }
  }
  for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
    jobs.push_back({BarHolder::UnderTheBall, {kDefaultBar, ball}, 0, false});
  }
  return jobs;
}

std::optional<Playthrough> PlayVerdictGame(const std::filesystem::path& maps, const Job& job,
                                           std::int16_t firstChanged,
                                           std::vector<StageStart>& starts) {
  return PlayFromChange(maps, job, firstChanged, starts, kStageBudget);
}

bool WonTooSlowly(const Job& job, const Playthrough& played) {
  return played.Frames() >= PeoplesGameBudget(job.speeds.ball);
}

// The stage named is the number of stageFrames entries, so a game over with two entries reads
// "Game Over in stage 2".
std::string HowLost(const Job& job, const Playthrough& played) {
  if (Passes(job, played)) {
    return {};
  }
  const std::string stage = std::to_string(played.stageFrames.size());
  switch (played.end) {
    case Playthrough::End::Won:
      // Passes has already refused this win, so one within the budget can only have failed on the
      // slow bar.
      return WonTooSlowly(job, played) ? "won too slowly" : "won with too little for the slow bar";
    case Playthrough::End::GameOver:
      return "Game Over in stage " + stage;
    case Playthrough::End::RunsForEver:
      return job.holder == BarHolder::UnderTheBall ? "stage " + stage + " runs for ever"
                                                   : "did not end in stage " + stage;
    case Playthrough::End::TooLong:
      return job.holder == BarHolder::UnderTheBall ? "stage " + stage + " did not end"
                                                   : "did not end in stage " + stage;
  }
  return {};
}

namespace {

// A step of 0 reads as right or down.
std::string Way(const GameState& state) {
  return std::string(state.ballDX < 0 ? "left" : "right") + " and " +
         (state.ballDY < 0 ? "up" : "down");
}

}  // namespace

std::string BallWayAt(const StageStart& start) {
  return Way(StartRecord(start));
}

std::string WayItEnds(const std::filesystem::path& maps, const StageStart& start) {
  const auto stages = static_cast<std::size_t>(start.stage);
  // Single turns come first, so a way turned on both axes is returned only when neither alone ends
  // the stage.
  for (const auto& [alongX, alongY] : {std::pair{true, false}, {false, true}, {true, true}}) {
    const StageStart turned = TurnedBall(start, alongX, alongY);
    const Playthrough other = PlayOnFrom(maps, turned);
    // The stage ended when the game went on past it, or won there.
    if (other.stageFrames.size() > stages || other.end == Playthrough::End::Won) {
      return BallWayAt(turned);
    }
  }
  return {};
}

// Needs a stage after the first, as it names start.stage - 1, and a nonempty endingWay.
std::string DescribeTie(const Job& job, const StageStart& start, const std::string& endingWay) {
  const std::string stage = std::to_string(start.stage);
  return "stage " + stage + " begins with the ball going " + BallWayAt(start) + " at ball " +
         std::to_string(job.speeds.ball) + ", as stage " + std::to_string(start.stage - 1) +
         " leaves it; going " + endingWay + ", it would end";
}

}  // namespace korrandel::judge
