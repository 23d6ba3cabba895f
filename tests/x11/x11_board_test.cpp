// The real program sending its games to a real score board on a loopback
// port, in a virtual X server of its own with no window manager: a game
// played to its end on the shipped maps (nothing pressed: the ball takes one
// brick and is lost at the bar) enters the local table, goes to the board
// named in the settings, and once the board has verified it the program's
// table marks its row. With the board down (a port that takes the
// connection and never answers), the game waits in the queue on disk while
// the window goes on answering, and goes out once a board comes up there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness/board_process.h"
#include "harness/child_process.h"
#include "harness/virtual_server.h"
#include "records/score_table.h"

// After GoogleTest: Xlib defines macros such as None that it uses as names.
#include <X11/keysym.h>

#include "harness/x11_screen.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

// A scratch folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/korrandel-board-window-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~ScratchFolder() { fs::remove_all(path); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  fs::path path;
};

// A port on loopback that takes connections and never answers them: a board
// that hangs. Closed with the object, which resets what it held; kept from
// the programs the test starts, so that closing it frees the port.
class SilentPort {
 public:
  SilentPort() : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(fd, 16) == 0) {
      socklen_t size = sizeof address;
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
      port = ntohs(address.sin_port);
    }
  }
  ~SilentPort() { Close(); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  void Close() {
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }
  std::uint16_t Port() const { return port; }

 private:
  int fd;
  std::uint16_t port = 0;
};

// The board's own tries and looks back off up to a minute or more between
// them: what waits on them has minutes more than x11::WaitFor gives, as an
// outer limit only.
constexpr auto kBoardPatience = std::chrono::minutes(6);

// Starts of a board on a port just freed before the test gives up.
constexpr int kBoardStarts = 50;

bool Eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + kBoardPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) {
      return false;
    }
    std::this_thread::sleep_for(x11::kPollEvery);
  }
  return true;
}

// Whether the board on `port` has verified the first game sent to it.
bool Verified(std::uint16_t port) {
  return Http(port, "GET", "/receipts/1").body.find("\"verified\"") != std::string::npos;
}

// The top-level window captioned `caption`, or 0.
Window Captioned(Display* display, const std::string& caption) {
  for (const Window window : x11::TopLevelWindows(display)) {
    if (x11::WindowName(display, window) == caption) {
      return window;
    }
  }
  return 0;
}

class X11BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    ASSERT_TRUE(connection.Usable());
    display = connection.Get();
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      fs::copy_file(fs::path(KORRANDEL_MAPS) / name, game.path / name);
    }
    fs::create_directories(data / "korrandel");
  }

  // The program, sending to the board on `port`.
  void StartGame(std::uint16_t port) {
    fs::create_directories(game.path / ".config" / "korrandel");
    std::ofstream(game.path / ".config" / "korrandel" / "korrandel.conf")
        << "[board]\nurl=http://127.0.0.1:" << port << "\nsend=true\n";
    ChildOptions options = x11::GameOnDisplay(game.path);
    options.settings["DISPLAY"] = server.Name();
    program = std::make_unique<ChildProcess>(
        std::vector<std::string>{KORRANDEL_PROGRAM, "--lang", "en", "--zoom", "1"}, options);
    window = x11::WaitForGameWindow(display);
    ASSERT_NE(window, 0u) << "the window did not open";
    ASSERT_TRUE(x11::WaitForTitle(display, window)) << "the title picture did not show";
  }

  // Starts a game with nothing pressed, closes its "Game Over" box and
  // answers the name question; the table with the game's row is up then.
  void PlayAGameThatEntersTheTable() {
    x11::PressKey(display, window, XK_Return);
    Window box = 0;
    ASSERT_TRUE(x11::WaitFor([&] { return (box = Captioned(display, "Notice")) != 0; }))
        << "no Game Over box came";
    x11::PressKey(display, box, XK_Return);
    Window name = 0;
    ASSERT_TRUE(x11::WaitFor([&] { return (name = Captioned(display, "Best games")) != 0; }))
        << "no name question came";
    x11::PressKey(display, name, XK_Return);
    ASSERT_TRUE(x11::WaitFor([&] { return Table().rows.size() == 1; }))
        << "the game did not enter the table";
  }

  // The program's table as its file holds it.
  ScoreTable Table() const {
    std::ifstream file(data / "korrandel" / "scores.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return ReadScoreTable(text).table;
  }
  int Queued() const {
    int count = 0;
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(data / "korrandel" / "board-queue", none)) {
      count += entry.path().extension() == ".send" ? 1 : 0;
    }
    return count;
  }

  // Waits for the program to mark its row as the board said.
  bool MarkedVerified() const {
    return Eventually([&] {
      const ScoreTable table = Table();
      return table.rows.size() == 1 && table.rows[0].board == BoardMark::kVerified;
    });
  }

  // Closes the table the game's end showed; the window answers.
  void CloseTable() {
    Window table = 0;
    ASSERT_TRUE(x11::WaitFor([&] { return (table = Captioned(display, "Best games")) != 0; }))
        << "the table did not show";
    x11::PressKey(display, table, XK_Return);
    EXPECT_TRUE(x11::WaitFor([&] { return Captioned(display, "Best games") == 0; }))
        << "the table did not close";
    EXPECT_TRUE(x11::WaitForTitle(display, window)) << "the title did not come back";
  }

  void CloseGame() {
    x11::CloseWindow(display, window);
    const ChildResult result = program->FinishWithin(x11::kPatience);
    EXPECT_EQ(result.exitCode, 0) << Describe(result);
  }

  const x11::VirtualServer server{KORRANDEL_XVFB, "1280x1024x24"};
  const x11::Connection connection{server.Name().c_str()};
  Display* display = nullptr;
  ScratchFolder game;
  ScratchFolder boardFolder;
  const fs::path data = game.path / ".local" / "share";
  std::unique_ptr<ChildProcess> program;
  Window window = 0;
};

TEST_F(X11BoardTest, AGameThatEnteredTheTableIsVerifiedAndItsRowMarked) {
  BoardProcess board(boardFolder.path, {"--data", boardFolder.path.string()});
  StartGame(board.Port());
  PlayAGameThatEntersTheTable();
  ASSERT_FALSE(Table().rows[0].replay.empty()) << "the game's replay was not kept";
  // The game is sent in the background: the receipt is there once it came.
  EXPECT_TRUE(Eventually([&] { return Verified(board.Port()); }))
      << "the game did not reach the board";
  EXPECT_TRUE(MarkedVerified()) << "the program's table did not mark the game's row";
  EXPECT_NE(Http(board.Port(), "GET", "/tables").body.find("\"points\":10"), std::string::npos);
  CloseTable();
  CloseGame();
}

TEST_F(X11BoardTest, AGameWaitsInTheQueueWhileTheBoardIsDownAndGoesOnceItIsUp) {
  SilentPort down;
  ASSERT_NE(down.Port(), 0) << "no port to listen on";
  StartGame(down.Port());
  PlayAGameThatEntersTheTable();
  EXPECT_TRUE(x11::WaitFor([&] { return Queued() == 1; })) << "the game was not queued";
  // The send hangs; the window answers all the same: the table closes and
  // the title comes back.
  CloseTable();
  EXPECT_EQ(Queued(), 1);
  EXPECT_EQ(Table().rows[0].board, BoardMark::kNone);

  down.Close();
  // A connection of another program's may hold the port freed for a moment:
  // the board is started again, a few times, until it listens there.
  std::unique_ptr<BoardProcess> board;
  for (int tries = 0; tries < kBoardStarts && !board; ++tries) {
    try {
      board = std::make_unique<BoardProcess>(
          boardFolder.path,
          std::vector<std::string>{"--data", boardFolder.path.string(), "--listen",
                                   "127.0.0.1:" + std::to_string(down.Port())});
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
  ASSERT_TRUE(board) << "no board could listen on port " << down.Port();
  // The next try finds the board: the game goes, and its row is marked.
  EXPECT_TRUE(Eventually([&] { return Verified(board->Port()); }))
      << "the queued game did not reach the board";
  EXPECT_TRUE(MarkedVerified()) << "the program's table did not mark the game's row";
  EXPECT_EQ(Queued(), 0);
  CloseGame();
}

}  // namespace
}  // namespace korrandel
