// The score board as players meet it: the real korrandel-board on a loopback
// port of its own, once on SQLite in a scratch folder and once on a
// PostgreSQL cluster the test makes and starts. A golden replay is played
// again and ranked with its true points, on the tables as JSON and on the
// web page with its name escaped, and its file served; what is not a game
// as made (malformed, tampered, sent twice, on unknown maps or rules, too
// large, without a name) is refused with its reason and never ranked; a
// player's own set, sent with its maps, ranks on a table of its own; a
// board killed right after acknowledging a replay finds it again and
// verifies it; its schema is migrated at its start, and one newer than its
// own refused; a database that goes away is answered with 503; and one
// address is held to its requests a minute.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "board/database.h"
#include "board/intake.h"
#include "board/store.h"
#include "game/game.h"
#include "harness/board_process.h"
#include "records/replay.h"
#include "tests/board/tampered_replay.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

using records::Replay;
using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kGolden =
    std::filesystem::path(KORRANDEL_FIXTURES) / "replays" / "won-on-shipped-maps-format-2.replay";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Replay Golden() {
  return records::Decode(Bytes(kGolden));
}

std::string Tampered() {
  return TamperedReplay(Bytes(kGolden));
}

// The golden replay's header changed by `change`.
std::string Changed(const std::function<void(records::ReplayInfo&)>& change) {
  Replay replay = Golden();
  change(replay.info);
  return records::Encode(replay);
}

enum class Kind { Sqlite, Postgres };

// The board on a database of its own: a scratch folder, or a cluster.
class BoardTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("korrandel-board-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (GetParam() == Kind::Postgres) {
      cluster = std::make_unique<PostgresCluster>();
    }
  }
  void TearDown() override {
    board.reset();
    cluster.reset();
    std::filesystem::remove_all(folder);
  }

  std::vector<std::string> Where() const {
    return GetParam() == Kind::Postgres ? std::vector<std::string>{"--database", cluster->Uri()}
                                        : std::vector<std::string>{"--data", folder.string()};
  }
  void StartBoard(std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = Where();
    arguments.insert(arguments.end(), more.begin(), more.end());
    board = std::make_unique<BoardProcess>(folder, arguments);
  }
  std::uint16_t Port() const { return board->Port(); }
  // The board's database, opened as the board opens it.
  std::unique_ptr<board::Connection> OpenDatabase() const {
    return GetParam() == Kind::Postgres ? board::OpenPostgres(cluster->Uri())
                                        : board::OpenSqlite((folder / "board.sqlite").string());
  }
  // Sends `bytes` as `name`'s; the receipt's path from its 202.
  std::string Send(const std::string& bytes, const std::string& name) {
    const HttpAnswer answer = Http(Port(), "POST", "/replays?name=" + name, bytes);
    EXPECT_EQ(answer.status, 202) << answer.body;
    return ReceiptIn(answer.body);
  }

  std::filesystem::path folder;
  std::unique_ptr<PostgresCluster> cluster;
  std::unique_ptr<BoardProcess> board;
};

// What a replay refused says. Columns: the case, the bytes sent, what its
// receipt's reason says.
struct RefusedCase {
  const char* name;
  std::function<std::string()> bytes;
  const char* reason;
};

const RefusedCase kRefused[] = {
    {"malformed", [] { return std::string("KORRANDEL REPLAY\nnot a replay"); }, "the replay"},
    {"not a replay", [] { return std::string("GIF89a"); }, "is not a replay of Korrandel"},
    {"tampered", Tampered, "out of step at frame 1000"},
    {"sent twice", [] { return Bytes(kGolden); }, "the same game was sent before (/receipts/1)"},
    {"unknown maps",
     [] { return Changed([](records::ReplayInfo& info) { info.sets[0].maps[1].digest ^= 1; }); },
     "maps this board does not know"},
    {"other rules", [] { return Changed([](records::ReplayInfo& info) { info.rules += 1; }); },
     "plays by other rules"},
};

TEST_P(BoardTest, RanksOnlyWhatPlaysOutAsMade) {
  StartBoard();
  EXPECT_EQ(Http(Port(), "GET", "/health").status, 200);
  const std::string receipt = Send(Bytes(kGolden), "%3Cb%3E%26");
  ASSERT_EQ(receipt, "/receipts/1");
  const HttpAnswer verified = Settled(Port(), receipt);
  EXPECT_THAT(verified.body, HasSubstr("\"state\":\"verified\"")) << verified.body;

  std::vector<std::string> refused;
  for (const RefusedCase& c : kRefused) {
    refused.push_back(Send(c.bytes(), "mallory"));
  }
  for (std::size_t i = 0; i < std::size(kRefused); ++i) {
    const HttpAnswer answer = Settled(Port(), refused[i]);
    EXPECT_THAT(answer.body, HasSubstr("\"state\":\"refused\"")) << kRefused[i].name;
    EXPECT_THAT(answer.body, HasSubstr(kRefused[i].reason)) << kRefused[i].name;
  }
  // Refused before it is kept: larger than a replay may be, or by no one.
  const HttpAnswer large = Http(Port(), "POST", "/replays?name=mallory", std::string(4096, 'x'),
                                std::int64_t{board::kMaxSentBytes} + 1);
  EXPECT_EQ(large.status, 413);
  EXPECT_THAT(large.body, HasSubstr("larger than 4 MiB"));
  EXPECT_EQ(Http(Port(), "POST", "/replays", Bytes(kGolden)).status, 400);

  const HttpAnswer tables = Http(Port(), "GET", "/tables");
  EXPECT_EQ(tables.status, 200);
  EXPECT_THAT(tables.body,
              HasSubstr("\"best\":[{\"rank\":1,\"name\":\"\\u003cb\\u003e\\u0026\",\"points\":1260,"
                        "\"stages\":3,\"frames\":7781,\"bar_speed\":4,\"ball_speed\":4"));
  EXPECT_THAT(tables.body, HasSubstr("\"replay\":\"/replays/1\""));
  EXPECT_THAT(tables.body, Not(HasSubstr("mallory")));
  const HttpAnswer page = Http(Port(), "GET", "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_THAT(page.body, HasSubstr("<td>&lt;b&gt;&amp;</td><td>1260</td>"));
  EXPECT_THAT(page.body, HasSubstr("<a href=\"/replays/1\""));
  EXPECT_THAT(page.body, Not(HasSubstr("<b>")));
  EXPECT_THAT(page.body, Not(HasSubstr("<script")));
  EXPECT_EQ(Http(Port(), "GET", "/replays/1").body, Bytes(kGolden));
  EXPECT_EQ(Http(Port(), "GET", "/replays/4").status, 404);
}

// A set of the player's own: the shipped maps, each with `blank` blank
// lines more at its end, which the game reads past; so the golden game plays
// the same on them, whose replay names them. Each count of blank lines is
// another set, and another game.
struct OwnSet {
  std::array<std::string, 3> maps;
  std::string replay;
};
OwnSet MakeOwnSet(int blank = 1) {
  OwnSet own;
  std::array<std::string_view, 3> views;
  std::string lines;
  for (int line = 0; line < blank; ++line) {
    lines += "\r\n";
  }
  for (std::size_t stage = 0; stage < 3; ++stage) {
    own.maps[stage] = Bytes(std::filesystem::path(KORRANDEL_MAPS) /
                            ("men" + std::to_string(stage + 1) + ".map")) +
                      lines;
    views[stage] = own.maps[stage];
  }
  own.replay = Changed([&](records::ReplayInfo& info) {
    info.sets[0].set = {"mine", "/home/someone/.local/share/korrandel/sets/mine"};
    info.sets[0].maps = board::DigestOf(views);
  });
  return own;
}

std::string SentWithMaps(const OwnSet& own) {
  std::string sent(board::kSentMagic);
  for (const std::string& map : own.maps) {
    sent += std::to_string(map.size()) + "\n" + map;
  }
  return sent + own.replay;
}

TEST_P(BoardTest, RanksAPlayersOwnSetSentWithItsMapsOnATableOfItsOwn) {
  StartBoard();
  const OwnSet own = MakeOwnSet();
  EXPECT_THAT(Settled(Port(), Send(own.replay, "alone")).body,
              HasSubstr("maps this board does not know"));
  const std::string receipt = Send(SentWithMaps(own), "mine");
  EXPECT_THAT(Settled(Port(), receipt).body, HasSubstr("\"state\":\"verified\""));
  const std::string digest = board::DigestText(
      SetDigest(board::DigestOf({std::string_view(own.maps[0]), std::string_view(own.maps[1]),
                                 std::string_view(own.maps[2])})));
  EXPECT_THAT(Http(Port(), "GET", "/tables").body,
              HasSubstr("{\"set\":\"mine\",\"shipped\":false,\"title\":\"A player's set, mine (" +
                        digest + ")\",\"digest\":\"" + digest +
                        "\",\"best\":[{\"rank\":1,\"name\":\"mine\",\"points\":1260"));
  EXPECT_EQ(Http(Port(), "GET", "/replays/2").body, own.replay);
}

TEST_P(BoardTest, KeepsWhatItAcknowledgedWhenKilled) {
  // No worker plays it before the kill: it is only kept.
  StartBoard({"--workers", "0"});
  const std::string receipt = Send(Bytes(kGolden), "killed");
  ASSERT_FALSE(receipt.empty());
  board->Kill();
  StartBoard();
  const HttpAnswer verified = Settled(Port(), receipt);
  EXPECT_THAT(verified.body, HasSubstr("\"state\":\"verified\"")) << verified.body;
  EXPECT_THAT(Http(Port(), "GET", "/tables").body,
              HasSubstr("\"name\":\"killed\",\"points\":1260"));
}

// A replay of `kinds` games sent many times over: `games` games that play
// out as made (the golden game on its own maps and on players' sets), each
// sent twice, and tampered ones between; the count of games among them.
struct Flood {
  std::vector<std::string> replays;
  std::int64_t games = 0;
};
Flood MakeFlood(int games) {
  Flood flood;
  const std::string tampered = Tampered();
  for (int game = 0; game < games; ++game) {
    const std::string replay = game == 0 ? Bytes(kGolden) : SentWithMaps(MakeOwnSet(game));
    flood.replays.insert(flood.replays.end(), {replay, tampered, replay});
  }
  flood.games = games;
  return flood;
}

// Whether the receipt no longer waits.
bool IsSettled(std::uint16_t port, const std::string& receipt) {
  const HttpAnswer answer = Http(port, "GET", receipt);
  return answer.status == 200 && answer.body.find("\"waiting\"") == std::string::npos;
}

TEST_P(BoardTest, KilledAtAnyMomentLosesNoAcknowledgedReplayAndKeepsNoHalfGame) {
  const std::vector<std::string> unbounded{
      "--workers", "4", "--requests-per-minute", "1000000", "--waiting-per-address", "1000000"};
  const Flood flood = MakeFlood(8);
  std::vector<std::string> receipts;
  std::size_t next = 0;
  // Killed as the 202 comes, its replay perhaps already in play.
  for (int kill = 0; kill < 3; ++kill) {
    StartBoard(unbounded);
    receipts.push_back(Send(flood.replays.at(next++), "first"));
    board->Kill();
  }
  // Killed with many in play: once the first of them is settled, and each
  // time again once one more of what waited then is.
  for (int kill = 0; kill < 3; ++kill) {
    StartBoard(unbounded);
    const std::size_t from = receipts.size();
    for (int sent = 0; sent < 7 && next < flood.replays.size(); ++sent) {
      receipts.push_back(Send(flood.replays.at(next++), "many"));
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    bool settled = false;
    while (!settled && std::chrono::steady_clock::now() < until) {
      for (std::size_t i = from; i < receipts.size() && !settled; ++i) {
        settled = IsSettled(Port(), receipts[i]);
      }
    }
    board->Kill();
  }
  StartBoard(unbounded);
  while (next < flood.replays.size()) {
    receipts.push_back(Send(flood.replays.at(next++), "last"));
  }
  for (const std::string& receipt : receipts) {
    ASSERT_FALSE(receipt.empty());
    const HttpAnswer answer = Settled(Port(), receipt);
    EXPECT_EQ(answer.status, 200) << receipt;
    EXPECT_THAT(answer.body, ::testing::AnyOf(HasSubstr("\"state\":\"verified\""),
                                              HasSubstr("\"state\":\"refused\"")))
        << receipt;
  }

  const std::unique_ptr<board::Connection> db = OpenDatabase();
  const auto count = [&db](const char* query) { return db->Run(query, {}).at(0).Int(0); };
  EXPECT_EQ(count("SELECT COUNT(*) FROM replays"), std::ssize(receipts));
  // Each game ranks once, with a game row whole, whichever of its copies
  // was played first; nothing else has a game row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM replays WHERE state = 'verified'"), flood.games);
  EXPECT_EQ(count("SELECT COUNT(*) FROM games"), flood.games);
  EXPECT_EQ(count("SELECT COUNT(DISTINCT game_key) FROM replays WHERE state = 'verified'"),
            flood.games);
  EXPECT_EQ(count("SELECT COUNT(*) FROM games JOIN replays ON replays.id = games.replay "
                  "WHERE replays.state = 'verified' AND replays.bytes IS NOT NULL "
                  "AND games.points = 1260 AND games.stages = 3"),
            flood.games);
  // What was refused keeps neither its bytes nor a game.
  EXPECT_EQ(count("SELECT COUNT(*) FROM replays WHERE state = 'refused' "
                  "AND (bytes IS NOT NULL OR game_key IS NOT NULL)"),
            0);
  // Each player's set is kept once, with its maps, from its first game.
  EXPECT_EQ(count("SELECT COUNT(*) FROM sets WHERE shipped = 0 AND maps IS NOT NULL"),
            flood.games - 1);
}

// The golden replay, read as the board reads it.
board::Intake GoldenIntake(const std::vector<board::KnownSet>& known) {
  static const std::string bytes = Bytes(kGolden);
  return board::ReadReplay(bytes, known);
}

TEST(PlayReplayTest, RefusesAReplayWhosePlayTakesLongerThanItMay) {
  const std::vector<board::KnownSet> known = board::ShippedSets(KORRANDEL_MAPS, {});
  const board::Intake intake = GoldenIntake(known);
  EXPECT_EQ(board::PlayReplay(intake, std::chrono::hours(1)).points, 1260);
  try {
    board::PlayReplay(intake, std::chrono::seconds(0));
    FAIL() << "a replay played again in no time at all";
  } catch (const board::Refusal& refusal) {
    EXPECT_STREQ(refusal.what(), "the replay took too long to play again (0 s at most)");
  }
}

TEST_P(BoardTest, RefusesAReplayThatTakesTooLongToPlayAgainAndPlaysOn) {
  // No time at all: each replay is refused, the one worker going on to the
  // next.
  StartBoard({"--workers", "1", "--verify-seconds", "0"});
  const std::string golden = Bytes(kGolden);
  const std::string first = Send(golden, "slow");
  const std::string second = Send(SentWithMaps(MakeOwnSet()), "slow");
  for (const std::string& receipt : {first, second}) {
    const HttpAnswer answer = Settled(Port(), receipt);
    EXPECT_THAT(answer.body, HasSubstr("\"state\":\"refused\"")) << receipt;
    EXPECT_THAT(answer.body, HasSubstr("took too long to play again")) << receipt;
  }
  EXPECT_THAT(Http(Port(), "GET", "/tables").body, Not(HasSubstr("slow")));
  // Its game was not kept: sent again to a board with time, it ranks.
  board->Kill();
  StartBoard();
  EXPECT_THAT(Settled(Port(), Send(golden, "patient")).body, HasSubstr("\"state\":\"verified\""));
}

TEST_P(BoardTest, MigratesItsSchemaAtItsStartAndRefusesANewerOne) {
  StartBoard();
  board->Kill();
  {
    const std::unique_ptr<board::Connection> db = OpenDatabase();
    EXPECT_EQ(db->Run("SELECT version FROM board_schema", {}).at(0).Int(0), board::SchemaVersion());
    db->Run("UPDATE board_schema SET version = $1", {board::SchemaVersion() + 1});
  }
  try {
    StartBoard();
    FAIL() << "a board started on a schema newer than its own";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("newer than this board's"));
  }
}

INSTANTIATE_TEST_SUITE_P(Databases, BoardTest, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const ::testing::TestParamInfo<Kind>& kind) {
                           return kind.param == Kind::Sqlite ? "SQLite" : "PostgreSQL";
                         });

class BoardOnPostgresTest : public BoardTest {};

TEST_P(BoardOnPostgresTest, AnswersUnavailableWhileTheDatabaseIsAway) {
  StartBoard();
  EXPECT_EQ(Http(Port(), "GET", "/health").status, 200);
  cluster->Stop();
  EXPECT_EQ(Http(Port(), "GET", "/health").status, 503);
  EXPECT_EQ(Http(Port(), "POST", "/replays?name=away", Bytes(kGolden)).status, 503);
  cluster->Start();
  EXPECT_EQ(Http(Port(), "GET", "/health").status, 200);
  const std::string receipt = Send(Bytes(kGolden), "back");
  EXPECT_THAT(Settled(Port(), receipt).body, HasSubstr("\"state\":\"verified\""));
}

TEST_P(BoardOnPostgresTest, KilledInTheMidstOfAMigrationStartsAgainWhole) {
  StartBoard();
  const std::string receipt = Send(Bytes(kGolden), "before");
  EXPECT_THAT(Settled(Port(), receipt).body, HasSubstr("\"state\":\"verified\""));
  board->Kill();
  // Back to the schema before its last step, which indexes the table of
  // games: held by this test, the migration waits there, in its
  // transaction.
  const std::unique_ptr<board::Connection> db = OpenDatabase();
  db->Run("DROP INDEX games_by_speeds", {});
  db->Run("UPDATE board_schema SET version = $1", {board::SchemaVersion() - 1});
  db->Begin();
  db->Run("LOCK TABLE games IN ACCESS EXCLUSIVE MODE", {});
  ChildOptions options;
  options.folder = folder;
  ChildProcess migrating({KORRANDEL_BOARD, "--database", cluster->Uri(), "--listen", "127.0.0.1:0"},
                         options);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Seen from a connection of its own: one in a transaction sees the
  // server's activity as it was when the transaction began.
  const std::unique_ptr<board::Connection> watch = OpenDatabase();
  const auto waiting = [&] {
    return watch
               ->Run(
                   "SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                   "AND query LIKE 'CREATE INDEX games_by_speeds%'",
                   {})
               .at(0)
               .Int(0) == 1;
  };
  while (!waiting() && std::chrono::steady_clock::now() < until) {
  }
  ASSERT_TRUE(waiting()) << "the board's migration never reached the table of games";
  kill(migrating.Pid(), SIGKILL);
  migrating.Finish();
  db->Rollback();
  EXPECT_EQ(db->Run("SELECT version FROM board_schema", {}).at(0).Int(0),
            board::SchemaVersion() - 1);

  StartBoard();
  EXPECT_EQ(db->Run("SELECT version FROM board_schema", {}).at(0).Int(0), board::SchemaVersion());
  EXPECT_THAT(Http(Port(), "GET", receipt).body, HasSubstr("\"state\":\"verified\""));
  EXPECT_THAT(Http(Port(), "GET", "/tables").body,
              HasSubstr("\"name\":\"before\",\"points\":1260"));
  EXPECT_THAT(Settled(Port(), Send(SentWithMaps(MakeOwnSet()), "after")).body,
              HasSubstr("\"state\":\"verified\""));
}

INSTANTIATE_TEST_SUITE_P(Databases, BoardOnPostgresTest, ::testing::Values(Kind::Postgres),
                         [](const ::testing::TestParamInfo<Kind>&) { return "PostgreSQL"; });

class BoardLimitTest : public BoardTest {};

TEST_P(BoardLimitTest, HoldsOneAddressToItsRequestsAMinute) {
  // One a minute: the next one, however soon, waits.
  StartBoard({"--requests-per-minute", "1"});
  EXPECT_EQ(Http(Port(), "GET", "/health").status, 200);
  const HttpAnswer held = Http(Port(), "GET", "/health");
  EXPECT_EQ(held.status, 429);
  EXPECT_THAT(held.body, HasSubstr("too many requests"));
}

TEST_P(BoardLimitTest, HoldsABurstFromOneAddressWhileAnotherIsServed) {
  constexpr int kPerMinute = 10;
  constexpr int kBurst = 100;
  StartBoard({"--requests-per-minute", std::to_string(kPerMinute)});
  std::vector<HttpAnswer> answers(kBurst);
  std::atomic<int> answered = 0;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> clients;
  for (int client = 0; client < kBurst; ++client) {
    clients.emplace_back([&, client] {
      answers[static_cast<std::size_t>(client)] = Http(Port(), "GET", "/tables");
      ++answered;
    });
  }
  while (answered == 0) {
    std::this_thread::yield();
  }
  const HttpAnswer other = Http(Port(), "GET", "/", "", -1, "", "127.0.0.2");
  for (std::thread& client : clients) {
    client.join();
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(other.status, 200);
  EXPECT_THAT(other.body, HasSubstr("<html"));
  int served = 0;
  int held = 0;
  for (const HttpAnswer& answer : answers) {
    if (answer.status == 200) {
      ++served;
    } else if (answer.status == 429) {
      ++held;
      EXPECT_GE(std::atoi(answer.Header("Retry-After").c_str()), 1) << answer.headers;
      EXPECT_THAT(answer.body, HasSubstr("too many requests"));
    } else {
      // Past the connections one address may hold at once, closed unanswered.
      EXPECT_EQ(answer.status, 0) << answer.body;
    }
  }
  // A minute's allowance, and what refilled while the burst lasted.
  EXPECT_GE(served, 1);
  EXPECT_LE(served, kPerMinute + 1 + static_cast<int>(seconds * kPerMinute / 60));
  EXPECT_GE(held, 1);
}

TEST_P(BoardLimitTest, BoundsTheReplaysWaitingOfOneAddressAndOfAll) {
  // No worker: what is sent waits.
  StartBoard({"--workers", "0", "--waiting-per-address", "2", "--most-waiting", "3"});
  const auto send = [this](const char* from) {
    return Http(Port(), "POST", "/replays?name=flood", "bytes", -1, "", from);
  };
  EXPECT_EQ(send("127.0.0.1").status, 202);
  EXPECT_EQ(send("127.0.0.1").status, 202);
  const HttpAnswer mine = send("127.0.0.1");
  EXPECT_EQ(mine.status, 429);
  EXPECT_THAT(mine.body, HasSubstr("this address has replays waiting"));
  EXPECT_GE(std::atoi(mine.Header("Retry-After").c_str()), 1);
  EXPECT_EQ(send("127.0.0.2").status, 202);
  const HttpAnswer full = send("127.0.0.3");
  EXPECT_EQ(full.status, 503);
  EXPECT_THAT(full.body, HasSubstr("too many replays waiting"));
  EXPECT_GE(std::atoi(full.Header("Retry-After").c_str()), 1);
  EXPECT_EQ(OpenDatabase()->Run("SELECT COUNT(*) FROM replays", {}).at(0).Int(0), 3);
}

TEST_P(BoardLimitTest, AnAddressSendsAgainOnceItsReplaysAreSettled) {
  StartBoard({"--workers", "1", "--waiting-per-address", "1"});
  EXPECT_THAT(Settled(Port(), Send(Bytes(kGolden), "one")).body,
              HasSubstr("\"state\":\"verified\""));
  EXPECT_THAT(Settled(Port(), Send(Tampered(), "two")).body, HasSubstr("\"state\":\"refused\""));
  EXPECT_THAT(Settled(Port(), Send(Bytes(kGolden), "three")).body, HasSubstr("sent before"));
}

INSTANTIATE_TEST_SUITE_P(Databases, BoardLimitTest, ::testing::Values(Kind::Sqlite),
                         [](const ::testing::TestParamInfo<Kind>&) { return "SQLite"; });

}  // namespace
}  // namespace korrandel
