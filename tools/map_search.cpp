// korrandel_map_search: a map author's helper that reworks a set of stage
// maps until people can win them. It starts from the men1.map, men2.map and
// men3.map of a folder (a designed layout) and climbs from there: it moves a
// few bricks at a time, or turns one two-hit or back, always in mirrored
// pairs so that the layout keeps its left-right shape and its counts; it
// plays every candidate through the game's own core and keeps it when it
// plays no worse. A candidate is scored by
//   - the late player (judge/player.h) at every speed pair people
//     should win at and every reaction time from 0 to 24 frames: a game won
//     within its budget, with the stage-3 bar travelling enough, scores in
//     full; a lost one by the stages and bricks it got through;
//   - the ball kept under the bar at every ball speed from 1 to 8: each
//     stage must end within 15 minutes.
// The dark grey bricks and invisible walls stay where they are, unless
// --solid lets them move too. --one-sided moves one brick at a time instead of
// a mirrored pair: smaller steps, for a layout whose mirror may go.
// --fewest-changes mends an author's layout (the stage editor's mend,
// judge/mend.h): it tries every change of one cell of SEEDS, then of two, and
// so on, and takes the first layout that passes every game, so that the
// fewest cells of SEEDS are changed. It says how far it has got as it goes,
// writes the best layout so far into OUT, and says plainly when it gives up
// (MINUTES are up, or no layout within a few changed cells passes). It
// changes one cell at a time and never a solid one, whatever --solid and
// --one-sided say, and takes no SEED: it tries every layout in one order.
// --keep-shapes keeps the drawing instead: it moves the shapes of SEEDS whole
// (judge::ShapeStep). A stage for the slow bar passes or fails by a pixel,
// so there is no slope to climb: it tries layouts a few shape steps away
// from SEEDS, one after another, each dropped at its first game that fails
// (the games that failed most often are played first), and takes the first
// that passes every game.
// --candidates N bounds the search by its work rather than its time: it
// tries at most N candidates, however long they take, so that a run with a
// given SEED ends alike on a fast machine and on a loaded one (set MINUTES
// high then). The mend's trim that follows is bounded by the cells to trim.
//
//   korrandel_map_search [--solid] [--one-sided] [--fewest-changes | --keep-shapes]
//                        [--candidates N] SEEDS OUT [STAGES [MINUTES [THREADS [SEED]]]]
//
// --keep-shapes takes neither --one-sided nor --fewest-changes.
//
// STAGES are the stages it may change (digits, "23" by default), MINUTES how
// long it may search (10), THREADS how many games it plays at once (6), SEED
// the random seed (1). It writes the best maps into OUT (CR LF, 33 lines) as
// it goes, and stops early when every game passes. Exit code 0 when they all
// pass, 1 when not, 2 for a bad command line or a map that cannot be read.
//
// What a game is worth, how scores rank, the step that moves the bricks and
// the game played again from a changed stage are judge/map_search.h's; here
// are the command line, the games shared among the threads and the climb.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "judge/map_search.h"
#include "judge/mend.h"
#include "judge/playthrough.h"
#include "judge/verdict.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;
using judge::BarHolder;
using judge::Job;
using judge::kSearchStages;
using judge::Moves;
using judge::Playthrough;
using judge::Score;
using judge::StageMaps;

constexpr int kMostChangesPerStep = 3;
// Shape steps from SEEDS to a layout --keep-shapes tries.
constexpr int kMostShapeSteps = 8;
// How often --keep-shapes says how far it has got, in seconds.
constexpr double kSampleReportEvery = 60;
// A game with the ball kept under the bar weighs as much as the late games
// of one reaction time: a stage that runs for ever is no small fault.
constexpr double kUnderTheBallWeight = static_cast<double>(judge::kPeoplesSpeeds.size());
// Games of the late player that play alike: bar 4 and bar 8 at each ball speed.
constexpr double kAlikeGames = 2.0;

// Each game's points and whether it passes, by the index of its job, and
// the game as it stood when stages 2 and 3 began (those it reached).
struct Results {
  std::vector<double> points;
  std::vector<char> passes;
  std::vector<std::vector<judge::StageStart>> starts;
};

// The games of `which` that fail in `results`, and those that pass.
struct Parted {
  std::vector<std::size_t> failing;
  std::vector<std::size_t> passing;
};
Parted ByPassing(const Results& results, const std::vector<std::size_t>& which) {
  Parted parted;
  for (const std::size_t i : which) {
    (results.passes[i] != 0 ? parted.passing : parted.failing).push_back(i);
  }
  return parted;
}

class Search {
 public:
  Search(int threadCount, const fs::path& scratch)
      : threads(threadCount), folder(scratch), jobs(judge::VerdictJobs()) {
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

  // Every game, the alike ones too.
  std::vector<std::size_t> Every() const {
    std::vector<std::size_t> which(jobs.size());
    for (std::size_t i = 0; i < which.size(); ++i) {
      which[i] = i;
    }
    return which;
  }

  // Plays the games `which` on `maps`, shared among the threads, into
  // `results`. The maps before stage `firstChanged` are those `results` were
  // played on: a game goes on from that stage's start, and one that never
  // reached it keeps its result. With `untilOneFails`, no game is begun once
  // one has failed, and the answer is false: the games not played keep their
  // old results.
  bool Play(const StageMaps& maps, const std::vector<std::size_t>& which, Results& results,
            std::int16_t firstChanged = 1, bool untilOneFails = false) {
    judge::WriteStageMaps(maps, folder);
    results.points.resize(jobs.size());
    results.passes.resize(jobs.size());
    results.starts.resize(jobs.size());
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> failed = false;
    auto work = [&] {
      for (std::size_t n = next++; n < which.size() && !(untilOneFails && failed); n = next++) {
        const std::size_t i = which[n];
        const Job& job = jobs[i];
        const std::optional<Playthrough> played =
            judge::PlayFromChange(folder, job, firstChanged, results.starts[i]);
        if (!played) {
          continue;  // the changed stages were never reached
        }
        const bool pass = judge::Passes(job, *played);
        results.points[i] = judge::Points(*played, pass);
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
  // The scratch folder: each candidate is written there before its games
  // begin, and every thread's games read it, none writing while they run.
  fs::path folder;
  std::vector<Job> jobs;
};

void Print(const char* what, const Score& score, int changedCells, double seconds, long tried) {
  std::printf(
      "%7.0f s  %s: %d of %d games pass, score %.1f, %d %s changed, %ld candidates "
      "tried\n",
      seconds, what, score.passed, score.games, score.points, changedCells,
      changedCells == 1 ? "cell" : "cells", tried);
  std::fflush(stdout);
}

// --keep-shapes: layouts a few shape steps away from `seeds` until one passes
// every game (true, in `found`) or `more` says to stop. `all` are the
// distinct games, played on the seeds into `seedResults`; `tried` counts the
// candidates.
template <typename Clock, typename More>
bool Sample(Search& search, const StageMaps& seeds, Results seedResults,
            const std::vector<std::size_t>& all, const std::string& stages, Moves moves,
            const More& more, const Clock& elapsed, std::mt19937& random, StageMaps& found,
            long& tried) {
  // The alike games, played on the seeds too: a candidate's games go on
  // from their stage starts.
  std::vector<std::size_t> alike;
  for (const std::size_t i : search.Every()) {
    if (std::find(all.begin(), all.end(), i) == all.end()) {
      alike.push_back(i);
    }
  }
  search.Play(seeds, alike, seedResults);
  std::uniform_int_distribution<int> stepsOf(1, kMostShapeSteps);
  std::uniform_int_distribution<std::size_t> stageOf(0, stages.size() - 1);
  std::vector<long> failed(search.Games());  // by each game: candidates it failed
  // Whether every game of `games` passes on `candidate`, played from
  // `firstChanged` until one fails, those that failed most often first.
  auto passes = [&](const StageMaps& candidate, std::int16_t firstChanged,
                    std::vector<std::size_t> games) {
    std::stable_sort(games.begin(), games.end(),
                     [&](std::size_t a, std::size_t b) { return failed[a] > failed[b]; });
    Results results = seedResults;
    search.Play(candidate, games, results, firstChanged, true);
    // A game that never reached the changed stages keeps its result.
    const Score score = search.Total(results, games);
    for (const std::size_t i : games) {
      failed[i] += results.passes[i] == 0 ? 1 : 0;
    }
    return score.passed == score.games;
  };
  double reported = 0;
  while (more()) {
    if (elapsed() - reported >= kSampleReportEvery) {
      reported = elapsed();
      std::printf("%7.0f s  %ld candidates tried, none passes every game yet\n", reported, tried);
      std::fflush(stdout);
    }
    ++tried;
    StageMaps candidate = seeds;
    for (int step = stepsOf(random); step > 0; --step) {
      judge::ShapeStep(candidate[static_cast<std::size_t>(stages[stageOf(random)] - '1')], moves,
                       random);
    }
    const std::int16_t firstChanged = judge::FirstChangedStage(candidate, seeds);
    // The distinct games first, the alike ones once they all pass.
    if (firstChanged <= kSearchStages && passes(candidate, firstChanged, all) &&
        passes(candidate, firstChanged, alike)) {
      found = candidate;
      return true;
    }
  }
  return false;
}

// --fewest-changes: the mend of judge/mend.h, stopped when the minutes are
// up, its best layout written into `out` as it goes.
int MendRun(const fs::path& seeds, const fs::path& out, const std::string& stages, double minutes,
            int threadCount) {
  const StageMaps authors = judge::ReadStageMaps(seeds);
  fs::create_directories(out);
  judge::WriteStageMaps(authors, out);
  const fs::path scratch = fs::absolute(out) / ".search";
  judge::MendOptions options;
  options.scratch = scratch;
  options.stages = stages;
  options.threads = threadCount;
  std::atomic<bool> cancel = false;
  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  // How often it says how far it has got, in seconds.
  constexpr double kReportEvery = 2;
  double reported = -kReportEvery;
  int bestChanged = -1;
  int bestWins = -1;
  auto progress = [&](const judge::MendProgress& now) {
    if (elapsed() >= minutes * 60) {
      cancel = true;
    }
    const bool better = now.bestWins != bestWins || now.bestChanged != bestChanged;
    if (better) {
      bestWins = now.bestWins;
      bestChanged = now.bestChanged;
      judge::WriteStageMaps(now.best, out);
    }
    if (better || elapsed() - reported >= kReportEvery) {
      reported = elapsed();
      std::printf(
          "%7.0f s  %ld games judged, %ld layouts; trying %d changed %s (%ld of %ld); the best "
          "wins %d of the %d groups of lost games with %d %s changed\n",
          elapsed(), now.games, now.candidates, now.changes, now.changes == 1 ? "cell" : "cells",
          now.judgedOfCount, now.ofCount, now.bestWins, now.lost, now.bestChanged,
          now.bestChanged == 1 ? "cell" : "cells");
      std::fflush(stdout);
    }
  };
  // The minutes are also watched while no layout has been judged yet.
  std::atomic<bool> done = false;
  std::thread clock([&] {
    while (!done) {
      if (elapsed() >= minutes * 60) {
        cancel = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  judge::MendResult result;
  try {
    result = judge::MendSet(authors, options, progress, cancel);
  } catch (...) {
    done = true;
    clock.join();
    throw;
  }
  done = true;
  clock.join();
  fs::remove_all(scratch);
  if (result.end == judge::MendResult::End::Cancelled) {
    // Cancelled by the clock: the time is up.
    result.end = judge::MendResult::End::GaveUp;
    std::printf("%7.0f s  the %g minutes are up\n", elapsed(), minutes);
  }
  judge::WriteStageMaps(result.maps, out);
  std::printf("%7.0f s  %s (%ld games judged, %ld layouts)\n", elapsed(),
              judge::DescribeMend(result).c_str(), result.games, result.candidates);
  return result.end == judge::MendResult::End::Mended ||
                 result.end == judge::MendResult::End::AlreadyPasses
             ? 0
             : 1;
}

int Run(const fs::path& seeds, const fs::path& out, const std::string& stages, Moves moves,
        bool fewestChanges, bool keepShapes, long mostCandidates, double minutes, int threadCount,
        unsigned seed) {
  if (fewestChanges) {
    return MendRun(seeds, out, stages, minutes, threadCount);
  }
  StageMaps maps = judge::ReadStageMaps(seeds);
  const StageMaps authors = maps;
  fs::create_directories(out);
  const fs::path scratch = fs::absolute(out) / ".search";
  fs::create_directories(scratch);

  const auto began = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  };
  Search search(threadCount, scratch);
  const std::vector<std::size_t> all = search.Distinct();
  Results bestResults;
  search.Play(maps, all, bestResults);
  Score best = search.Total(bestResults, all);
  judge::WriteStageMaps(maps, out);
  Print("seeds", best, 0, elapsed(), 0);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> changesOf(1, kMostChangesPerStep);
  std::uniform_int_distribution<std::size_t> stageOf(0, stages.size() - 1);
  long tried = 0;
  std::vector<long> broken(search.Games());  // by each game: candidates it failed
  const double climbFor = minutes * 60;
  // Whether the search may try another candidate: within its time and its
  // bound of candidates, if it has one.
  auto more = [&] {
    return elapsed() < climbFor && (mostCandidates == 0 || tried < mostCandidates);
  };
  if (keepShapes && best.passed < best.games &&
      Sample(search, maps, bestResults, all, stages, moves, more, elapsed, random, maps, tried)) {
    judge::WriteStageMaps(maps, out);
  }
  while (!keepShapes && best.passed < best.games && more()) {
    ++tried;
    StageMaps candidate = maps;
    const int changes = changesOf(random);
    for (int change = 0; change < changes; ++change) {
      const auto stage = static_cast<std::size_t>(stages[stageOf(random)] - '1');
      judge::ClimbStep(candidate[stage], moves, random);
    }
    // Only the games that reached the first changed stage are played again,
    // from its start.
    const std::int16_t firstChanged = judge::FirstChangedStage(candidate, maps);
    if (firstChanged > kSearchStages) {
      continue;
    }
    // The games that fail first: a candidate that does worse on them cannot
    // be as good, as the others score in full already. Then the ones that
    // pass, those broken most often by earlier candidates first; a candidate
    // that gained nothing is dropped at the first of them it breaks: most
    // candidates break one, and this finds it after a few games instead of
    // all.
    auto [failing, passing] = ByPassing(bestResults, all);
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
        Print("better", score, judge::ChangedCells(candidate, authors), elapsed(), tried);
      }
      best = score;
      bestResults = results;
      maps = candidate;
      judge::WriteStageMaps(maps, out);
    }
  }
  // The last check: every game, the alike ones too.
  const std::vector<std::size_t> every = search.Every();
  Results last;
  search.Play(maps, every, last);
  best = search.Total(last, every);
  fs::remove_all(scratch);
  Print("best", best, judge::ChangedCells(maps, authors), elapsed(), tried);
  return best.passed == best.games ? 0 : 1;
}

}  // namespace
}  // namespace korrandel

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  korrandel::Moves moves;
  bool fewestChanges = false;
  bool keepShapes = false;
  std::string candidates;  // --candidates N, as given
  bool badCandidates = false;
  while (!arguments.empty() &&
         (arguments.front() == "--solid" || arguments.front() == "--one-sided" ||
          arguments.front() == "--fewest-changes" || arguments.front() == "--keep-shapes" ||
          arguments.front() == "--candidates")) {
    if (arguments.front() == "--candidates") {
      arguments.erase(arguments.begin());
      // A count of one or more.
      badCandidates = arguments.empty() ||
                      arguments.front().find_first_not_of("0123456789") != std::string::npos ||
                      arguments.front().find_first_not_of('0') == std::string::npos;
      if (badCandidates) {
        break;
      }
      candidates = arguments.front();
      arguments.erase(arguments.begin());
      continue;
    }
    (arguments.front() == "--solid"            ? moves.solids
     : arguments.front() == "--one-sided"      ? moves.oneSided
     : arguments.front() == "--fewest-changes" ? fewestChanges
                                               : keepShapes) = true;
    arguments.erase(arguments.begin());
  }
  // --keep-shapes steps its own way: neither one cell at a time nor mending.
  if (badCandidates || arguments.size() < 2 || arguments.size() > 6 ||
      (keepShapes && (moves.oneSided || fewestChanges))) {
    std::fprintf(stderr,
                 "usage: korrandel_map_search [--solid] [--one-sided] [--fewest-changes | "
                 "--keep-shapes] [--candidates N] SEEDS OUT [STAGES [MINUTES [THREADS "
                 "[SEED]]]]\n");
    return 2;
  }
  try {
    const std::string stages = arguments.size() > 2 ? arguments[2] : "23";
    const double minutes = arguments.size() > 3 ? std::stod(arguments[3]) : 10;
    const int threads = arguments.size() > 4 ? std::stoi(arguments[4]) : 6;
    const unsigned seed =
        arguments.size() > 5 ? static_cast<unsigned>(std::stoul(arguments[5])) : 1;
    const long mostCandidates = candidates.empty() ? 0 : std::stol(candidates);
    if (stages.empty() || stages.find_first_not_of("123") != std::string::npos || threads < 1) {
      std::fprintf(stderr, "korrandel_map_search: STAGES are digits 1 to 3, THREADS at least 1\n");
      return 2;
    }
    return korrandel::Run(std::filesystem::absolute(arguments[0]),
                          std::filesystem::absolute(arguments[1]), stages, moves, fewestChanges,
                          keepShapes, mostCandidates, minutes, threads, seed);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korrandel_map_search: %s\n", error.what());
    return 2;
  }
}
