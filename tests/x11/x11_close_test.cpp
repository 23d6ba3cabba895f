// The window manager's close through the real program in a virtual X server
// of its own, with no window manager: sent to the game's window while the
// "Game Over" box is up, which Qt drops for a window that a modal box
// blocks, it ends the program all the same, with exit code 0, the game's
// replay kept as the box opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness/child_process.h"
#include "harness/virtual_server.h"

// After GoogleTest: Xlib defines macros such as None that it uses as names.
#include <X11/keysym.h>

#include "harness/x11_screen.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

// A scratch folder of empty maps, removed with the object: the ball, with
// no brick to turn it, misses the bar that stays where it starts.
class EmptyMapsFolder {
 public:
  EmptyMapsFolder() {
    char pattern[] = "/tmp/korrandel-close-XXXXXX";
    path = mkdtemp(pattern);
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      std::ofstream map(path / name, std::ios::binary);
      for (int row = 0; row < 33; ++row) {
        map << "0000000\r\n";
      }
    }
  }
  ~EmptyMapsFolder() { fs::remove_all(path); }
  EmptyMapsFolder(const EmptyMapsFolder&) = delete;
  EmptyMapsFolder& operator=(const EmptyMapsFolder&) = delete;

  fs::path path;
};

// The top-level window captioned `caption`, or 0.
Window Captioned(Display* display, const std::string& caption) {
  for (const Window window : x11::TopLevelWindows(display)) {
    if (x11::WindowName(display, window) == caption) {
      return window;
    }
  }
  return 0;
}

int Replays(const fs::path& folder) {
  int count = 0;
  std::error_code none;
  for (const auto& entry : fs::directory_iterator(folder, none)) {
    count += entry.path().extension() == ".replay" ? 1 : 0;
  }
  return count;
}

TEST(X11CloseTest, TheWindowManagersCloseDuringGameOverEndsTheProgram) {
  const x11::VirtualServer server(KORRANDEL_XVFB, "1280x1024x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const x11::Connection connection(server.Name().c_str());
  ASSERT_TRUE(connection.Usable());
  Display* display = connection.Get();

  EmptyMapsFolder folder;
  ChildOptions options = x11::GameOnDisplay(folder.path);
  options.settings["DISPLAY"] = server.Name();
  ChildProcess game({KORRANDEL_PROGRAM, "--lang", "en", "--zoom", "1"}, options);
  const Window window = x11::WaitForGameWindow(display);
  ASSERT_NE(window, 0u) << "the window did not open";
  x11::PressKey(display, window, XK_Return);
  // The box of the miss, titled in English.
  EXPECT_TRUE(x11::WaitFor([&] { return Captioned(display, "Notice") != 0; }))
      << "no Game Over box came";

  x11::CloseWindow(display, window);
  const ChildResult result = game.FinishWithin(x11::kPatience);
  EXPECT_EQ(result.exitCode, 0) << Describe(result);
  EXPECT_EQ(Replays(folder.path / ".local" / "share" / "korrandel" / "replays"), 1);
}

}  // namespace
}  // namespace korrandel
