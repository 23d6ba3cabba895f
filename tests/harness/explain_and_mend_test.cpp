// Why the verdict's games were lost (judge/explain.h) and the mend that makes
// them pass (judge/mend.h), on small fixtures: a late player missing after a
// brick's bounce, a stage one brick short, a brick turned two-hit; and the
// command lines that show them, korrandel_playtest --explain and
// korrandel_map_search --fewest-changes. The mends are bounded by the games
// they may play.
#include "judge/explain.h"

#include <atomic>
#include <filesystem>
#include <optional>

#include "field/field.h"
#include "game/game.h"
#include "harness/child_process.h"
#include "judge/mend.h"
#include "judge/verdict.h"
#include "play/play.h"
#include "tests/support/case_names.h"
#include "tests/support/core_test_support.h"

namespace korrandel::testing {
namespace {

namespace fs = std::filesystem;
using judge::BarHolder;
using judge::Explanation;
using judge::Job;
using judge::Playthrough;

const fs::path kFixtures = fs::path(KORRANDEL_FIXTURES) / "maps";

Playthrough Play(const fs::path& maps, const Job& job) {
  std::vector<judge::StageStart> starts;
  return *judge::PlayVerdictGame(maps, job, 1, starts);
}

// ---- The moment of a lost game ----

// Columns: the fixture; the game; what the explanation says: how it was lost,
// in which stage, what sent the ball down (a brick by its line and
// character), and for a stage that does not end whether it holds too few
// bricks.
struct MomentCase {
  const char* name;
  const char* fixture;
  Job job;
  Explanation::Kind kind;
  int stage;
  Playthrough::Turn::By sentBy;
  Playthrough::Cell brick;
  bool tooFewBricks;
};

const MomentCase kMoments[] = {
    {"LateAfterABricksBounce",
     "late-player",
     {BarHolder::Player, {4, 4}, 5, false},
     Explanation::Kind::Missed,
     1,
     Playthrough::Turn::By::Brick,
     {24, 4},
     false},
    {"SlowBarAfterTheLeftWall",
     "arrow-a-line-off",
     {BarHolder::Player, {4, 4}, 0, false},
     Explanation::Kind::Missed,
     3,
     Playthrough::Turn::By::LeftWall,
     {},
     false},
    {"StageOneBrickShort",
     "a-brick-short",
     {BarHolder::Player, {4, 4}, 0, false},
     Explanation::Kind::Endless,
     2,
     Playthrough::Turn::By::Nothing,
     {},
     true},
    {"CaughtBallGoesRound",
     "a-blue-brick",
     {BarHolder::UnderTheBall, {4, 6}, 0, false},
     Explanation::Kind::Endless,
     3,
     Playthrough::Turn::By::Nothing,
     {},
     false},
};

class Moment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(Moment, SaysWhereAndWhyTheGameWasLost) {
  const MomentCase& c = GetParam();
  const Playthrough played = Play(kFixtures / c.fixture, c.job);
  ASSERT_FALSE(judge::Passes(c.job, played));
  const Explanation why = judge::Explain(c.job, played);
  EXPECT_EQ(why.kind, c.kind);
  EXPECT_EQ(why.stage, c.stage);
  EXPECT_EQ(why.frame, played.stageFrames.back());
  if (c.kind == Explanation::Kind::Missed) {
    EXPECT_EQ(why.sentBy, c.sentBy);
    EXPECT_EQ(why.brick, c.brick);
    // The last second, down below the bar's line at its end.
    ASSERT_EQ(why.path.size(), static_cast<std::size_t>(judge::kFramesPerSecond));
    EXPECT_GT(why.path.back().ballY + kBallSize, kBarStartY);
    // Where the ball came down, the bar could not be in time.
    EXPECT_TRUE(why.crossingX < why.catchFrom || why.crossingX > why.catchTo)
        << why.crossingX << " within " << why.catchFrom << " to " << why.catchTo;
    EXPECT_EQ(why.crossingCharacter, (why.crossingX + kBallSize / 2) / kCellWidth + 1);
    EXPECT_GT(why.framesToCross, 0);
    EXPECT_LE(why.reachFirst, why.reachLast);
  } else {
    EXPECT_EQ(why.TooFewBricks(), c.tooFewBricks);
    EXPECT_EQ(why.bricksNeeded, StageClearCount(static_cast<std::int16_t>(c.stage)));
    EXPECT_EQ(why.bricksLeft, static_cast<int>(played.bricksLeft.size()));
    if (c.tooFewBricks) {
      EXPECT_EQ(why.bricksHeld, why.bricksNeeded - 1);
    } else {
      // The loop is one round of the path: it ends where it began.
      ASSERT_FALSE(why.loop.empty());
      EXPECT_EQ(static_cast<int>(why.loop.size()), played.repeatPeriod);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, Moment, ::testing::ValuesIn(kMoments), CaseName{});

// ---- The lost games grouped ----

TEST(LostGroups, HoldEveryLostGameOnceWithTheReactionTimesItIsLostAt) {
  const fs::path maps = kFixtures / "late-player";
  const std::vector<Job> jobs = judge::VerdictJobs();
  std::vector<Playthrough> played;
  std::size_t lost = 0;
  for (const Job& job : jobs) {
    played.push_back(Play(maps, job));
    lost += judge::Passes(job, played.back()) ? 0U : 1U;
  }
  const std::vector<judge::LostGroup> groups = judge::GroupLost(jobs, played);
  std::vector<int> times(jobs.size(), 0);
  for (const judge::LostGroup& group : groups) {
    ASSERT_EQ(group.games.size(), group.reactions.size());
    for (std::size_t k = 0; k < group.games.size(); ++k) {
      const std::size_t i = group.games[k];
      ++times[i];
      EXPECT_EQ(jobs[i].reaction, group.reactions[k]);
      EXPECT_EQ(jobs[i].speeds.bar, group.job.speeds.bar);
      EXPECT_EQ(jobs[i].speeds.ball, group.job.speeds.ball);
      EXPECT_EQ(judge::HowLost(jobs[i], played[i]), group.howLost);
      EXPECT_EQ(static_cast<int>(played[i].stageFrames.size()), group.moment.stage);
    }
  }
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    EXPECT_EQ(times[i], judge::Passes(jobs[i], played[i]) ? 0 : 1) << "game " << i;
  }
  EXPECT_LT(groups.size(), lost) << "no two games were grouped";
  // The late player at 4 and 4 loses from 5 frames late on, in one group.
  const auto late = std::find_if(groups.begin(), groups.end(), [](const judge::LostGroup& g) {
    return g.job.holder == BarHolder::Player && g.job.speeds.bar == 4 && g.job.speeds.ball == 4;
  });
  ASSERT_NE(late, groups.end());
  EXPECT_EQ(judge::ReactionRuns(late->reactions), "5 to 24");
  EXPECT_EQ(judge::DescribeGroup(*late).substr(0, 56),
            "stage 1, bar 4, ball 4, reacting 5 to 24 frames late: Ga");
}

// Columns: the reaction times; how they read.
struct RunsCase {
  const char* name;
  std::vector<int> reactions;
  const char* text;
};

class Runs : public ::testing::TestWithParam<RunsCase> {};

TEST_P(Runs, ReadAsAPersonReadsThem) {
  EXPECT_EQ(judge::ReactionRuns(GetParam().reactions), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, Runs,
    ::testing::Values(RunsCase{"None", {}, ""}, RunsCase{"One", {7}, "7"},
                      RunsCase{"OneRun", {0, 1, 2, 3}, "0 to 3"},
                      RunsCase{"RunsAndSingles", {0, 1, 2, 5, 7, 8}, "0 to 2, 5, 7 to 8"}),
    CaseName{});

// ---- korrandel_playtest's command line ----

// Columns: the arguments after the program; its exit code; a line it must
// print (to stdout, or for a refused command line to stderr).
struct PlaytestCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  const char* line;
};

const PlaytestCase kPlaytestCases[] = {
    {"HelpIsNoFolder",
     {"--help"},
     0,
     "usage: korrandel_playtest [--reaction FRAMES | --explain] [folder [bar speed]]"},
    {"UnknownOptionIsRefused", {"--folder"}, 2, "usage: korrandel_playtest"},
    {"ExplainsEachGroupOnALine",
     {"--explain", KORRANDEL_FIXTURES "/maps/a-blue-brick"},
     1,
     "stage 3, ball caught, ball 6: stage 3 runs for ever at frame 125; the ball runs a loop of "
     "124 frames that reaches none of the 28 bricks left; it fails because of stage 2: stage 3 "
     "begins with the ball going left and up at ball 6, as stage 2 leaves it; going left and "
     "down, it would end"},
    {"ExplainsASetThatPlaysWell",
     {"--explain", KORRANDEL_MAPS},
     0,
     "0 of 158 games lost. These maps play well."},
    {"ExplainsAStageTooShort",
     {"--explain", KORRANDEL_FIXTURES "/maps/a-brick-short"},
     1,
     "stage 2, bar 4, ball 3, reacting 0 to 24 frames late: did not end in stage 2 at frame "
     "54000; it holds 29 bricks to remove and needs 30"},
};

class Playtest : public GameTest, public ::testing::WithParamInterface<PlaytestCase> {};

TEST_P(Playtest, AnswersItsCommandLine) {
  const PlaytestCase& c = GetParam();
  ChildOptions options;
  options.folder = directory;
  // An outer limit only: a stage that never ends plays all its frames, slowly
  // under the sanitizers on a loaded machine.
  options.deadline = std::chrono::minutes(20);
  std::vector<std::string> arguments = {KORRANDEL_PLAYTEST};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const ChildResult run = RunChild(arguments, options);
  EXPECT_EQ(run.exitCode, std::optional<int>(c.exitCode)) << run.errors;
  if (c.exitCode == 2) {
    EXPECT_THAT(run.errors, ::testing::HasSubstr(c.line));
    EXPECT_TRUE(run.lines.empty());
  } else {
    EXPECT_THAT(run.lines, ::testing::Contains(std::string(c.line))) << run.errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Arguments, Playtest, ::testing::ValuesIn(kPlaytestCases), CaseName{});

// ---- The mend ----

constexpr int kThreads = 2;
// Games a mend of a set one cell away from passing may play: a few times
// what it needs.
constexpr long kOneCellMendGames = 6000;

// The mend of `maps`, its scratch folder in `directory`.
judge::MendResult Mend(const fs::path& directory, const fs::path& maps, long mostGames,
                       const std::function<void(const judge::MendProgress&)>& progress,
                       const std::atomic<bool>& cancel) {
  judge::MendOptions options;
  options.scratch = directory / "mend";
  options.threads = kThreads;
  options.mostGames = mostGames;
  return judge::MendSet(judge::ReadStageMaps(maps), options, progress, cancel);
}

// Columns: the fixture, one cell away from passing.
struct MendCase {
  const char* name;
  const char* fixture;
};

class OneCellAway : public GameTest, public ::testing::WithParamInterface<MendCase> {};

TEST_P(OneCellAway, IsMendedWithOneCellAndThenEveryGamePasses) {
  const fs::path maps = kFixtures / GetParam().fixture;
  const std::atomic<bool> cancel = false;
  long told = 0;
  const judge::MendResult result = Mend(
      directory, maps, kOneCellMendGames, [&](const judge::MendProgress&) { ++told; }, cancel);
  ASSERT_EQ(result.end, judge::MendResult::End::Mended) << judge::DescribeMend(result);
  EXPECT_EQ(result.changed, 1);
  EXPECT_EQ(judge::ChangedCells(result.maps, judge::ReadStageMaps(maps)), 1);
  EXPECT_GT(told, 0);
  EXPECT_EQ(judge::DescribeMend(result), "mended: 1 cell changed, every game passes");
  // The layout found, played whole.
  const fs::path mended = directory / "mended";
  fs::create_directories(mended);
  judge::WriteStageMaps(result.maps, mended);
  for (const Job& job : judge::VerdictJobs()) {
    EXPECT_TRUE(judge::Passes(job, Play(mended, job)))
        << "bar " << job.speeds.bar << ", ball " << job.speeds.ball << ", " << job.reaction;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, OneCellAway,
                         ::testing::Values(MendCase{"BrickTurnedTwoHit", "a-blue-brick"},
                                           MendCase{"StageOneBrickShort", "a-brick-short"}),
                         CaseName{});

// korrandel_map_search --fewest-changes is the same mend, its arguments as
// they were: it ends by itself once it has mended the set.
TEST_F(GameTest, MapSearchFewestChangesMendsASetOneCellAway) {
  ChildOptions options;
  options.folder = directory;
  // Outer limits only, the search's minutes within the test's: the mend ends
  // by itself once mended, slowly under the sanitizers on a loaded machine.
  options.deadline = std::chrono::minutes(28);
  const fs::path out = directory / "mended";
  const ChildResult run =
      RunChild({KORRANDEL_MAP_SEARCH, "--fewest-changes", (kFixtures / "a-blue-brick").string(),
                out.string(), "123", "25", "2"},
               options);
  ASSERT_EQ(run.exitCode, std::optional<int>(0)) << run.errors;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_THAT(run.lines.back(), ::testing::HasSubstr("mended: 1 cell changed, every game passes"));
  EXPECT_EQ(judge::ChangedCells(judge::ReadStageMaps(out),
                                judge::ReadStageMaps(kFixtures / "a-blue-brick")),
            1);
  EXPECT_FALSE(fs::exists(out / ".search"));
}

TEST_F(GameTest, MendOfASetThatPassesHasNothingToDo) {
  const std::atomic<bool> cancel = false;
  const judge::MendResult result = Mend(directory, KORRANDEL_MAPS, kOneCellMendGames, {}, cancel);
  EXPECT_EQ(result.end, judge::MendResult::End::AlreadyPasses);
  EXPECT_EQ(result.changed, 0);
  EXPECT_EQ(result.games, static_cast<long>(judge::VerdictJobs().size()));
}

TEST_F(GameTest, MendCancelledEndsBetweenTwoGames) {
  std::atomic<bool> cancel = false;
  long gamesWhenCancelled = 0;
  const judge::MendResult result = Mend(
      directory, kFixtures / "late-player", judge::MendOptions{}.mostGames,
      [&](const judge::MendProgress& progress) {
        if (!cancel) {
          gamesWhenCancelled = progress.games;
          cancel = true;
        }
      },
      cancel);
  EXPECT_EQ(result.end, judge::MendResult::End::Cancelled);
  // Each thread ends the game it is playing, and begins none.
  EXPECT_LE(result.games, gamesWhenCancelled + kThreads);
}

TEST_F(GameTest, MendOutOfGamesGivesUpAndSaysSo) {
  const std::atomic<bool> cancel = false;
  constexpr long kFewGames = 400;
  const judge::MendResult result =
      Mend(directory, kFixtures / "late-player", kFewGames, {}, cancel);
  EXPECT_EQ(result.end, judge::MendResult::End::GaveUp);
  EXPECT_LE(result.games, kFewGames + kThreads);
  EXPECT_EQ(judge::DescribeMend(result).substr(0, 8), "gave up:");
}

}  // namespace
}  // namespace korrandel::testing
