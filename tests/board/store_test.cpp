// The board's store on both databases, in this process: a write that fails
// midway, by a constraint the database keeps or by a failure put in its
// way, leaves nothing behind (its transaction rolled back, every table as it
// was) and the store writes on; the tables rank as the rules say; a
// migration that fails midway leaves the schema at the step before, which
// the next start finishes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "board/database.h"
#include "board/intake.h"
#include "board/store.h"
#include "harness/board_process.h"

namespace korrandel {
namespace {

using ::testing::HasSubstr;

// A connection that passes every statement on to the database but fails
// the `nth` one whose text holds `fragment`, as a database refusing it
// would; armed by Fail.
class Failing : public board::Connection {
 public:
  explicit Failing(std::unique_ptr<board::Connection> to) : next(std::move(to)) {}
  void Fail(std::string what, int nth) {
    fragment = std::move(what);
    left = nth;
  }

  const board::Dialect& Names() const override { return next->Names(); }
  board::Rows Run(std::string_view sql, const std::vector<board::Value>& values) override {
    if (!fragment.empty() && sql.find(fragment) != std::string_view::npos && --left == 0) {
      fragment.clear();
      throw board::DatabaseError("the statement failed on purpose");
    }
    return next->Run(sql, values);
  }
  std::int64_t Changed() override { return next->Changed(); }
  void Begin() override { next->Begin(); }
  void Commit() override { next->Commit(); }
  void Rollback() override { next->Rollback(); }

 private:
  std::unique_ptr<board::Connection> next;
  std::string fragment;
  int left = 0;
};

enum class Kind { Sqlite, Postgres };

// A database of the test's own, opened as often as asked.
class Scratch {
 public:
  explicit Scratch(Kind kind) {
    folder = std::filesystem::temp_directory_path() /
             ("korrandel-store-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (kind == Kind::Postgres) {
      cluster = std::make_unique<PostgresCluster>();
    }
  }
  ~Scratch() {
    cluster.reset();
    std::filesystem::remove_all(folder);
  }
  std::unique_ptr<board::Connection> Open() const {
    return cluster ? board::OpenPostgres(cluster->Uri())
                   : board::OpenSqlite((folder / "board.sqlite").string());
  }

 private:
  std::filesystem::path folder;
  std::unique_ptr<PostgresCluster> cluster;
};

// Every row of every table of the board, in order, as text: what a fresh
// connection sees committed.
std::string Everything(board::Connection& db) {
  struct Table {
    const char* query;
    std::size_t columns;
  };
  std::string all;
  for (const Table& table : {
           Table{"SELECT version FROM board_schema", 1},
           Table{"SELECT id, name FROM players ORDER BY id", 2},
           Table{"SELECT digest, name, shipped, maps FROM sets ORDER BY digest", 4},
           Table{"SELECT id, player, received, state, reason, game_key, bytes FROM replays "
                 "ORDER BY id",
                 7},
           Table{"SELECT replay, player, set_digest, points, frames, stages FROM games "
                 "ORDER BY replay",
                 6},
       }) {
    all += std::string(table.query) + "\n";
    for (const board::Row& row : db.Run(table.query, {})) {
      for (std::size_t column = 0; column < table.columns; ++column) {
        all += (row.IsNull(column) ? "NULL" : row.Text(column)) + " ";
      }
      all += "\n";
    }
  }
  return all;
}

std::string ShippedDigest() {
  return board::ShippedSets(KORRANDEL_MAPS, {}).at(0).board.digest;
}

board::BoardGame GameOn(const std::string& digest) {
  return {digest, 4, 4, 1260, 7781, 3};
}

// A write that fails midway. Columns: the case, the statement that fails by
// a piece of its text and which of those ("" for none: the database itself
// refuses), and the write, on a store holding the shipped set and replay 1
// waiting.
struct RollbackCase {
  const char* name;
  const char* fails;
  int nth;
  std::function<void(board::Store&)> write;
};

const RollbackCase kRollbacks[] = {
    {"a replay of a new player, its replay refused", "INSERT INTO replays", 1,
     [](board::Store& store) { store.Receive("newcomer", "bytes", 2); }},
    {"a game verified, its game refused", "INSERT INTO games", 1,
     [](board::Store& store) { store.Verify(1, GameOn(ShippedDigest())); }},
    {"a game on a player's own set, its game refused", "INSERT INTO games", 1,
     [](board::Store& store) {
       const board::Store::OwnSet own{{"00000000000000ff", "mine", false}, "maps"};
       store.Verify(1, GameOn(own.set.digest), &own);
     }},
    {"a game on a set the board does not know", "", 0,
     [](board::Store& store) { store.Verify(1, GameOn("0000000000000001")); }},
    {"two sets known, the second refused", "INSERT INTO sets", 2,
     [](board::Store& store) {
       store.KnowSets({{"00000000000000aa", "one"}, {"00000000000000bb", "two"}});
     }},
};

void PrintTo(const RollbackCase& c, std::ostream* out) {
  *out << c.name;
}

// The rows of each table, by name.
std::map<std::string, std::int64_t> Counts(board::Connection& db) {
  std::map<std::string, std::int64_t> counts;
  for (const char* table : {"players", "sets", "replays", "games"}) {
    counts[table] = db.Run("SELECT COUNT(*) FROM " + std::string(table), {}).at(0).Int(0);
  }
  return counts;
}

class StoreRollbackTest : public ::testing::TestWithParam<std::tuple<Kind, RollbackCase>> {};

TEST_P(StoreRollbackTest, LeavesNothingBehindAndWritesOn) {
  const auto& [kind, c] = GetParam();
  const Scratch scratch(kind);
  auto owned = std::make_unique<Failing>(scratch.Open());
  Failing& failing = *owned;
  board::Store store(std::move(owned));
  store.KnowSets({{ShippedDigest(), ""}});
  ASSERT_EQ(store.Receive("first", "bytes", 1), 1);

  const std::string before = Everything(*scratch.Open());
  std::map<std::string, std::int64_t> counts = Counts(*scratch.Open());
  failing.Fail(c.fails, c.nth);
  EXPECT_THROW(c.write(store), board::DatabaseError);
  EXPECT_EQ(Everything(*scratch.Open()), before);
  // The store's own connection sees the same: no transaction left open.
  EXPECT_EQ(store.ReceiptOf(1)->state, "waiting");

  // And it writes on, each write its own.
  const std::int64_t next = store.Receive("after", "more bytes", 3).value();
  store.Verify(next, GameOn(ShippedDigest()));
  const std::unique_ptr<board::Connection> db = scratch.Open();
  // Those writes, and nothing of the one that failed with them.
  ++counts["players"];
  ++counts["replays"];
  ++counts["games"];
  EXPECT_EQ(Counts(*db), counts);
  EXPECT_EQ(db->Run("SELECT COUNT(*) FROM players WHERE name = 'after'", {}).at(0).Int(0), 1);
  EXPECT_EQ(db->Run("SELECT COUNT(*) FROM games WHERE replay = $1", {next}).at(0).Int(0), 1);
  EXPECT_EQ(store.ReceiptOf(next)->state, "verified");
  EXPECT_EQ(store.ReceiptOf(1)->state, "waiting");
}

std::string Named(const ::testing::TestParamInfo<std::tuple<Kind, RollbackCase>>& param) {
  std::string name = std::get<0>(param.param) == Kind::Sqlite ? "SQLite_" : "PostgreSQL_";
  for (const char* c = std::get<1>(param.param).name; *c != '\0'; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Writes, StoreRollbackTest,
                         ::testing::Combine(::testing::Values(Kind::Sqlite, Kind::Postgres),
                                            ::testing::ValuesIn(kRollbacks)),
                         Named);

class StoreTablesTest : public ::testing::TestWithParam<Kind> {};

// The tables as the rules have them, from every game at once: each game
// ranked over all speeds and at its speeds, past the table's length
// kBoardTableLength + 1, and kept when among the best of either.
std::vector<board::RankedGame> Ranked(std::vector<board::RankedGame> games) {
  const auto better = [](const board::RankedGame& a, const board::RankedGame& b) {
    return std::tie(b.points, a.frames, a.replay) < std::tie(a.points, b.frames, b.replay);
  };
  std::sort(games.begin(), games.end(), better);
  std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> atSpeeds;
  std::vector<board::RankedGame> kept;
  for (std::size_t i = 0; i < games.size(); ++i) {
    board::RankedGame game = games[i];
    game.overallRank =
        std::min<std::int64_t>(static_cast<std::int64_t>(i) + 1, board::kBoardTableLength + 1);
    game.speedRank =
        std::min(++atSpeeds[{game.barSpeed, game.ballSpeed}], board::kBoardTableLength + 1);
    if (game.overallRank <= board::kBoardTableLength ||
        game.speedRank <= board::kBoardTableLength) {
      kept.push_back(game);
    }
  }
  return kept;
}

std::string Shown(const std::vector<board::RankedGame>& games) {
  std::string text;
  for (const board::RankedGame& game : games) {
    text += std::to_string(game.replay) + " " + game.name + " " + std::to_string(game.points) +
            " " + std::to_string(game.frames) + " " + std::to_string(game.barSpeed) + "/" +
            std::to_string(game.ballSpeed) + " #" + std::to_string(game.overallRank) + " #" +
            std::to_string(game.speedRank) + "\n";
  }
  return text;
}

TEST_P(StoreTablesTest, RanksTheBestOverAllSpeedsAndAtEachPairOfSpeeds) {
  const Scratch scratch(GetParam());
  board::Store store(scratch.Open());
  const std::string shipped = ShippedDigest();
  store.KnowSets({{shipped, ""}});
  // Many at the default speeds, ties of points among them; fewer and worse
  // at other speeds, which rank only at theirs; one best at its own.
  struct Pair {
    std::int64_t bar;
    std::int64_t ball;
    int games;
    std::int64_t most;  // points
  };
  std::vector<board::RankedGame> played;
  for (const Pair& pair : {Pair{4, 4, 150, 5000}, Pair{8, 2, 30, 100}, Pair{2, 8, 1, 9000}}) {
    for (int i = 0; i < pair.games; ++i) {
      const std::string name = "p" + std::to_string(played.size());
      const std::int64_t id = store.Receive(name, name, 1).value();
      const board::BoardGame game{
          shipped, pair.bar, pair.ball, pair.most - (i * 37) % 90, 5000 + (i * 11) % 7, 3};
      store.Verify(id, game);
      played.push_back({id, name, game.points, game.frames, 3, pair.bar, pair.ball, 1, 0, 0});
    }
  }
  const std::int64_t own = store.Receive("own", "own", 1).value();
  const board::Store::OwnSet set{{"00000000000000ff", "mine", false}, "maps"};
  store.Verify(own, GameOn(set.set.digest), &set);

  const std::vector<board::SetTable> tables = store.Tables();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].set.digest, shipped);
  EXPECT_EQ(Shown(tables[0].games), Shown(Ranked(played)));
  EXPECT_EQ(tables[1].set.name, "mine");
  EXPECT_EQ(Shown(tables[1].games), Shown({{own, "own", 1260, 7781, 3, 4, 4, 1, 1, 1}}));
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreTablesTest,
                         ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return kind.param == Kind::Sqlite ? "SQLite" : "PostgreSQL";
                         });

class StoreMigrationTest : public ::testing::TestWithParam<Kind> {};

TEST_P(StoreMigrationTest, AMigrationThatFailsMidwayLeavesTheStepBeforeWhole) {
  const Scratch scratch(GetParam());
  {
    auto failing = std::make_unique<Failing>(scratch.Open());
    // The second step's change of the sets table.
    failing->Fail("ALTER TABLE sets", 1);
    EXPECT_THROW(board::Store{std::move(failing)}, board::DatabaseError);
  }
  {
    const std::unique_ptr<board::Connection> db = scratch.Open();
    EXPECT_EQ(db->Run("SELECT version FROM board_schema", {}).at(0).Int(0), 1);
    EXPECT_THROW(db->Run("SELECT maps FROM sets", {}), board::DatabaseError);
  }
  board::Store store(scratch.Open());
  const std::unique_ptr<board::Connection> db = scratch.Open();
  EXPECT_EQ(db->Run("SELECT version FROM board_schema", {}).at(0).Int(0), board::SchemaVersion());
  EXPECT_TRUE(db->Run("SELECT maps FROM sets", {}).empty());
}

INSTANTIATE_TEST_SUITE_P(Databases, StoreMigrationTest,
                         ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return kind.param == Kind::Sqlite ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace korrandel
