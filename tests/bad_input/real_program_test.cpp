// Bad maps through the real program, build/korrandel, in a virtual X server
// of its own (Xvfb): Enter pressed through XTest starts the game, the error
// message shows as a second window captioned "Korrandel", Enter on it ends the
// program with exit code 1. The message's words are checked by the offscreen
// cases of bad_input_test.cpp, which run the same code path; here it is the
// program itself, with the X11 platform, that must not crash, hang or grow.
#include <gtest/gtest.h>

// After GoogleTest: Xlib defines macros such as None that it uses as names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/bad_input/child_process.h"
#include "tests/bad_input/scratch_maps.h"
#include "tests/window/case_names.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPatience = std::chrono::seconds(20);  // for each thing awaited
constexpr auto kPollEvery = milliseconds(50);
constexpr auto kPlayFor = milliseconds(1000);  // a normal game, before it is closed
constexpr long kMarginKb = 8 * 1024;           // memory allowed beyond a normal game

bool WaitFor(const std::function<bool()>& done) {
  const auto until = Clock::now() + kPatience;
  while (Clock::now() < until) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  return done();
}

// A virtual X server on the display number it picks and reports through a
// pipe once it takes connections; one for the whole test program.
class VirtualServer {
 public:
  VirtualServer() {
    int ready[2];
    if (pipe(ready) != 0) {
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execl(KORRANDEL_XVFB, KORRANDEL_XVFB, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
            "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    const auto until = Clock::now() + kPatience;
    while (Clock::now() < until && number.find('\n') == std::string::npos) {
      if (poll(&wait, 1, static_cast<int>(kPollEvery.count())) > 0) {
        char buffer[16];
        const ssize_t got = read(ready[0], buffer, sizeof buffer);
        if (got <= 0) {
          break;
        }
        number.append(buffer, static_cast<std::size_t>(got));
      }
    }
    close(ready[0]);
    if (number.find('\n') != std::string::npos) {
      name = ":" + number.substr(0, number.find('\n'));
      display = XOpenDisplay(name.c_str());
    }
  }
  ~VirtualServer() {
    if (display != nullptr) {
      XCloseDisplay(display);
    }
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  Display* Connection() const { return display; }
  const std::string& Name() const { return name; }

  // Mapped top-level windows captioned "Korrandel": the game's window and
  // its message boxes.
  std::vector<Window> GameWindows() const {
    std::vector<Window> found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
      return found;
    }
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      char* caption = nullptr;
      if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable && XFetchName(display, children[i], &caption) != 0) {
        if (std::string(caption) == "Korrandel") {
          found.push_back(children[i]);
        }
        XFree(caption);
      }
    }
    XFree(children);
    return found;
  }

  void PressEnter(Window window) const {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, XK_Return);
    XTestFakeKeyEvent(display, code, True, 0);
    XFlush(display);
    std::this_thread::sleep_for(milliseconds(150));  // longer than a title tick
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
  }

  void Close(Window window) const {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
  }

 private:
  pid_t pid = -1;
  std::string name;
  Display* display = nullptr;
};

VirtualServer& Server() {
  static VirtualServer server;
  return server;
}

// The columns: the case's name; the change to the three good maps; whether
// the game plays (and is closed after a second) or shows an error message.
struct RealProgramCase {
  const char* name;
  Arrange arrange;
  bool plays;
};

struct Outcome {
  ChildResult result;
  bool windowOpened = false;
  int boxes = 0;  // message boxes seen at once
};

Outcome RunProgram(const RealProgramCase& c) {
  const VirtualServer& server = Server();
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  ChildOptions options;
  options.folder = folder.Path();
  options.settings = {{"QT_QPA_PLATFORM", "xcb"},
                      {"DISPLAY", server.Name()},
                      {"HOME", folder.Path().string()},
                      {"LSAN_OPTIONS", "suppressions=" KORRANDEL_LSAN_SUPPRESSIONS}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    const char* given = std::getenv(name);
    options.settings[name] = std::string(given != nullptr ? given : "") + ":exitcode=86";
  }

  Outcome outcome;
  ChildProcess program({KORRANDEL_PROGRAM}, options);
  Window window = 0;
  outcome.windowOpened = WaitFor([&] {
    const std::vector<Window> windows = server.GameWindows();
    window = windows.empty() ? 0 : windows.front();
    return window != 0;
  });
  if (outcome.windowOpened) {
    std::this_thread::sleep_for(milliseconds(300));
    server.PressEnter(window);
    if (c.plays) {
      std::this_thread::sleep_for(kPlayFor);
      outcome.boxes = static_cast<int>(server.GameWindows().size()) - 1;
      server.Close(window);
    } else {
      WaitFor([&] { return server.GameWindows().size() > 1; });
      std::this_thread::sleep_for(milliseconds(300));
      const std::vector<Window> windows = server.GameWindows();
      outcome.boxes = static_cast<int>(windows.size()) - 1;
      for (const Window box : windows) {
        if (box != window) {
          server.PressEnter(box);
        }
      }
    }
  }
  outcome.result = program.Finish();
  return outcome;
}

long NormalPeakKilobytes() {
  static const long peak = [] {
    const Outcome normal = RunProgram({"normal game", nullptr, true});
    EXPECT_EQ(normal.result.exitCode, 0) << Describe(normal.result);
    return normal.result.peakKilobytes;
  }();
  return peak;
}

class RealProgramTest : public ::testing::TestWithParam<RealProgramCase> {};

TEST_P(RealProgramTest, PlaysOrShowsOneMessageAndEnds) {
  ASSERT_NE(Server().Connection(), nullptr) << "Xvfb did not start";
  const RealProgramCase& c = GetParam();
  const long normalPeak = NormalPeakKilobytes();
  const Outcome outcome = RunProgram(c);
  const std::string account = Describe(outcome.result);
  ASSERT_TRUE(outcome.windowOpened) << account;
  ASSERT_FALSE(outcome.result.timedOut) << account;
  EXPECT_EQ(outcome.result.exitCode, c.plays ? 0 : 1) << account;
  EXPECT_EQ(outcome.boxes, c.plays ? 0 : 1) << account;
  EXPECT_LE(outcome.result.peakKilobytes, normalPeak + kMarginKb)
      << "a normal game peaks at " << normalPeak << " kB\n"
      << account;
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RealProgramTest,
    ::testing::Values(
        RealProgramCase{"men1 missing", RemoveMap("men1.map"), false},
        RealProgramCase{"men1 a folder", FolderInsteadOfMap("men1.map"), false},
        RealProgramCase{"men1 empty", WriteMap("men1.map", ""), false},
        RealProgramCase{"men1 with LF line ends", WriteMap("men1.map", MapOfLines(33, "\n")),
                        false},
        RealProgramCase{"men1 one line of 100 MB", WriteHugeLine("men1.map", 100 << 20), false},
        RealProgramCase{"men1 binary garbage", WriteMap("men1.map", Garbage(4096)), false},
        RealProgramCase{"men1 with no line end after the 33rd",
                        WriteMap("men1.map", MapOfLines(33, "\r\n", false)), true}),
    CaseName());

}  // namespace
}  // namespace korrandel
