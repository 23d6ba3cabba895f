// korrandel_board_bench: the score board's figures, side by side in one run,
// each with its goal beside it. The golden replay (a won game of 7781
// frames, a little over two minutes) played again by the core alone, then
// as the board plays it (read within bounds, its clock looked at between
// frames) on one worker and on four; a hundred clients at once, each from
// an address of its own, sending a replay and reading the table page, with
// the p50 and p99 of the receipt and of the page, on SQLite and on a
// PostgreSQL cluster of the benchmark's own; and the table page and its
// JSON with a million games ranked. --quick runs each with tiny counts, to
// show that it runs (the CTest smoke run), not what it measures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/database.h"
#include "board/intake.h"
#include "board/store.h"
#include "harness/board_process.h"
#include "records/replay.h"
#include "records/replay_platform.h"

namespace korrandel::bench {

namespace {

using Clock = std::chrono::steady_clock;

// How much each measurement does.
struct Counts {
  int clients = 100;            // at once, each sending a replay and reading the page
  int rounds = 5;               // of all the clients
  std::int64_t rows = 1000000;  // games ranked for the page
  int pages = 20;               // reads of the page at those rows
};
Counts counts;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& Golden() {
  static const std::string bytes = Bytes(std::filesystem::path(KORRANDEL_FIXTURES) / "replays" /
                                         "won-on-shipped-maps-format-2.replay");
  return bytes;
}

const std::vector<board::KnownSet>& Known() {
  static const std::vector<board::KnownSet> known = board::ShippedSets(KORRANDEL_MAPS, {});
  return known;
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(rank, values.size() - 1)];
}

double Milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The core alone: the replay's frames through the replay platform, with no
// bound, no listener and nothing of the board's.
void BM_CorePlaysTheGoldenReplay(benchmark::State& state) {
  const board::Intake intake = board::ReadReplay(Golden(), Known());
  std::uint64_t frames = 0;
  for (auto _ : state) {
    frames += records::VerifyReplay(intake.replay, intake.sets).frames;
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.SetLabel("the core's own frame rate, for the rows below");
}

// As a worker plays a replay: read within bounds, then played again with
// its clock looked at between frames. Run on one thread and on four, the
// board's workers.
void BM_BoardVerifiesTheGoldenReplay(benchmark::State& state) {
  std::uint64_t frames = 0;
  for (auto _ : state) {
    const board::Sent sent = board::ReadSent(Golden());
    const board::Intake intake = board::ReadReplay(sent.replay, Known());
    frames += static_cast<std::uint64_t>(board::PlayReplay(intake).frames);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.SetLabel(state.threads() == 1 ? "replays/s; goal: 50 a core (a two-minute game each)"
                                      : "replays/s; goal: 4 workers near 4 times one");
}

enum class Kind { Sqlite, Postgres };

// A board of the benchmark's own on a database of its own, its bounds
// opened wide: what is measured is the board, not its limits.
class Board {
 public:
  explicit Board(Kind kind) {
    std::string made = (std::filesystem::temp_directory_path() / "korrandel-bench-XXXXXX").string();
    if (mkdtemp(made.data()) == nullptr) {
      throw std::runtime_error("cannot make a scratch folder");
    }
    folder = made;
    if (kind == Kind::Postgres) {
      cluster = std::make_unique<PostgresCluster>();
    }
  }
  ~Board() {
    process.reset();
    cluster.reset();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  std::unique_ptr<board::Connection> Open() const {
    return cluster ? board::OpenPostgres(cluster->Uri())
                   : board::OpenSqlite((folder / "board.sqlite").string());
  }
  void Start() {
    std::vector<std::string> arguments =
        cluster ? std::vector<std::string>{"--database", cluster->Uri()}
                : std::vector<std::string>{"--data", folder.string()};
    arguments.insert(arguments.end(),
                     {"--workers", "4", "--requests-per-minute", "1000000", "--waiting-per-address",
                      "1000000", "--most-waiting", "100000000"});
    process = std::make_unique<BoardProcess>(folder, arguments);
  }
  std::uint16_t Port() const { return process->Port(); }

 private:
  std::filesystem::path folder;
  std::unique_ptr<PostgresCluster> cluster;
  std::unique_ptr<BoardProcess> process;
};

// A hundred clients at once, each from a loopback address of its own (the
// board holds each address to a few connections at once): a replay sent,
// its 202 timed, then the table page read and timed.
void HundredClients(benchmark::State& state, Kind kind) {
  Board board(kind);
  board.Start();
  std::vector<double> receipts;
  std::vector<double> pages;
  int failed = 0;
  for (auto _ : state) {
    const int clients = counts.clients;
    std::vector<double> receipt(static_cast<std::size_t>(clients));
    std::vector<double> page(static_cast<std::size_t>(clients));
    std::atomic<int> ready = 0;
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int client = 0; client < clients; ++client) {
      threads.emplace_back([&, client] {
        const std::string from =
            "127.0." + std::to_string(1 + client / 250) + "." + std::to_string(1 + client % 250);
        ++ready;
        while (ready < clients) {
          std::this_thread::yield();
        }
        const auto start = Clock::now();
        const HttpAnswer sent =
            Http(board.Port(), "POST", "/replays?name=bench", Golden(), -1, "", from.c_str());
        const auto received = Clock::now();
        const HttpAnswer shown = Http(board.Port(), "GET", "/", "", -1, "", from.c_str());
        const auto read = Clock::now();
        if (sent.status != 202 || shown.status != 200) {
          ++wrong;
        }
        receipt[static_cast<std::size_t>(client)] = Milliseconds(received - start);
        page[static_cast<std::size_t>(client)] = Milliseconds(read - received);
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
    receipts.insert(receipts.end(), receipt.begin(), receipt.end());
    pages.insert(pages.end(), page.begin(), page.end());
    failed += wrong;
  }
  state.counters["receipt_p50_ms"] = Percentile(receipts, 0.5);
  state.counters["receipt_p99_ms"] = Percentile(receipts, 0.99);
  state.counters["page_p50_ms"] = Percentile(pages, 0.5);
  state.counters["page_p99_ms"] = Percentile(pages, 0.99);
  state.counters["failed"] = failed;
  state.SetLabel("goals: receipt p99 < 100 ms, page p99 < 250 ms, none failed");
}

void BM_HundredClientsOnSqlite(benchmark::State& state) {
  HundredClients(state, Kind::Sqlite);
}
void BM_HundredClientsOnPostgres(benchmark::State& state) {
  HundredClients(state, Kind::Postgres);
}

// The board's tables with `rows` games on the shipped set, of a thousand
// players, at all the pairs of speeds, written straight into its database.
void Fill(board::Connection& db, std::int64_t rows) {
  const std::string digest = Known().front().board.digest;
  const std::string numbers =
      "WITH RECURSIVE n(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT i + 1 FROM n "
      "WHERE i < $1) ";
  db.Begin();
  db.Run(numbers + "INSERT INTO players (id, name) SELECT i, 'player ' || i FROM n",
         {std::min<std::int64_t>(rows, 1000)});
  db.Run(numbers +
             "INSERT INTO replays (id, player, received, state, reason, game_key) "
             "SELECT i, 1 + i % $2, 1767225600 + i, 'verified', '', 'game ' || i FROM n",
         {rows, std::min<std::int64_t>(rows, 1000)});
  db.Run(numbers +
             "INSERT INTO games (replay, player, set_digest, bar_speed, ball_speed, points, "
             "frames, stages) SELECT i, 1 + i % $2, $3, 4 + 4 * (i % 2), 2 + i % 3, "
             "(i * 7919) % 100000, 3000 + i % 5000, i % 4 FROM n",
         {rows, std::min<std::int64_t>(rows, 1000), digest});
  db.Commit();
}

void TablePage(benchmark::State& state, Kind kind, const char* path) {
  Board board(kind);
  {
    board::Store store(board.Open());
    std::vector<board::BoardSet> sets;
    for (const board::KnownSet& set : Known()) {
      sets.push_back(set.board);
    }
    store.KnowSets(sets);
  }
  Fill(*board.Open(), counts.rows);
  board.Start();
  std::vector<double> times;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const HttpAnswer answer = Http(board.Port(), "GET", path);
    times.push_back(Milliseconds(Clock::now() - start));
    if (answer.status != 200) {
      state.SkipWithError(("the board answered " + std::to_string(answer.status)).c_str());
      return;
    }
    bytes = answer.body.size();
  }
  state.counters["rows"] = static_cast<double>(counts.rows);
  state.counters["p50_ms"] = Percentile(times, 0.5);
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel("goal: p50 < 50 ms at a million games");
}

void BM_TablePageAtAMillionGamesOnSqlite(benchmark::State& state) {
  TablePage(state, Kind::Sqlite, "/");
}
void BM_TablesJsonAtAMillionGamesOnSqlite(benchmark::State& state) {
  TablePage(state, Kind::Sqlite, "/tables");
}
void BM_TablePageAtAMillionGamesOnPostgres(benchmark::State& state) {
  TablePage(state, Kind::Postgres, "/");
}

void Register() {
  benchmark::RegisterBenchmark("BM_CorePlaysTheGoldenReplay", BM_CorePlaysTheGoldenReplay)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_BoardVerifiesTheGoldenReplay", BM_BoardVerifiesTheGoldenReplay)
      ->Threads(1)
      ->Threads(4)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  // Each with its count of rounds: of all the clients, or of reads of the
  // page.
  struct Measured {
    const char* name;
    void (*run)(benchmark::State&);
    int rounds;
  };
  for (const Measured& measured : {
           Measured{"BM_HundredClientsOnSqlite", BM_HundredClientsOnSqlite, counts.rounds},
           Measured{"BM_HundredClientsOnPostgres", BM_HundredClientsOnPostgres, counts.rounds},
           Measured{"BM_TablePageAtAMillionGamesOnSqlite", BM_TablePageAtAMillionGamesOnSqlite,
                    counts.pages},
           Measured{"BM_TablesJsonAtAMillionGamesOnSqlite", BM_TablesJsonAtAMillionGamesOnSqlite,
                    counts.pages},
           Measured{"BM_TablePageAtAMillionGamesOnPostgres", BM_TablePageAtAMillionGamesOnPostgres,
                    counts.pages},
       }) {
    benchmark::RegisterBenchmark(measured.name, measured.run)
        ->Iterations(measured.rounds)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

}  // namespace

}  // namespace korrandel::bench

int main(int argc, char* argv[]) {
  using korrandel::bench::counts;
  std::vector<char*> arguments;
  std::string quickTime = "--benchmark_min_time=0.001";
  bool quick = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  if (quick) {
    counts = {4, 1, 1000, 1};
    arguments.push_back(quickTime.data());
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
    return 1;
  }
  korrandel::bench::Register();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
