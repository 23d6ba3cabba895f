#include "judge/mend.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "field/field.h"
#include "game/game.h"
#include "judge/explain.h"
#include "judge/verdict.h"
#include "play/play.h"

namespace korrandel::judge {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// Cells from where the games were lost, for a stage where none was.
constexpr int kFarAway = 1000;

// One cell of one stage (from 0) given a code.
struct Change {
  std::size_t stage = 0;
  int col = 0;
  int row = 0;
  std::int16_t code = 0;
  // What it does to the author's cell: 0 turns a brick's colour, 1 adds a
  // brick to an empty cell, 2 takes a brick away; the author's bricks are
  // kept where they can be.
  int kind = 0;
  int distance = 0;  // cells from where the games were lost in its stage

  auto Key() const { return std::tie(stage, col, row); }
};

using Layout = std::vector<Change>;

std::int16_t& CodeOf(StageMaps& maps, std::size_t stage, int col, int row) {
  return maps[stage][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

StageMaps Apply(StageMaps maps, const Layout& layout) {
  for (const Change& change : layout) {
    CodeOf(maps, change.stage, change.col, change.row) = change.code;
  }
  return maps;
}

std::int16_t FirstStage(const Layout& layout) {
  std::size_t first = kSearchStages;
  for (const Change& change : layout) {
    first = std::min(first, change.stage);
  }
  return static_cast<std::int16_t>(first + 1);
}

// The cells of each stage near which the games were lost: the ball's last
// second, its loop, the brick that sent it down.
using HotCells = std::array<std::vector<std::pair<int, int>>, kSearchStages>;

void NoteHot(HotCells& hot, const Explanation& why) {
  if (why.stage < 1 || why.stage > kSearchStages) {
    return;
  }
  auto& cells = hot[static_cast<std::size_t>(why.stage - 1)];
  for (const auto* path : {&why.path, &why.loop}) {
    for (const Playthrough::Frame& frame : *path) {
      cells.emplace_back((frame.ballX + kBallSize / 2) / kCellWidth,
                         (frame.ballY + kBallSize / 2) / kCellHeight);
    }
  }
  if (why.sentBy == Playthrough::Turn::By::Brick) {
    cells.emplace_back(why.brick.character - 1, why.brick.line - 1);
  }
}

int DistanceTo(const HotCells& hot, std::size_t stage, int col, int row) {
  int nearest = kFarAway;
  for (const auto& [hotCol, hotRow] : hot[stage]) {
    nearest = std::min(nearest, std::abs(hotCol - col) + std::abs(hotRow - row));
  }
  return nearest;
}

// Every change of one cell of the stages `stages` that keeps each stage
// clearable, in the order they are tried.
std::vector<Change> Singles(const StageMaps& maps, const std::vector<std::size_t>& stages,
                            const HotCells& hot) {
  std::vector<Change> singles;
  for (const std::size_t stage : stages) {
    const int spare =
        CountBricks(maps[stage]).removable - StageClearCount(static_cast<std::int16_t>(stage + 1));
    for (int row = 0; row < kSearchRows; ++row) {
      for (int col = kFirstCol; col <= kMirror - kFirstCol; ++col) {
        const std::int16_t code =
            maps[stage][static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        const int distance = DistanceTo(hot, stage, col, row);
        if (code == 0) {
          singles.push_back({stage, col, row, 2, 1, distance});
        } else if (IsRemovable(code)) {
          singles.push_back(
              {stage, col, row, static_cast<std::int16_t>(code == 1 ? 2 : 1), 0, distance});
          if (spare > 0) {
            singles.push_back({stage, col, row, 0, 2, distance});
          }
        }
      }
    }
  }
  std::stable_sort(singles.begin(), singles.end(), [](const Change& a, const Change& b) {
    return std::tie(a.kind, a.distance) < std::tie(b.kind, b.distance);
  });
  return singles;
}

// What the games of a layout came to.
struct Judged {
  Score lostGames;      // over the games the author's set loses (when scored)
  bool passes = false;  // every game passes
  bool judged = false;  // played to the end, not cut short
};

// How a layout is judged: whether it passes, every game played until the
// first it loses (those lost most often by the layouts before first); or
// how well it plays the games the set loses, each of them played, to rank
// it against others.
enum class Judging { Passes, Scores };

class Mender {
 public:
  Mender(const StageMaps& authorsMaps, const MendOptions& mendOptions,
         const std::function<void(const MendProgress&)>& report, const std::atomic<bool>& stop)
      : authors(authorsMaps),
        options(mendOptions),
        progress(report),
        cancel(stop),
        jobs(VerdictJobs()) {}

  MendResult Run();

 private:
  // The games of the base on `maps`, all of them, shared among the threads.
  void PlayBase();
  // Judges `layouts` on the threads; stops at the first that passes every
  // game (by its place in `layouts`), and returns its place, or kNone.
  std::size_t JudgeAll(const std::vector<Layout>& layouts, Judging judging,
                       std::vector<Judged>& judged);
  Judged JudgeOne(const Layout& layout, Judging judging, const fs::path& folder);
  // The games in the order a layout is judged for passing: those lost most
  // often first.
  std::vector<std::size_t> PassingOrder();
  bool OutOfWork() const { return cancel || games >= options.mostGames; }
  void Noted(const Layout& layout, const Judged& judged, Judging judging, long ofCount,
             int changes);
  MendResult End(MendResult::End end, const Layout& layout);

  const StageMaps& authors;
  MendOptions options;
  const std::function<void(const MendProgress&)>& progress;
  const std::atomic<bool>& cancel;
  std::vector<Job> jobs;

  StageMaps base{};  // the author's set with the bricks a stage lacks added
  Layout seed;       // those bricks
  std::vector<std::vector<StageStart>> baseStarts;
  std::vector<Playthrough> basePlayed;
  // The games the base loses and wins; once the search begins, the lost
  // games it ranks layouts by, one of each group, and all of them.
  std::vector<std::size_t> lostGames;
  std::vector<std::size_t> wonGames;
  std::vector<std::size_t> allLost;

  std::atomic<long> games = 0;
  std::mutex reporting;
  std::vector<long> timesLost;  // by game: layouts that lost it
  MendProgress told;
  Layout bestLayout;
  std::optional<Score> bestScore;
  long candidates = 0;
  long judgedOfCount = 0;
  int triedCount = 0;  // cells changed by the layouts judged last, beyond the seed
};

void Mender::PlayBase() {
  const fs::path folder = options.scratch / "base";
  fs::create_directories(folder);
  WriteStageMaps(base, folder);
  baseStarts.assign(jobs.size(), {});
  basePlayed.assign(jobs.size(), {});
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size() && !cancel; i = next++) {
      basePlayed[i] = *PlayFromChange(folder, jobs[i], 1, baseStarts[i]);
      ++games;
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < options.threads; ++t) {
    pool.emplace_back(work);
  }
  for (std::thread& thread : pool) {
    thread.join();
  }
  lostGames.clear();
  wonGames.clear();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    (Passes(jobs[i], basePlayed[i]) ? wonGames : lostGames).push_back(i);
  }
  allLost = lostGames;
  timesLost.assign(jobs.size(), 0);
}

std::vector<std::size_t> Mender::PassingOrder() {
  const std::lock_guard<std::mutex> lock(reporting);
  std::vector<std::size_t> order = allLost;
  order.insert(order.end(), wonGames.begin(), wonGames.end());
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return timesLost[a] > timesLost[b]; });
  return order;
}

Judged Mender::JudgeOne(const Layout& layout, Judging judging, const fs::path& folder) {
  Judged judged;
  judged.lostGames.games = static_cast<int>(lostGames.size());
  const std::int16_t first = FirstStage(layout);
  WriteStageMaps(Apply(base, layout), folder);
  // Whether game `i` passes on the layout, and its points; nothing once the
  // mend is out of work.
  auto play = [&](std::size_t i) -> std::optional<std::pair<bool, double>> {
    if (OutOfWork()) {
      return std::nullopt;
    }
    std::vector<StageStart> starts = baseStarts[i];
    const std::optional<Playthrough> played = PlayFromChange(folder, jobs[i], first, starts);
    ++games;
    // A game that never reached the changed stage plays as it did.
    const Playthrough& game = played ? *played : basePlayed[i];
    const bool pass = Passes(jobs[i], game);
    return std::pair{pass, Points(game, pass)};
  };
  if (judging == Judging::Scores) {
    for (const std::size_t i : lostGames) {
      const auto played = play(i);
      if (!played) {
        return judged;
      }
      judged.lostGames.passed += played->first ? 1 : 0;
      judged.lostGames.points += played->second;
    }
    judged.judged = true;
    return judged;
  }
  for (const std::size_t i : PassingOrder()) {
    const auto played = play(i);
    if (!played) {
      return judged;
    }
    if (!played->first) {
      const std::lock_guard<std::mutex> lock(reporting);
      ++timesLost[i];
      judged.judged = true;
      return judged;
    }
  }
  judged.judged = true;
  judged.passes = true;
  judged.lostGames.passed = judged.lostGames.games;
  judged.lostGames.points = kFullScore * judged.lostGames.games;
  return judged;
}

std::size_t Mender::JudgeAll(const std::vector<Layout>& layouts, Judging judging,
                             std::vector<Judged>& judged) {
  judged.assign(layouts.size(), Judged{});
  std::atomic<std::size_t> next = 0;
  std::atomic<std::size_t> found = kNone;
  judgedOfCount = 0;
  const int changes = layouts.empty() ? 0 : static_cast<int>(layouts.front().size());
  auto work = [&](int thread) {
    const fs::path folder = options.scratch / ("thread-" + std::to_string(thread));
    fs::create_directories(folder);
    for (std::size_t n = next++; n < layouts.size() && n < found && !OutOfWork(); n = next++) {
      judged[n] = JudgeOne(layouts[n], judging, folder);
      if (judged[n].passes) {
        // The first in the order wins, however the threads ran.
        std::size_t was = found;
        while (n < was && !found.compare_exchange_weak(was, n)) {
        }
      }
      if (judged[n].judged) {
        Noted(layouts[n], judged[n], judging, static_cast<long>(layouts.size()), changes);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < options.threads; ++t) {
    pool.emplace_back(work, t);
  }
  for (std::thread& thread : pool) {
    thread.join();
  }
  return found;
}

void Mender::Noted(const Layout& layout, const Judged& judged, Judging judging, long ofCount,
                   int changes) {
  const std::lock_guard<std::mutex> lock(reporting);
  ++candidates;
  ++judgedOfCount;
  const int changed = ChangedCells(Apply(base, layout), authors);
  // A layout judged only for passing, and found not to, has no score.
  const bool scored = judging == Judging::Scores || judged.passes;
  const bool better = scored && (!bestScore || *bestScore < judged.lostGames ||
                                 (!(judged.lostGames < *bestScore) && changed < told.bestChanged));
  if (better) {
    bestScore = judged.lostGames;
    bestLayout = layout;
    told.best = Apply(base, layout);
    told.bestWins = judged.lostGames.passed;
    told.bestChanged = changed;
  }
  told.games = games;
  told.candidates = candidates;
  told.changes = changes;
  told.judgedOfCount = judgedOfCount;
  told.ofCount = ofCount;
  if (progress) {
    progress(told);
  }
}

MendResult Mender::End(MendResult::End end, const Layout& layout) {
  MendResult result;
  result.end = end;
  result.maps = Apply(base, layout);
  result.changed = ChangedCells(result.maps, authors);
  result.lost = static_cast<int>(lostGames.size());
  result.wins = end == MendResult::End::Mended ? result.lost : (bestScore ? bestScore->passed : 0);
  result.games = games;
  result.candidates = candidates;
  result.mostChanges = triedCount + static_cast<int>(seed.size());
  return result;
}

MendResult Mender::Run() {
  fs::create_directories(options.scratch);
  base = authors;
  std::vector<std::size_t> stages;
  for (const char digit : options.stages) {
    if (digit >= '1' && digit <= '3') {
      stages.push_back(static_cast<std::size_t>(digit - '1'));
    }
  }
  PlayBase();
  if (cancel) {
    return End(MendResult::End::Cancelled, {});
  }
  if (lostGames.empty()) {
    return End(MendResult::End::AlreadyPasses, {});
  }
  // Where the games were lost; a change in a stage after the first in which
  // a lost game ended cannot win that game.
  HotCells hot;
  int lastStage = kSearchStages;
  for (const std::size_t i : lostGames) {
    NoteHot(hot, Explain(jobs[i], basePlayed[i]));
    lastStage = std::min(lastStage, static_cast<int>(basePlayed[i].stageFrames.size()));
  }
  std::erase_if(stages, [&](std::size_t stage) { return static_cast<int>(stage) >= lastStage; });
  // A stage that holds fewer bricks than it needs gets them, nearest the
  // ball's loop first; the last brick of the first such stage is looked for
  // among all its empty cells, as the changes of one cell.
  std::optional<std::size_t> adding;
  for (const std::size_t stage : stages) {
    int lacking =
        StageClearCount(static_cast<std::int16_t>(stage + 1)) - CountBricks(base[stage]).removable;
    if (lacking <= 0) {
      continue;
    }
    if (!adding) {
      adding = stage;
      --lacking;
    }
    std::vector<Change> empty;
    for (const Change& change : Singles(base, {stage}, hot)) {
      if (change.kind == 1) {
        empty.push_back(change);
      }
    }
    std::stable_sort(empty.begin(), empty.end(),
                     [](const Change& a, const Change& b) { return a.distance < b.distance; });
    for (std::size_t i = 0; i < empty.size() && lacking > 0; ++i, --lacking) {
      seed.push_back(empty[i]);
    }
  }
  if (!seed.empty()) {
    base = Apply(authors, seed);
    PlayBase();
    if (cancel) {
      return End(MendResult::End::Cancelled, {});
    }
    if (lostGames.empty()) {
      return End(MendResult::End::Mended, {});
    }
  }
  // The games a layout is ranked by: the first of each group of games lost
  // alike.
  lostGames.clear();
  for (const LostGroup& group : GroupLost(jobs, basePlayed)) {
    lostGames.push_back(group.games.front());
  }
  told.lost = static_cast<int>(lostGames.size());
  // One cell, then two, then more: the most promising layouts of each count
  // go on, each with one of the most promising single changes.
  std::vector<Change> singles = Singles(base, stages, hot);
  if (adding) {
    std::erase_if(
        singles, [&](const Change& change) { return change.stage != *adding || change.kind != 1; });
  }
  std::vector<Layout> layouts;
  for (const Change& change : singles) {
    layouts.push_back({change});
  }
  std::vector<Change> promising;
  for (int count = 1; count <= options.mostChanges && !layouts.empty(); ++count) {
    triedCount = count;
    std::vector<Judged> judged;
    const std::size_t found = JudgeAll(layouts, Judging::Passes, judged);
    if (found != kNone) {
      return End(MendResult::End::Mended, layouts[found]);
    }
    if (OutOfWork() || count == options.mostChanges) {
      break;
    }
    JudgeAll(layouts, Judging::Scores, judged);
    if (OutOfWork()) {
      break;
    }
    // The layouts of this count, best first.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < layouts.size(); ++i) {
      if (judged[i].judged) {
        order.push_back(i);
      }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return judged[b].lostGames < judged[a].lostGames;
    });
    if (count == 1) {
      for (std::size_t i = 0;
           i < order.size() && promising.size() < static_cast<std::size_t>(options.promising);
           ++i) {
        promising.push_back(layouts[order[i]].front());
      }
    }
    std::vector<Layout> next;
    std::set<std::vector<std::tuple<std::size_t, int, int>>> seen;
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(options.carried);
         ++i) {
      const Layout& carried = layouts[order[i]];
      for (const Change& change : promising) {
        const bool same = std::any_of(carried.begin(), carried.end(), [&](const Change& other) {
          return other.Key() == change.Key();
        });
        if (same) {
          continue;
        }
        Layout grown = carried;
        grown.push_back(change);
        std::vector<std::tuple<std::size_t, int, int>> cells;
        for (const Change& each : grown) {
          cells.emplace_back(each.Key());
        }
        std::sort(cells.begin(), cells.end());
        if (seen.insert(cells).second) {
          next.push_back(grown);
        }
      }
    }
    layouts = std::move(next);
  }
  return End(cancel ? MendResult::End::Cancelled : MendResult::End::GaveUp, bestLayout);
}

}  // namespace

MendResult MendSet(const StageMaps& authors, const MendOptions& options,
                   const std::function<void(const MendProgress&)>& progress,
                   const std::atomic<bool>& cancel) {
  Mender mender(authors, options, progress, cancel);
  return mender.Run();
}

std::string DescribeMend(const MendResult& result) {
  const std::string cells =
      std::to_string(result.changed) + (result.changed == 1 ? " cell" : " cells") + " changed";
  const std::string lost = std::to_string(result.lost);
  switch (result.end) {
    case MendResult::End::AlreadyPasses:
      return "nothing to mend: every game passes";
    case MendResult::End::Mended:
      return "mended: " + cells + ", every game passes";
    case MendResult::End::GaveUp:
      return "gave up: no layout within " + std::to_string(result.mostChanges) +
             " changed cells passes every game; the best found wins " +
             std::to_string(result.wins) + " of the " + lost + " groups of lost games, with " +
             cells;
    case MendResult::End::Cancelled:
      return "cancelled: the best found so far wins " + std::to_string(result.wins) + " of the " +
             lost + " groups of lost games, with " + cells;
  }
  return {};
}

}  // namespace korrandel::judge
