// Smoke test of the real program in a real X server: starts build/korrandel
// in a scratch folder with small stage maps, presses Enter, and checks the
// pixels of the window on screen: the field's colours, the two white lines,
// the score digits and the bar. Then takes the keyboard away from the window
// and expects the pause's band on screen, gives it back with P and expects
// the band gone, and makes the window twice as large with Ctrl+=. Then closes
// the window and expects exit code 0. A second run with a broken map expects
// the error message and exit code 1.
//
// Usage: x11_smoke <path of korrandel> [<path of Xvfb>]
// With Xvfb given, it starts its own virtual X server on a display number
// that the server picks itself (so that parallel runs never collide);
// otherwise it uses $DISPLAY.

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/virtual_server.h"
#include "harness/x11_screen.h"

namespace {

using korrandel::x11::GameWindows;
using korrandel::x11::PressKey;
using korrandel::x11::Shot;
using korrandel::x11::WaitFor;

// Colours as 0xRRGGBB.
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kGrey = 0xC1C1C1;  // the sprite sheet's background
constexpr unsigned long kCyan = 0x00FFFF;  // the digits
constexpr unsigned long kBarRed = 0xFF0000;
constexpr unsigned long kYellow = 0xFFFF00;  // "SCORE"
constexpr unsigned long kBlack = 0x000000;   // the pause's band
constexpr std::array<unsigned long, 6> kBrickFaces{0x0000CB, 0xCB0000, 0x0088CB,
                                                   0x00CB88, 0x8800CB, 0x333333};

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) {
    ++failures;
  }
}

// Column 0 of rows 3 to 8 holds the codes 1 to 6, out of the ball's reach.
std::string StageMap(bool broken) {
  std::string map;
  for (int row = 0; row < 33; ++row) {
    if (broken && row == 11) {
      map += "000000000\r\n";  // nine characters: one too many
      continue;
    }
    map += row >= 3 && row <= 8 ? std::to_string(row - 2) + "000000" : "0000000";
    map += "\r\n";
  }
  return map;
}

// The program under test, in its own scratch folder of stage maps.
class Game {
 public:
  Game(const std::string& program, bool brokenMap)
      : folder(MakeFolder(brokenMap)), process({program}, korrandel::x11::GameOnDisplay(folder)) {}
  ~Game() { std::filesystem::remove_all(folder); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The exit code once the program has ended by itself, if it did in time.
  std::optional<int> ExitCode() { return process.FinishWithin(korrandel::x11::kPatience).exitCode; }

 private:
  static std::filesystem::path MakeFolder(bool brokenMap) {
    char pattern[] = "/tmp/korrandel-smoke-XXXXXX";
    const std::filesystem::path made = mkdtemp(pattern);
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      std::ofstream(made / name, std::ios::binary) << StageMap(brokenMap);
    }
    return made;
  }

  std::filesystem::path folder;
  korrandel::ChildProcess process;
};

// The field's top-left corner in the window: the left white line is the
// column x 62 of the field, white from the field's top row down, and the right
// one lies 387 pixels to its right.
std::optional<std::pair<int, int>> FindField(const Shot& shot) {
  constexpr int kRun = 400;  // of the 512 rows, more than any other white run
  for (int x = 0; x + 387 < shot.Width(); ++x) {
    for (int top = 0; top + kRun <= shot.Height(); ++top) {
      if (shot.At(x, top) != kWhite || (top > 0 && shot.At(x, top - 1) == kWhite)) {
        continue;
      }
      bool lines = true;
      for (int y = top; y < top + kRun && lines; ++y) {
        lines = shot.At(x, y) == kWhite && shot.At(x + 387, y) == kWhite;
      }
      if (lines) {
        return std::pair{x - 62, top};
      }
    }
  }
  return std::nullopt;
}

void PlayAndLook(Display* display, const std::string& program) {
  Game game(program, false);
  const Window window = korrandel::x11::WaitForGameWindow(display);
  Check(window != 0, "the window opens");
  if (window == 0) {
    return;
  }
  // The title picture first: no field lines yet.
  Check(korrandel::x11::WaitForTitle(display, window), "the title picture shows");
  {
    const Shot title(display, window);
    Check(title.Valid(), "the window can be read as 24-bit colour");
    Check(!FindField(title), "the title picture covers the field before the start");
  }

  PressKey(display, window, XK_Return);
  std::optional<std::pair<int, int>> origin;
  Check(WaitFor([&] {
          const Shot shot(display, window);
          origin = FindField(shot);
          return origin.has_value();
        }),
        "Enter starts the game: the field's two white lines show");
  if (!origin) {
    return;
  }
  const auto [ox, oy] = *origin;
  // What a frame of play shows, each part with its words; the first frame on
  // screen may come before the score label's own picture, so the window is
  // looked at until they all show, or the patience runs out.
  std::vector<std::pair<bool, std::string>> seen;
  WaitFor([&] {
    const Shot shot(display, window);
    const auto count = [&](int x, int y, int w, int h, unsigned long colour) {
      return shot.Count(ox + x, oy + y, w, h, colour);
    };
    seen.clear();
    seen.emplace_back(count(62, 20, 1, 492, kWhite) == 492 && count(449, 0, 1, 512, kWhite) == 512,
                      "white lines at x 62 and 449");
    for (int code = 1; code <= 6; ++code) {
      const int row = code + 2;
      seen.emplace_back(
          count(8, 16 * row + 4, 48, 8, kBrickFaces[static_cast<std::size_t>(code - 1)]) == 48 * 8,
          "brick of code " + std::to_string(code) + " in row " + std::to_string(row));
    }
    seen.emplace_back(count(0, 16 * 20, 62, 16, kGrey) == 62 * 16,
                      "an empty cell is background grey");
    for (const int x : {16, 32, 48}) {
      seen.emplace_back(count(x, 20, 16, 16, kCyan) > 5 && count(x, 20, 16, 16, kGrey) > 100,
                        "score digit at x " + std::to_string(x));
    }
    seen.emplace_back(count(0, 0, 62, 20, kYellow) > 20, "the score label above the digits");
    seen.emplace_back(count(303, 481, 64, 15, kBarRed) > 20, "the bar at (300, 480)");
    seen.emplace_back(count(300, 480, 3, 16, kGrey) == 48, "the bar's three background columns");
    return std::all_of(seen.begin(), seen.end(), [](const auto& part) { return part.first; });
  });
  std::printf("field at (%d, %d)\n", ox, oy);
  for (const auto& [ok, what] : seen) {
    Check(ok, what);
  }

  // Another window takes the keyboard: the game pauses, its band over the
  // field's empty middle rows; P, back in the game's window, plays on.
  const auto band = [&] {
    const Shot now(display, window);
    return now.Count(ox + 100, oy + 220, 300, 8, kBlack);
  };
  const Window other =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 0, 100, 100, 0, 0, 0);
  XMapWindow(display, other);
  XSync(display, False);
  // The keyboard can go only to a window on screen.
  WaitFor([&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, other, &attributes);
    return attributes.map_state == IsViewable;
  });
  korrandel::x11::Focus(display, other);
  Check(WaitFor([&] { return band() == 300 * 8; }),
        "losing the keyboard pauses the game: the band shows");
  PressKey(display, window, XK_p);
  Check(WaitFor([&] { return band() == 0; }), "P plays on: the band is gone");
  XDestroyWindow(display, other);
  XSync(display, False);

  // Ctrl+= (Ctrl+Plus without Shift): the whole window twice as large (and
  // taller than the screen, so its size is asked for, not its picture).
  const auto width = [&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes.width;
  };
  const int widthAtOne = width();
  korrandel::x11::Focus(display, window);
  korrandel::x11::SetKey(display, XK_Control_L, true);
  PressKey(display, XK_equal);
  korrandel::x11::SetKey(display, XK_Control_L, false);
  Check(WaitFor([&] { return width() == 2 * widthAtOne; }),
        "Ctrl+= makes the window twice as wide (" + std::to_string(widthAtOne) + " at x1)");

  // Closing the window ends the program with exit code 0.
  korrandel::x11::CloseWindow(display, window);
  const std::optional<int> closed = game.ExitCode();
  Check(closed == 0, "closing the window ends the program with exit code 0 (got " +
                         (closed ? std::to_string(*closed) : std::string("none")) + ")");
}

void BrokenMap(Display* display, const std::string& program) {
  Game game(program, true);
  const Window window = korrandel::x11::WaitForGameWindow(display);
  Check(window != 0, "the window opens on a broken map");
  if (window == 0) {
    return;
  }
  Check(korrandel::x11::WaitForTitle(display, window), "the title picture shows");
  PressKey(display, window, XK_Return);
  // The error message is a second window captioned "Korrandel".
  Window box = 0;
  Check(WaitFor([&] {
          for (const Window found : GameWindows(display)) {
            if (found != window) {
              box = found;
            }
          }
          return box != 0;
        }),
        "the broken map shows an error message");
  if (box == 0) {
    return;
  }
  PressKey(display, box, XK_Return);
  const std::optional<int> failed = game.ExitCode();
  Check(failed == 1, "after the error message the program ends with exit code 1 (got " +
                         (failed ? std::to_string(*failed) : std::string("none")) + ")");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <path of korrandel> [<path of Xvfb>]\n", argv[0]);
    return 2;
  }
  std::optional<korrandel::x11::VirtualServer> server;
  if (argc == 3) {
    // Large enough for the window at x2, which a smaller screen would not
    // take.
    server.emplace(argv[2], "2048x1536x24");
    if (server->Name().empty()) {
      std::fprintf(stderr, "%s did not start\n", argv[2]);
      return 2;
    }
    setenv("DISPLAY", server->Name().c_str(), 1);
    std::printf("virtual X server on %s\n", server->Name().c_str());
  }
  const korrandel::x11::Connection connection(nullptr);
  if (!connection.Usable()) {
    return 2;
  }
  // The game runs in its own scratch folder.
  const std::string program = std::filesystem::absolute(argv[1]).string();
  PlayAndLook(connection.Get(), program);
  BrokenMap(connection.Get(), program);
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
