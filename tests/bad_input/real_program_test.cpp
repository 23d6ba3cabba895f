// Bad maps through the real program, build/korrandel, in a virtual X server
// of its own (Xvfb): Enter pressed through XTest starts the game, the error
// message shows as a second window captioned "Korrandel", Enter on it ends the
// program with exit code 1. The message's words are checked by the offscreen
// cases of bad_input_test.cpp, which run the same code path; here it is the
// program itself, with the X11 platform, that must not crash, hang or grow.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/virtual_server.h"
#include "tests/bad_input/scratch_maps.h"
#include "tests/support/case_names.h"

// After GoogleTest: Xlib defines macros such as None that it uses as names.
#include <X11/keysym.h>

#include "harness/x11_screen.h"

namespace korrandel {
namespace {

// A normal game, before it is closed: the picture seen to change this often,
// each change a frame or more, some tens of frames in all.
constexpr int kPlayedChanges = 10;
constexpr long kMarginKb = 8 * 1024;  // memory allowed beyond a normal game

// A virtual X server and a connection to it; one for the whole test program.
class XServer {
 public:
  XServer() {
    if (!server.Name().empty()) {
      connection.emplace(server.Name().c_str());
    }
  }

  Display* Connection() const { return connection ? connection->Get() : nullptr; }
  const std::string& Name() const { return server.Name(); }

 private:
  x11::VirtualServer server{KORRANDEL_XVFB};
  std::optional<x11::Connection> connection;  // closed before the server ends
};

const XServer& Server() {
  static const XServer server;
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
  bool titleShown = false;
  bool played = false;  // seen to play, when it should
  int boxes = 0;        // message boxes seen at once
};

// The real program on the test's X server, in `folder`.
ChildOptions OnTheServer(const ScratchFolder& folder) {
  const XServer& server = Server();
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
  return options;
}

Outcome RunProgram(const RealProgramCase& c) {
  Display* display = Server().Connection();
  ScratchFolder folder;
  if (c.arrange) {
    c.arrange(folder.Path());
  }
  Outcome outcome;
  ChildProcess program({KORRANDEL_PROGRAM}, OnTheServer(folder));
  const Window window = x11::WaitForGameWindow(display);
  outcome.windowOpened = window != 0;
  if (outcome.windowOpened) {
    outcome.titleShown = x11::WaitForTitle(display, window);
    x11::PressKey(display, window, XK_Return);
    const auto boxShown = [display] { return x11::GameWindows(display).size() > 1; };
    if (c.plays) {
      // A map the game cannot read shows its message at the first frame,
      // which then waits for it: the picture would change no more.
      outcome.played = x11::WaitForPlay(display, window, kPlayedChanges, boxShown);
      outcome.boxes = static_cast<int>(x11::GameWindows(display).size()) - 1;
      x11::CloseWindow(display, window);
    } else {
      x11::WaitFor(boxShown);
      const std::vector<Window> windows = x11::GameWindows(display);
      outcome.boxes = static_cast<int>(windows.size()) - 1;
      for (const Window box : windows) {
        if (box != window) {
          x11::PressKey(display, box, XK_Return);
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
  EXPECT_TRUE(outcome.titleShown) << account;
  ASSERT_FALSE(outcome.result.timedOut) << account;
  EXPECT_EQ(outcome.result.exitCode, c.plays ? 0 : 1) << account;
  EXPECT_EQ(outcome.boxes, c.plays ? 0 : 1) << account;
  EXPECT_EQ(outcome.played, c.plays) << account;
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

// The window gone, by its close button or destroyed by another program
// (xdotool windowclose), on the title or during play: the program ends as
// closing ends it, with exit code 0, and leaves no window behind. The columns:
// the case's name; whether Enter starts a game first; whether the window is
// destroyed rather than closed.
struct WindowGoneCase {
  const char* name;
  bool playing;
  bool destroyed;
};

class WindowGoneTest : public ::testing::TestWithParam<WindowGoneCase> {};

TEST_P(WindowGoneTest, EndsTheProgramAsClosingDoes) {
  const WindowGoneCase& c = GetParam();
  Display* display = Server().Connection();
  ASSERT_NE(display, nullptr) << "Xvfb did not start";
  ScratchFolder folder;
  ChildProcess program({KORRANDEL_PROGRAM}, OnTheServer(folder));
  const Window window = x11::WaitForGameWindow(display);
  ASSERT_NE(window, 0u) << Describe(program.Stop(x11::kPatience));
  ASSERT_TRUE(x11::WaitForTitle(display, window)) << Describe(program.Stop(x11::kPatience));
  if (c.playing) {
    x11::PressKey(display, window, XK_Return);
    ASSERT_TRUE(x11::WaitForPlay(display, window, kPlayedChanges))
        << Describe(program.Stop(x11::kPatience));
  }
  if (c.destroyed) {
    x11::DestroyWindow(display, window);
  } else {
    x11::CloseWindow(display, window);
  }
  const ChildResult result = program.FinishWithin(x11::kPatience);
  const std::string account = Describe(result);
  ASSERT_FALSE(result.timedOut) << account;
  EXPECT_EQ(result.exitCode, 0) << account;
  EXPECT_TRUE(x11::GameWindows(display).empty()) << account;
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowGoneTest,
                         ::testing::Values(WindowGoneCase{"closed on the title", false, false},
                                           WindowGoneCase{"closed during play", true, false},
                                           WindowGoneCase{"destroyed on the title", false, true},
                                           WindowGoneCase{"destroyed during play", true, true}),
                         CaseName());

#ifdef KORRANDEL_EDITOR
// The stage editor's window destroyed by another program: the editor ends
// with exit code 0, as the game does, and leaves no window behind.
TEST(EditorWindowGoneTest, DestroyedItEndsTheEditor) {
  Display* display = Server().Connection();
  ASSERT_NE(display, nullptr) << "Xvfb did not start";
  ScratchFolder folder;
  ChildProcess editor({KORRANDEL_EDITOR, folder.Path().string()}, OnTheServer(folder));
  const auto editorWindow = [&] {
    for (const Window window : x11::TopLevelWindows(display, x11::Kind::Framed)) {
      if (x11::WindowName(display, window).starts_with("Korrandel")) {
        return window;
      }
    }
    return Window{0};
  };
  ASSERT_TRUE(x11::WaitFor([&] { return editorWindow() != 0; }));
  x11::DestroyWindow(display, editorWindow());
  const ChildResult result = editor.FinishWithin(x11::kPatience);
  const std::string account = Describe(result);
  ASSERT_FALSE(result.timedOut) << account;
  EXPECT_EQ(result.exitCode, 0) << account;
}
#endif

// SIGTERM ends the program at once, as it ends any program, also with SDL
// started for the sound (on SDL's silent output, which always opens) and the
// gamepads: SDL leaves the signals to the program.
TEST(SignalTest, TermEndsTheProgramWithItsSoundAndPads) {
  Display* display = Server().Connection();
  ASSERT_NE(display, nullptr) << "Xvfb did not start";
  ScratchFolder folder;
  ChildOptions options = OnTheServer(folder);
  options.settings["SDL_AUDIODRIVER"] = "dummy";
  ChildProcess program({KORRANDEL_PROGRAM}, options);
  ASSERT_NE(x11::WaitForGameWindow(display), 0u) << Describe(program.Stop(x11::kPatience));
  const ChildResult result = program.Stop(x11::kPatience);
  EXPECT_EQ(result.signal, SIGTERM) << Describe(result);
  EXPECT_FALSE(result.timedOut) << Describe(result);
}

// --no-sound opens no audio device: SDL's disk output, which writes its file
// as the device opens, writes nothing. Without it the file is there.
TEST(NoSoundTest, OpensNoAudioDevice) {
  Display* display = Server().Connection();
  ASSERT_NE(display, nullptr) << "Xvfb did not start";
  for (const bool noSound : {false, true}) {
    SCOPED_TRACE(noSound ? "--no-sound" : "with its sound");
    ScratchFolder folder;
    const std::string file = (folder.Path() / "sound.raw").string();
    ChildOptions options = OnTheServer(folder);
    options.settings["SDL_AUDIODRIVER"] = "disk";
    options.settings["SDL_DISKAUDIOFILE"] = file;
    std::vector<std::string> command = {KORRANDEL_PROGRAM};
    if (noSound) {
      command.emplace_back("--no-sound");
    }
    ChildProcess program(command, options);
    const Window window = x11::WaitForGameWindow(display);
    ASSERT_NE(window, 0u) << Describe(program.Stop(x11::kPatience));
    // The sound is opened, or not, before the first picture.
    ASSERT_TRUE(x11::WaitForTitle(display, window)) << Describe(program.Stop(x11::kPatience));
    const ChildResult result = program.Stop(x11::kPatience);
    EXPECT_EQ(std::filesystem::exists(file), !noSound) << Describe(result);
  }
}

}  // namespace
}  // namespace korrandel
