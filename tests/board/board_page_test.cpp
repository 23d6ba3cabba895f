// The game's page as the board serves it: the real korrandel-board on a
// loopback port, given a page folder the test lays out (files of each kind
// the page is made of, a folder without a page, a hidden file, and links
// that lead inside the folder and out of it) beside a secret file outside.
// Each file is served with its type and an ETag, a folder is never listed,
// and no path, however it is spelt or linked, reaches the secret; the board's
// tables link each game on the game's own maps to the page playing it, and
// carry no such link when the board serves no page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/pages.h"
#include "board/store.h"
#include "harness/board_process.h"
#include "tests/support/case_names.h"

namespace korrandel {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

const std::filesystem::path kGolden =
    std::filesystem::path(KORRANDEL_FIXTURES) / "replays" / "won-on-shipped-maps-format-2.replay";

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

constexpr const char* kSecret = "the secret outside the page";

// In a scratch folder: page/, the page; secret.txt and page-also/secret.txt
// beside it, which no request may read.
class BoardPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("korrandel-board-page-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    page = folder / "page";
    for (const char* name :
         {"index.html", "korrandel.js", "korrandel.wasm", "page.css", "title.png", "ipag.ttf",
          "other.otf", "korrandel.data", "IPA_Font_License.txt", "notes.unknown", "sub/index.html",
          "sub/deeper.js", ".hidden", "%2e%2e"}) {
      Write(page / name, std::string("file ") + name);
    }
    std::filesystem::create_directories(page / "empty");
    Write(folder / "secret.txt", kSecret);
    Write(folder / "page-also" / "secret.txt", kSecret);
    std::filesystem::create_symlink("page.css", page / "link.css");
    std::filesystem::create_symlink("../secret.txt", page / "out.txt");
    std::filesystem::create_symlink(folder / "secret.txt", page / "absolute.txt");
    std::filesystem::create_symlink("../page-also/secret.txt", page / "beside.txt");
    std::filesystem::create_directory_symlink("..", page / "up");
  }
  void TearDown() override {
    board.reset();
    std::filesystem::remove_all(folder);
  }

  void StartBoard(const std::vector<std::string>& more) {
    std::vector<std::string> arguments{"--data", (folder / "data").string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    board = std::make_unique<BoardProcess>(folder, arguments);
  }
  std::uint16_t Port() const { return board->Port(); }

  std::filesystem::path folder;
  std::filesystem::path page;
  std::unique_ptr<BoardProcess> board;
};

// What each request for the page is answered with. Columns: the target
// as sent, the status, the type served, and the file served ("" for none).
struct ServedCase {
  const char* target;
  int status;
  const char* type;
  const char* file;
};

const ServedCase kServed[] = {
    {"/play/", 200, "text/html; charset=utf-8", "index.html"},
    {"/play/index.html", 200, "text/html; charset=utf-8", "index.html"},
    {"/play/?replay=/replays/1", 200, "text/html; charset=utf-8", "index.html"},
    {"/play/korrandel.js", 200, "text/javascript; charset=utf-8", "korrandel.js"},
    {"/play/korrandel.wasm", 200, "application/wasm", "korrandel.wasm"},
    {"/play/page.css", 200, "text/css; charset=utf-8", "page.css"},
    {"/play/title.png", 200, "image/png", "title.png"},
    {"/play/ipag.ttf", 200, "font/ttf", "ipag.ttf"},
    {"/play/other.otf", 200, "font/otf", "other.otf"},
    {"/play/korrandel.data", 200, "application/octet-stream", "korrandel.data"},
    {"/play/IPA_Font_License.txt", 200, "text/plain; charset=utf-8", "IPA_Font_License.txt"},
    {"/play/notes.unknown", 200, "application/octet-stream", "notes.unknown"},
    {"/play/sub/", 200, "text/html; charset=utf-8", "sub/index.html"},
    {"/play/sub/deeper.js", 200, "text/javascript; charset=utf-8", "sub/deeper.js"},
    {"/play/link.css", 200, "text/css; charset=utf-8", "page.css"},
    // The name "%2e%2e" itself, once the target is decoded once.
    {"/play/%252e%252e", 200, "application/octet-stream", "%2e%2e"},
    {"/play/missing.js", 404, "", ""},
    {"/play/empty/", 404, "", ""},
    {"/play/empty", 404, "", ""},
    {"/play/sub", 404, "", ""},
    {"/play/.hidden", 404, "", ""},
    {"/play/../secret.txt", 404, "", ""},
    {"/play/%2e%2e/secret.txt", 404, "", ""},
    {"/play/%2E%2E/secret.txt", 404, "", ""},
    {"/play/sub/../../secret.txt", 404, "", ""},
    {"/play/sub/%2e%2e/%2e%2e/secret.txt", 404, "", ""},
    {"/play/..%2fsecret.txt", 404, "", ""},
    {"/play/..%5csecret.txt", 404, "", ""},
    {"/play/./index.html", 404, "", ""},
    {"/play//index.html", 404, "", ""},
    // The path ends at a NUL as the server decodes it: no type is taken
    // from past it.
    {"/play/index.html%00.png", 200, "text/html; charset=utf-8", "index.html"},
    {"/play/%00", 200, "text/html; charset=utf-8", "index.html"},
    {"/play/secret.txt%00/../../secret.txt", 404, "", ""},
    {"/play/out.txt", 404, "", ""},
    {"/play/absolute.txt", 404, "", ""},
    {"/play/beside.txt", 404, "", ""},
    {"/play/up/secret.txt", 404, "", ""},
    {"/playful", 404, "", ""},
};

TEST_F(BoardPageTest, ServesThePagesFilesAndNothingOutsideItsFolder) {
  StartBoard({"--page", page.string()});
  for (const ServedCase& c : kServed) {
    const HttpAnswer answer = Http(Port(), "GET", c.target);
    EXPECT_EQ(answer.status, c.status) << c.target;
    EXPECT_THAT(answer.body, Not(HasSubstr(kSecret))) << c.target;
    if (c.status == 200) {
      EXPECT_EQ(answer.Header("Content-Type"), c.type) << c.target;
      EXPECT_EQ(answer.body, Bytes(page / c.file)) << c.target;
      EXPECT_EQ(answer.Header("X-Content-Type-Options"), "nosniff") << c.target;
      EXPECT_EQ(answer.Header("Cache-Control"), "no-cache") << c.target;
      EXPECT_THAT(answer.Header("ETag"), ::testing::MatchesRegex("\".+\"")) << c.target;
    }
  }
}

TEST_F(BoardPageTest, LetsThePageRunItsOwnProgramAndNothingElse) {
  StartBoard({"--page", page.string()});
  const std::string policy = Http(Port(), "GET", "/play/").Header("Content-Security-Policy");
  EXPECT_THAT(policy, HasSubstr("default-src 'self'"));
  EXPECT_THAT(policy, HasSubstr("script-src 'self' 'wasm-unsafe-eval'"));
  EXPECT_THAT(policy, Not(HasSubstr("unsafe-inline")));
  // The board's own page runs no script at all.
  EXPECT_THAT(Http(Port(), "GET", "/").Header("Content-Security-Policy"),
              HasSubstr("default-src 'none'"));
}

TEST_F(BoardPageTest, SendsThePagesFolderOnWithItsQuery) {
  StartBoard({"--page", page.string()});
  // Columns: the target, where it is sent.
  const std::pair<const char*, const char*> kSentOn[] = {
      {"/play", "/play/"},
      {"/play?replay=/replays/1", "/play/?replay=/replays/1"},
      {"/play?trace&replay=%2Freplays%2F2", "/play/?trace&replay=/replays/2"},
      {"/play?lang=ja&x=a%20b%26c", "/play/?lang=ja&x=a%20b%26c"},
      {"/play?a_b=c~d.e-f", "/play/?a_b=c~d.e-f"},
      {"/play?name=%E3%81%82%22", "/play/?name=%E3%81%82%22"},
  };
  for (const auto& [target, location] : kSentOn) {
    const HttpAnswer answer = Http(Port(), "GET", target);
    EXPECT_EQ(answer.status, 301) << target;
    EXPECT_EQ(answer.Header("Location"), location) << target;
  }
}

TEST_F(BoardPageTest, AnswersAFileUnchangedWithNotModifiedUntilItChanges) {
  StartBoard({"--page", page.string()});
  const HttpAnswer first = Http(Port(), "GET", "/play/korrandel.js");
  const std::string tag = first.Header("ETag");
  ASSERT_FALSE(tag.empty());
  const HttpAnswer again =
      Http(Port(), "GET", "/play/korrandel.js", "", -1, "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(again.status, 304);
  EXPECT_EQ(again.body, "");
  EXPECT_EQ(again.Header("ETag"), tag);
  EXPECT_EQ(
      Http(Port(), "GET", "/play/korrandel.js", "", -1, "If-None-Match: \"other\"\r\n").status,
      200);
  // Another tag's file is not this one.
  EXPECT_EQ(Http(Port(), "GET", "/play/page.css", "", -1, "If-None-Match: " + tag + "\r\n").status,
            200);
  Write(page / "korrandel.js", "built again, longer than before");
  const HttpAnswer changed =
      Http(Port(), "GET", "/play/korrandel.js", "", -1, "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "built again, longer than before");
  EXPECT_NE(changed.Header("ETag"), tag);
}

TEST_F(BoardPageTest, TakesTheHeadOfAFileButNothingSentToIt) {
  StartBoard({"--page", page.string()});
  const HttpAnswer head = Http(Port(), "HEAD", "/play/korrandel.wasm");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.Header("Content-Type"), "application/wasm");
  EXPECT_EQ(head.body, "");
  EXPECT_EQ(Http(Port(), "POST", "/play/index.html", "x").status, 405);
  EXPECT_EQ(Http(Port(), "PUT", "/play/index.html", "x").status, 405);
  EXPECT_EQ(Bytes(page / "index.html"), "file index.html");
}

TEST_F(BoardPageTest, LinksEachGameToThePagePlayingItsReplay) {
  StartBoard({"--page", page.string()});
  const HttpAnswer sent = Http(Port(), "POST", "/replays?name=linked", Bytes(kGolden));
  ASSERT_EQ(sent.status, 202);
  ASSERT_THAT(Settled(Port(), ReceiptIn(sent.body)).body, HasSubstr("\"state\":\"verified\""));
  EXPECT_THAT(Http(Port(), "GET", "/").body,
              HasSubstr("<td><a href=\"/play/?replay=/replays/1\">play</a> "
                        "<a href=\"/replays/1\" download>replay</a></td>"));
  EXPECT_THAT(Http(Port(), "GET", "/tables").body,
              HasSubstr("\"replay\":\"/replays/1\",\"play\":\"/play/?replay=/replays/1\"}"));
  // Followed, the replay's link keeps a file named after the board's game.
  const HttpAnswer replay = Http(Port(), "GET", "/replays/1");
  EXPECT_EQ(replay.body, Bytes(kGolden));
  EXPECT_EQ(replay.Header("Content-Disposition"),
            "attachment; filename=\"korrandel-board-1.replay\"");
}

TEST_F(BoardPageTest, ServesNoPageAndLinksNoneWithoutIt) {
  StartBoard({"--page", page.string(), "--no-page"});
  const HttpAnswer sent = Http(Port(), "POST", "/replays?name=unlinked", Bytes(kGolden));
  ASSERT_EQ(sent.status, 202);
  ASSERT_THAT(Settled(Port(), ReceiptIn(sent.body)).body, HasSubstr("\"state\":\"verified\""));
  const HttpAnswer tables = Http(Port(), "GET", "/");
  EXPECT_THAT(tables.body, HasSubstr("<a href=\"/replays/1\" download>replay</a>"));
  EXPECT_THAT(tables.body, Not(HasSubstr("/play")));
  EXPECT_THAT(Http(Port(), "GET", "/tables").body, Not(HasSubstr("/play")));
  EXPECT_EQ(Http(Port(), "GET", "/play/").status, 404);
  EXPECT_EQ(Http(Port(), "GET", "/play/index.html").status, 404);
  EXPECT_EQ(Http(Port(), "GET", "/play").status, 404);
}

TEST_F(BoardPageTest, ServesThePageInstalledBesideItUnlessToldNot) {
  // An install's layout: the board in bin/, the game's maps and its page
  // in share/korrandel/.
  const std::filesystem::path prefix = folder / "prefix";
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::copy_file(KORRANDEL_BOARD, prefix / "bin" / "korrandel-board");
  std::filesystem::create_directories(prefix / "share" / "korrandel" / "maps");
  for (const char* map : {"men1.map", "men2.map", "men3.map"}) {
    std::filesystem::copy_file(std::filesystem::path(KORRANDEL_MAPS) / map,
                               prefix / "share" / "korrandel" / "maps" / map);
  }
  for (const char* file : {"index.html", "korrandel.wasm"}) {
    Write(prefix / "share" / "korrandel" / "page" / file, Bytes(page / file));
  }
  const std::filesystem::path installed = prefix / "bin" / "korrandel-board";
  board = std::make_unique<BoardProcess>(
      folder, std::vector<std::string>{"--data", (folder / "data").string()}, installed);
  EXPECT_EQ(Http(Port(), "GET", "/play/korrandel.wasm").body, Bytes(page / "korrandel.wasm"));
  board.reset();
  board = std::make_unique<BoardProcess>(
      folder, std::vector<std::string>{"--data", (folder / "data").string(), "--no-page"},
      installed);
  EXPECT_EQ(Http(Port(), "GET", "/play/korrandel.wasm").status, 404);
}

TEST_F(BoardPageTest, RefusesToStartOnAFolderWithoutAPage) {
  for (const std::filesystem::path& where : {page / "empty", folder / "nowhere"}) {
    try {
      StartBoard({"--page", where.string()});
      FAIL() << "a board started on " << where;
    } catch (const std::runtime_error& error) {
      EXPECT_THAT(error.what(), HasSubstr("holds no index.html")) << where;
    }
  }
}

// The tables as the board writes them, without a server: a player's own
// set is not one the page carries, so its games get no link to it.
TEST(BoardPagesTest, LinksOnlyTheGamesOnTheGamesOwnSetsToThePage) {
  board::RankedGame game;
  game.replay = 7;
  game.name = "someone";
  game.points = 10;
  game.overallRank = 2;
  game.speedRank = 1;
  const std::vector<board::SetTable> shipped{{{"0123456789abcdef", "", true}, {game}}};
  const std::vector<board::SetTable> own{{{"fedcba9876543210", "mine", false}, {game}}};
  // Columns: the tables, whether the page is served, the links to it.
  struct LinkCase {
    const std::vector<board::SetTable>* tables;
    bool playable;
    bool linked;
  };
  const LinkCase kLinks[] = {
      {&shipped, true, true},
      {&shipped, false, false},
      {&own, true, false},
      {&own, false, false},
  };
  for (const LinkCase& c : kLinks) {
    const bool html = board::TablesPage(*c.tables, c.playable).find("/play/?replay=/replays/7") !=
                      std::string::npos;
    const bool json =
        board::TablesJson(*c.tables, c.playable).find("\"play\":\"/play/?replay=/replays/7\"") !=
        std::string::npos;
    EXPECT_EQ(html, c.linked) << c.tables->front().set.name << " " << c.playable;
    EXPECT_EQ(json, c.linked) << c.tables->front().set.name << " " << c.playable;
  }
  // Each table with its own ranks beside its links: second over all
  // speeds, first at its own.
  const std::string json = board::TablesJson(shipped, true);
  EXPECT_THAT(json, HasSubstr("\"best\":[{\"rank\":2,\"name\":\"someone\""));
  EXPECT_THAT(json, HasSubstr("\"ball_speed\":0,\"best\":[{\"rank\":1,\"name\":\"someone\""));
  const std::string html = board::TablesPage(shipped, true);
  const std::string heads =
      "<table><tr><th>Rank</th><th>Name</th><th>Points</th><th>Stages</th><th>Time</th>"
      "<th>Speeds</th><th>Date</th><th>Replay</th></tr>\n";
  EXPECT_THAT(html, HasSubstr("<h3>All speeds</h3>\n" + heads + "<tr><td>2</td>"));
  EXPECT_THAT(html, HasSubstr("<h3>Bar speed 0, ball speed 0</h3>\n" + heads + "<tr><td>1</td>"));
}

}  // namespace
}  // namespace korrandel
