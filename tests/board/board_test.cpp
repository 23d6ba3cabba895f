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

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/database.h"
#include "board/intake.h"
#include "board/store.h"
#include "game/game.h"
#include "records/replay.h"
#include "tests/board/board_process.h"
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

// A set of the player's own: the shipped maps, each with a blank line more
// at its end, which the game reads past; so the golden game plays the same
// on them, whose replay names them.
struct OwnSet {
  std::array<std::string, 3> maps;
  std::string replay;
};
OwnSet MakeOwnSet() {
  OwnSet own;
  std::array<std::string_view, 3> views;
  for (std::size_t stage = 0; stage < 3; ++stage) {
    own.maps[stage] = Bytes(std::filesystem::path(KORRANDEL_MAPS) /
                            ("men" + std::to_string(stage + 1) + ".map")) +
                      "\r\n";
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

TEST_P(BoardTest, MigratesItsSchemaAtItsStartAndRefusesANewerOne) {
  StartBoard();
  board->Kill();
  const auto open = [this] {
    return GetParam() == Kind::Postgres ? board::OpenPostgres(cluster->Uri())
                                        : board::OpenSqlite((folder / "board.sqlite").string());
  };
  {
    const std::unique_ptr<board::Connection> db = open();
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

INSTANTIATE_TEST_SUITE_P(Databases, BoardLimitTest, ::testing::Values(Kind::Sqlite),
                         [](const ::testing::TestParamInfo<Kind>&) { return "SQLite"; });

}  // namespace
}  // namespace korrandel
