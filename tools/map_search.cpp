// korrandel_map_search: a map author's helper that reworks a set of stage
// maps until people can win them. It starts from the men1.map, men2.map and
// men3.map of a folder (a designed layout) and climbs from there: it moves a
// few bricks at a time, or turns one two-hit or back, always in mirrored
// pairs so that the layout keeps its left-right shape and its counts; it
// plays every candidate through the game's own core and keeps it when it
// plays no worse. A candidate is scored by
//   - the late player (harness/player.h) at every speed pair people
//     should win at and every reaction time from 0 to 24 frames: a game won
//     within its budget, with the stage-3 bar travelling enough, scores in
//     full; a lost one by the stages and bricks it got through;
//   - the ball kept under the bar at every ball speed from 1 to 8: each
//     stage must end within 15 minutes.
// The dark grey bricks and invisible walls stay where they are, unless
// --solid lets them move too. --one-sided moves one brick at a time instead of
// a mirrored pair: smaller steps, for a layout whose mirror may go.
//
//   korrandel_map_search [--solid] [--one-sided] SEEDS OUT [STAGES [MINUTES [THREADS [SEED]]]]
//
// STAGES are the stages it may change (digits, "23" by default), MINUTES how
// long it may search (10), THREADS how many games it plays at once (6), SEED
// the random seed (1). It writes the best maps into OUT (CR LF, 33 lines) as
// it goes, and stops early when every game passes. Exit code 0 when they all
// pass, 1 when not, 2 for a bad command line or a map that cannot be read.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "field/field.h"
#include "game/game.h"
#include "game/game_state.h"
#include "harness/playthrough.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;
using harness::BarHolder;
using harness::Playthrough;

constexpr int kStages = 3;
// The cells the search may change: columns 1 to 3 of lines 1 to 24, each
// mirrored onto column 7 - col. The lines below are the bar's.
constexpr int kFirstCol = 1;
constexpr int kLastMirroredCol = 3;
constexpr int kMirror = 7;  // col + mirrored col
constexpr int kSearchRows = 24;
// How far a brick may move in one step, in cells.
constexpr int kRowReach = 2;
constexpr int kColReach = 1;
constexpr int kMostChangesPerStep = 3;
constexpr double kFullScore = 100.0;  // a game that passes
// A game with the ball kept under the bar weighs as much as the late games
// of one reaction time: a stage that runs for ever is no small fault.
constexpr double kUnderTheBallWeight = static_cast<double>(harness::kPeoplesSpeeds.size());
// Games of the late player that play alike: bar 4 and bar 8 at each ball speed.
constexpr double kAlikeGames = 2.0;
constexpr std::int16_t kSlowestBall = 1;
constexpr std::int16_t kFastestBall = 8;
constexpr std::int16_t kDefaultBar = 4;

using Maps = std::array<FieldMap, kStages>;

// Writes the three maps into `folder`, each line the codes of columns 0 to 6.
void WriteMaps(const Maps& maps, const fs::path& folder) {
  for (int stage = 1; stage <= kStages; ++stage) {
    const fs::path path = folder / StageMapFileName(static_cast<std::int16_t>(stage));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const FieldMap& grid = maps[static_cast<std::size_t>(stage - 1)];
    for (std::size_t row = 0; row < kFieldRows; ++row) {
      for (std::size_t col = 0; col < kDrawnColumns; ++col) {
        out.put(static_cast<char>('0' + grid[col][row]));
      }
      out << "\r\n";
    }
    if (!out) {
      throw std::runtime_error("cannot write " + path.string());
    }
  }
}

// Points a game earns: full for one that passes, otherwise at most
// kMostPartial, by the stages it cleared and the bricks of the stage it ended
// in. A game that passes outweighs any progress in the others.
double Points(const Playthrough& played, bool passes) {
  constexpr double kMostPartial = 30.0;
  if (passes) {
    return kFullScore;
  }
  const double perStage = kMostPartial / kStages;
  if (played.end == Playthrough::End::Won) {
    return kMostPartial;  // won, but too slowly or with too little for the slow bar
  }
  const auto cleared = static_cast<double>(played.stageFrames.size()) - 1;
  const auto stage = static_cast<std::int16_t>(played.stageFrames.size());
  const double bricks =
      static_cast<double>(played.bricksBrokenInLastStage) / StageClearCount(stage);
  return perStage * (cleared + std::min(bricks, 1.0) * 0.9);
}

struct Job {
  BarHolder holder;
  harness::SpeedPair speeds;
  int reaction;
  bool alike;  // plays as a game with a slower bar does
};

// Scores compare by the games that pass, then by the points: a trade may
// give up points for a game that passes, never a game for points.
struct Score {
  double points = 0;
  int passed = 0;
  int games = 0;
  bool operator<(const Score& other) const {
    return passed != other.passed ? passed < other.passed : points < other.points;
  }
};

// Each game's points and whether it passes, by the index of its job, and
// the game as it stood when stages 2 and 3 began (those it reached).
struct Results {
  std::vector<double> points;
  std::vector<char> passes;
  std::vector<std::vector<harness::StageStart>> starts;
};

class Search {
 public:
  Search(int threadCount, const fs::path& scratch) : threads(threadCount), folder(scratch) {
    for (const harness::SpeedPair speeds : harness::kPeoplesSpeeds) {
      for (int reaction = 0; reaction <= harness::kLatestReaction; ++reaction) {
        jobs.push_back({BarHolder::Player, speeds, reaction, false});
      }
    }
    for (std::int16_t ball = kSlowestBall; ball <= kFastestBall; ++ball) {
      jobs.push_back({BarHolder::UnderTheBall, {kDefaultBar, ball}, 0, false});
    }
    // A bar faster than the ball plays stages 1 and 2 as the slower bar does
    // (the player stays under the ball either way), and stage 3 has the bar
    // of 1: the climb plays the slowest bar of each ball speed only, twice
    // weighted, and the last check plays them all.
    for (Job& job : jobs) {
      for (const Job& other : jobs) {
        if (job.holder == BarHolder::Player && other.holder == job.holder &&
            other.reaction == job.reaction && other.speeds.ball == job.speeds.ball &&
            other.speeds.bar < job.speeds.bar) {
          job.alike = true;
        }
      }
    }
  }

  // The games the climb plays: one of each set of alike ones.
  std::vector<std::size_t> Distinct() const {
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      if (!jobs[i].alike) {
        which.push_back(i);
      }
    }
    return which;
  }

  std::size_t Games() const { return jobs.size(); }

  // Plays the games `which` on `maps`, shared among the threads, into
  // `results`. The maps before stage `firstChanged` are those `results` were
  // played on: a game goes on from that stage's start, and one that never
  // reached it keeps its result. With `untilOneFails`, no game is begun once
  // one has failed, and the answer is false: the games not played keep their
  // old results.
  bool Play(const Maps& maps, const std::vector<std::size_t>& which, Results& results,
            std::int16_t firstChanged = 1, bool untilOneFails = false) {
    WriteMaps(maps, folder);
    results.points.resize(jobs.size());
    results.passes.resize(jobs.size());
    results.starts.resize(jobs.size());
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
      for (std::size_t n = next++; n < which.size() && !(untilOneFails && failed); n = next++) {
        const std::size_t i = which[n];
        const Job& job = jobs[i];
        std::vector<harness::StageStart>& starts = results.starts[i];
        Playthrough played;
        if (firstChanged == 1) {
          starts.clear();
          played = harness::PlayWholeGame(job.holder, job.speeds.bar, job.speeds.ball,
                                          job.holder == BarHolder::Player
                                              ? harness::PeoplesGameBudget(job.speeds.ball)
                                              : harness::kStageBudget,
                                          job.reaction, &starts);
        } else {
          const auto from = static_cast<std::size_t>(firstChanged - 2);
          if (from >= starts.size()) {
            continue;  // the changed stages were never reached
          }
          const harness::StageStart start = starts[from];
          starts.resize(from + 1);
          played = harness::PlayOnFrom(start, &starts);
        }
        const bool pass = job.holder == BarHolder::Player
                              ? harness::WonAsPeopleNeed(played, job.speeds)
                              : played.end == Playthrough::End::Won;
        results.points[i] = Points(played, pass);
        results.passes[i] = pass ? 1 : 0;
        if (!pass) {
          failed = true;
        }
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back(work);
    }
    for (std::thread& thread : pool) {
      thread.join();
    }
    return !failed;
  }

  // The weighted points of the games `which`, and how many of them pass.
  Score Total(const Results& results, const std::vector<std::size_t>& which) const {
    Score score;
    for (const std::size_t i : which) {
      const double weight = jobs[i].holder == BarHolder::Player ? kAlikeGames : kUnderTheBallWeight;
      score.points += weight * results.points[i];
      score.passed += results.passes[i];
    }
    score.games = static_cast<int>(which.size());
    return score;
  }

 private:
  int threads;
  fs::path folder;
  std::vector<Job> jobs;
};

// What a step of the climb may do besides moving breakable bricks in
// mirrored pairs.
struct Moves {
  bool solids = false;    // --solid: move the solid cells too
  bool oneSided = false;  // --one-sided: one cell at a time, the mirror image let go
};

// One step of the climb on one stage's grid: a brick and its mirror image
// moved to an empty cell (mostly a nearby one) and its mirror, or both turned
// from two-hit to one-hit or back; one-sided, the brick alone, anywhere in
// columns 1 to 6. False when the step found nothing to do.
bool Mutate(FieldMap& grid, Moves moves, std::mt19937& random) {
  const int lastCol = moves.oneSided ? kMirror - kFirstCol : kLastMirroredCol;
  std::uniform_int_distribution<int> colOf(kFirstCol, lastCol);
  std::uniform_int_distribution<int> rowOf(0, kSearchRows - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  auto at = [&](int col, int row) -> std::int16_t& {
    return grid[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  };
  auto mirrorOf = [&](int col) { return moves.oneSided ? col : kMirror - col; };
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int col = colOf(random);
    const int row = rowOf(random);
    const std::int16_t code = at(col, row);
    const bool solid = IsSolid(code);
    if (!IsRemovable(code) && !(solid && moves.solids)) {
      continue;
    }
    if (!solid && coin(random) == 0) {
      // A two-hit brick turns red, any other blue: the path changes, the
      // count stays.
      const std::int16_t turned = code == 1 ? 2 : 1;
      at(col, row) = turned;
      at(mirrorOf(col), row) = turned;
      return true;
    }
    // Mostly a short step, now and then a jump anywhere in its half.
    std::uniform_int_distribution<int> rowStep(-kRowReach, kRowReach);
    std::uniform_int_distribution<int> colStep(-kColReach, kColReach);
    const bool jump = coin(random) == 1;
    const int toCol = jump ? colOf(random) : col + colStep(random);
    const int toRow = jump ? rowOf(random) : row + rowStep(random);
    if (toCol < kFirstCol || toCol > lastCol || toRow < 0 || toRow >= kSearchRows ||
        at(toCol, toRow) != 0 || at(mirrorOf(toCol), toRow) != 0) {
      continue;
    }
    const std::int16_t mirrored = at(mirrorOf(col), row);
    at(col, row) = 0;
    at(mirrorOf(col), row) = 0;
    at(toCol, toRow) = code;
    at(mirrorOf(toCol), toRow) = mirrored;
    return true;
  }
  return false;
}

void Print(const char* what, const Score& score, double seconds, long tried) {
  std::printf("%7.0f s  %s: %d of %d games pass, score %.1f, %ld candidates tried\n", seconds, what,
              score.passed, score.games, score.points, tried);
  std::fflush(stdout);
}

int Run(const fs::path& seeds, const fs::path& out, const std::string& stages, Moves moves,
        double minutes, int threadCount, unsigned seed) {
  Maps maps{};
  for (int stage = 1; stage <= kStages; ++stage) {
    GameState record;
    ReadStageMap(record, seeds, StageMapFileName(static_cast<std::int16_t>(stage)), {});
    maps[static_cast<std::size_t>(stage - 1)] = record.fieldMap;
  }
  fs::create_directories(out);
  const fs::path scratch = fs::absolute(out) / ".search";
  fs::create_directories(scratch);
  // The game reads its maps from the working folder.
  fs::current_path(scratch);

  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  Search search(threadCount, scratch);
  const std::vector<std::size_t> all = search.Distinct();
  Results bestResults;
  search.Play(maps, all, bestResults);
  Score best = search.Total(bestResults, all);
  WriteMaps(maps, out);
  Print("seeds", best, elapsed(), 0);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> changesOf(1, kMostChangesPerStep);
  std::uniform_int_distribution<std::size_t> stageOf(0, stages.size() - 1);
  long tried = 0;
  std::vector<long> broken(search.Games());  // by each game: candidates it failed
  while (best.passed < best.games && elapsed() < minutes * 60) {
    ++tried;
    Maps candidate = maps;
    const int changes = changesOf(random);
    for (int change = 0; change < changes; ++change) {
      const auto stage = static_cast<std::size_t>(stages[stageOf(random)] - '1');
      Mutate(candidate[stage], moves, random);
    }
    // Only the games that reached the first changed stage are played again,
    // from its start.
    std::int16_t firstChanged = 1;
    while (firstChanged <= kStages && candidate[static_cast<std::size_t>(firstChanged - 1)] ==
                                          maps[static_cast<std::size_t>(firstChanged - 1)]) {
      ++firstChanged;
    }
    if (firstChanged > kStages) {
      continue;
    }
    // The games that fail first: a candidate that does worse on them cannot
    // be as good, as the others score in full already. Then the ones that
    // pass, those broken most often by earlier candidates first; a candidate
    // that gained nothing is dropped at the first of them it breaks: most
    // candidates break one, and this finds it after a few games instead of
    // all.
    std::vector<std::size_t> failing;
    std::vector<std::size_t> passing;
    for (const std::size_t i : all) {
      (bestResults.passes[i] != 0 ? passing : failing).push_back(i);
    }
    std::stable_sort(passing.begin(), passing.end(),
                     [&](std::size_t a, std::size_t b) { return broken[a] > broken[b]; });
    Results results = bestResults;
    search.Play(candidate, failing, results, firstChanged);
    const Score before = search.Total(bestResults, failing);
    const Score after = search.Total(results, failing);
    if (after < before) {
      continue;
    }
    // One that does better on them may trade a game that passed for more
    // elsewhere: it plays every game. One that only does as well must break
    // none.
    const bool gains = before < after;
    if (!search.Play(candidate, passing, results, firstChanged, !gains) && !gains) {
      for (const std::size_t i : passing) {
        broken[i] += results.passes[i] == 0 ? 1 : 0;
      }
      continue;
    }
    const Score score = search.Total(results, all);
    // As good will do: the climb walks along a plateau to find a way up.
    if (!(score < best)) {
      if (best < score) {
        Print("better", score, elapsed(), tried);
      }
      best = score;
      bestResults = results;
      maps = candidate;
      WriteMaps(maps, out);
    }
  }
  // The last check: every game, the alike ones too.
  std::vector<std::size_t> every(search.Games());
  for (std::size_t i = 0; i < every.size(); ++i) {
    every[i] = i;
  }
  Results last;
  search.Play(maps, every, last);
  best = search.Total(last, every);
  fs::remove_all(scratch);
  Print("best", best, elapsed(), tried);
  return best.passed == best.games ? 0 : 1;
}

}  // namespace
}  // namespace korrandel

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  korrandel::Moves moves;
  while (!arguments.empty() &&
         (arguments.front() == "--solid" || arguments.front() == "--one-sided")) {
    (arguments.front() == "--solid" ? moves.solids : moves.oneSided) = true;
    arguments.erase(arguments.begin());
  }
  if (arguments.size() < 2 || arguments.size() > 6) {
    std::fprintf(
        stderr,
        "usage: korrandel_map_search [--solid] [--one-sided] SEEDS OUT [STAGES [MINUTES [THREADS "
        "[SEED]]]]\n");
    return 2;
  }
  try {
    const std::string stages = arguments.size() > 2 ? arguments[2] : "23";
    const double minutes = arguments.size() > 3 ? std::stod(arguments[3]) : 10;
    const int threads = arguments.size() > 4 ? std::stoi(arguments[4]) : 6;
    const unsigned seed =
        arguments.size() > 5 ? static_cast<unsigned>(std::stoul(arguments[5])) : 1;
    if (stages.empty() || stages.find_first_not_of("123") != std::string::npos || threads < 1) {
      std::fprintf(stderr, "korrandel_map_search: STAGES are digits 1 to 3, THREADS at least 1\n");
      return 2;
    }
    return korrandel::Run(std::filesystem::absolute(arguments[0]),
                          std::filesystem::absolute(arguments[1]), stages, moves, minutes, threads,
                          seed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel_map_search: %s\n", error.what());
    return 2;
  }
}
