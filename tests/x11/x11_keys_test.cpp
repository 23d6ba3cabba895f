// The window's keys through the real program in a virtual X server of its
// own, with no window manager to give the window the keyboard: the window
// takes it when shown, so that Ctrl+= zooms at once, with the pointer far
// from the window; Alt with the keypad's Enter, as the X server sends it,
// turns fullscreen on and off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "harness/child_process.h"
#include "harness/virtual_server.h"

// After GoogleTest: Xlib defines macros such as None that it uses as names.
#include <X11/keysym.h>

#include "harness/x11_screen.h"

namespace korrandel {
namespace {

namespace fs = std::filesystem;

// The virtual server's screen: ×2, a window over a thousand pixels high,
// must fit on it.
constexpr int kScreenWidth = 2048;
constexpr int kScreenHeight = 1536;

// A scratch folder holding the shipped maps, removed with the object.
class MapsFolder {
 public:
  MapsFolder() {
    char pattern[] = "/tmp/korrandel-keys-XXXXXX";
    path = mkdtemp(pattern);
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      fs::copy_file(fs::path(KORRANDEL_MAPS) / name, path / name);
    }
  }
  ~MapsFolder() { fs::remove_all(path); }
  MapsFolder(const MapsFolder&) = delete;
  MapsFolder& operator=(const MapsFolder&) = delete;

  fs::path path;
};

int Width(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes.width;
}

// The window with the keyboard: Qt gives it to the top-level window itself.
Window Focused(Display* display) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

// A key pressed with a modifier held, sent by XTest to whichever window has
// the keyboard.
void Chord(Display* display, KeySym modifier, KeySym key) {
  x11::SetKey(display, modifier, true);
  x11::PressKey(display, key);
  x11::SetKey(display, modifier, false);
}

TEST(X11KeysTest, TheShownWindowHasTheKeyboardAndAltKeypadEnterTogglesFullScreen) {
  const x11::VirtualServer server(
      KORRANDEL_XVFB, std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24");
  ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
  const x11::Connection connection(server.Name().c_str());
  ASSERT_TRUE(connection.Usable());
  Display* display = connection.Get();
  // The pointer in the far corner, away from the window at the top left, so
  // that the keys do not follow it there.
  XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, kScreenWidth - 1,
               kScreenHeight - 1);
  XFlush(display);

  MapsFolder folder;
  ChildOptions options = x11::GameOnDisplay(folder.path);
  options.settings["DISPLAY"] = server.Name();
  ChildProcess game({KORRANDEL_PROGRAM}, options);
  const Window window = x11::WaitForGameWindow(display);
  ASSERT_NE(window, 0u) << "the window did not open";
  EXPECT_TRUE(x11::WaitFor([&] { return Focused(display) == window; }))
      << "the window did not take the keyboard";
  ASSERT_TRUE(x11::WaitForTitle(display, window)) << "the title picture did not show";

  const int atOne = Width(display, window);
  Chord(display, XK_Control_L, XK_equal);
  EXPECT_TRUE(x11::WaitFor([&] { return Width(display, window) == 2 * atOne; }))
      << "Ctrl+= did not zoom the window: " << Width(display, window) << " wide";
  Chord(display, XK_Control_L, XK_minus);
  EXPECT_TRUE(x11::WaitFor([&] { return Width(display, window) == atOne; }));

  // No window manager makes the window fullscreen: the choice the game
  // keeps for the next run tells that it went fullscreen and back.
  const auto kept = [&](const char* fullScreen) {
    std::ifstream file(folder.path / ".config" / "korrandel" / "korrandel.conf");
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return text.find(std::string("fullScreen=") + fullScreen) != std::string::npos;
  };
  Chord(display, XK_Alt_L, XK_KP_Enter);
  EXPECT_TRUE(x11::WaitFor([&] { return kept("true"); }))
      << "Alt with the keypad's Enter did not turn fullscreen on";
  Chord(display, XK_Alt_L, XK_KP_Enter);
  EXPECT_TRUE(x11::WaitFor([&] { return kept("false"); }))
      << "Alt with the keypad's Enter did not turn fullscreen off";

  x11::CloseWindow(display, window);
  const ChildResult result = game.FinishWithin(x11::kPatience);
  EXPECT_EQ(result.exitCode, 0) << Describe(result);
}

}  // namespace
}  // namespace korrandel
