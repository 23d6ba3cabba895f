// korrandel_screenshot: starts the game as its launcher does (a program in a
// working folder) in a virtual X server of its own, and takes pictures of the
// real window: the title, the settings panel, and a moment of play, with the
// bar steered after the ball. Then closes the window and expects exit code 0.
// scripts/screenshots makes the README's pictures with it; the install test
// runs the installed launcher's command with it.
//
// Usage: korrandel_screenshot [--play SECONDS] <program> <working folder>
//                             <output folder> [<Xvfb>]
// Writes title.png, option.png and play.png into the output folder; the play
// picture after SECONDS of play (20 unless told). Without Xvfb it uses
// $DISPLAY.

// Qt before Xlib, whose macros (Status, None, ...) clash with Qt's names.
#include <QImage>
#include <QString>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/virtual_server.h"
#include "harness/x11_screen.h"

namespace {

namespace x11 = korrandel::x11;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;
using x11::Shot;

constexpr auto kSteerEvery = milliseconds(10);  // under a frame of the game's 60 a second
constexpr int kPlaySeconds = 20;  // before the play picture: long enough to break a few bricks
constexpr auto kPlayAtMost = seconds(60);

// Colours as 0xRRGGBB.
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kBallFill = 0x970097;  // also the disc in the bar's middle
constexpr unsigned long kBarRed = 0xFF0000;
constexpr const char* kScreen = "800x600x24";  // the virtual X server's: pixels and bit depth

// Field geometry, in the field's pixels.
constexpr int kFieldSize = 512;
constexpr int kBarTop = 481;     // the bar's body, rows 481 to 495
constexpr int kBarBottom = 496;  // one past
constexpr int kSteerSlack = 6;   // pixels between ball and bar centre left alone

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) {
    ++failures;
  }
}

// Writes the picture as a PNG file; false when the picture is not 24-bit
// colour or the file could not be written.
bool SavePng(const Shot& shot, const std::filesystem::path& file) {
  if (!shot.Valid()) {
    return false;
  }
  QImage picture(shot.Width(), shot.Height(), QImage::Format_RGB32);
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      picture.setPixel(x, y, static_cast<QRgb>(0xFF000000u | shot.At(x, y)));
    }
  }
  return picture.save(QString::fromStdString(file.string()), "PNG");
}

// The field's top row in the window: the field fills the window's width below
// the menu bar. Its right white line, column 449, runs its whole height; the
// left one, column 62, too but where the ball or the bar covers it.
std::optional<int> FieldTop(const Shot& shot) {
  constexpr int kLeftLine = 62;
  constexpr int kRightLine = 449;
  constexpr int kCoveredAtMost = 64;  // rows of the left line: a ball and a bar, with room
  const int top = shot.Height() - kFieldSize;
  if (shot.Width() != kFieldSize || top < 0) {
    return std::nullopt;
  }
  int covered = 0;
  for (int y = top; y < shot.Height(); ++y) {
    if (shot.At(kRightLine, y) != kWhite) {
      return std::nullopt;
    }
    covered += shot.At(kLeftLine, y) == kWhite ? 0 : 1;
  }
  if (covered > kCoveredAtMost) {
    return std::nullopt;
  }
  return top;
}

// Centres of the ball's disc and of the bar, in field columns, where seen.
struct Positions {
  std::optional<int> ball;
  std::optional<int> ballRow;
  std::optional<int> bar;
};

Positions Find(const Shot& shot, int top) {
  Positions seen;
  long sumX = 0, sumY = 0, count = 0;
  int barLeft = kFieldSize, barRight = -1;
  for (int y = 0; y < kFieldSize; ++y) {
    const bool barRows = y >= kBarTop && y < kBarBottom;
    for (int x = 0; x < kFieldSize; ++x) {
      const unsigned long colour = shot.At(x, top + y);
      if (barRows && colour == kBarRed) {
        barLeft = std::min(barLeft, x);
        barRight = std::max(barRight, x);
      } else if (!barRows && colour == kBallFill) {
        sumX += x;
        sumY += y;
        ++count;
      }
    }
  }
  if (count > 0) {
    seen.ball = static_cast<int>(sumX / count);
    seen.ballRow = static_cast<int>(sumY / count);
  }
  if (barRight >= 0) {
    seen.bar = (barLeft + barRight) / 2;
  }
  return seen;
}

// A left click at (x, y) of the window.
void Click(Display* display, Window window, int x, int y) {
  XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
  XTestFakeButtonEvent(display, 1, True, 0);
  XTestFakeButtonEvent(display, 1, False, 0);
  XFlush(display);
}

// The open menu: a mapped pop-up window.
std::optional<Window> PopUp(Display* display) {
  const std::vector<Window> popUps = x11::TopLevelWindows(display, x11::Kind::PopUp);
  if (popUps.empty()) {
    return std::nullopt;
  }
  return popUps.back();
}

// The dialog over the game's window, if one is up.
std::optional<Window> Dialog(Display* display, Window game) {
  for (const Window window : x11::TopLevelWindows(display, x11::Kind::Framed)) {
    if (window != game) {
      return window;
    }
  }
  return std::nullopt;
}

void TakeShots(Display* display, const std::string& program, const std::string& folder,
               const std::filesystem::path& out, seconds playBeforeShot) {
  // The game's own texts, as the README shows them, whatever this machine's
  // locale.
  // It plays the maps of `folder`; what it keeps (its settings, scores and
  // replays) goes to a scratch folder, never among the maps.
  char scratch[] = "/tmp/korrandel-screenshot-XXXXXX";
  Check(mkdtemp(scratch) != nullptr, "a scratch folder for what the game keeps");
  struct Removed {
    std::filesystem::path path;
    ~Removed() { std::filesystem::remove_all(path); }
  } removed{scratch};
  korrandel::ChildOptions options = x11::GameOnDisplay(scratch);
  options.folder = folder;
  korrandel::ChildProcess game({program, "--lang", "ja"}, options);
  Window window = 0;
  Check(x11::WaitFor([&] {
          for (const Window found : x11::TopLevelWindows(display, x11::Kind::Framed)) {
            if (x11::WindowName(display, found) == x11::kGameCaption) {
              window = found;
            }
          }
          return window != 0;
        }),
        "the window opens");
  if (window == 0) {
    return;
  }
  x11::Focus(display, window);
  std::this_thread::sleep_for(milliseconds(700));
  {
    const Shot title(display, window);
    Check(title.Valid(), "the window can be read as 24-bit colour");
    Check(!FieldTop(title), "the title picture covers the field before the start");
    Check(SavePng(title, out / "title.png"), "title.png written");
  }

  // メニュー → option: a click on the menu bar's title, one on the middle of
  // the three items.
  Click(display, window, 20, 10);
  std::optional<Window> menu;
  Check(x11::WaitFor([&] {
          menu = PopUp(display);
          return menu.has_value();
        }),
        "the menu opens");
  if (menu) {
    std::this_thread::sleep_for(milliseconds(300));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, *menu, &attributes);
    Click(display, *menu, attributes.width / 2, attributes.height / 2);
    std::this_thread::sleep_for(milliseconds(500));
    const Shot option(display, window);
    Check(SavePng(option, out / "option.png"), "option.png written");
  }

  // Enter starts the game; the bar follows the ball until the picture is
  // taken. A message box (a lost ball, a stage cleared) is answered with
  // Enter, and after a Game Over Enter starts again.
  x11::Focus(display, window);
  x11::PressKey(display, XK_Return);
  const auto start = Clock::now();
  bool taken = false;
  bool seenField = false;
  KeySym held = NoSymbol;
  while (!taken && Clock::now() - start < kPlayAtMost) {
    if (const std::optional<Window> box = Dialog(display, window)) {
      if (held != NoSymbol) {
        x11::SetKey(display, held, false);
        held = NoSymbol;
      }
      std::printf("a message box is up: answered with Enter\n");
      std::this_thread::sleep_for(milliseconds(200));
      x11::PressKey(display, *box, XK_Return);
      std::this_thread::sleep_for(milliseconds(300));
      x11::Focus(display, window);
      continue;
    }
    const Shot shot(display, window);
    const std::optional<int> top = FieldTop(shot);
    if (!top) {
      if (seenField) {
        x11::PressKey(display, XK_Return);  // the title picture again after a Game Over
      }
      std::this_thread::sleep_for(x11::kPollEvery);
      continue;
    }
    seenField = true;
    const Positions seen = Find(shot, *top);
    if (Clock::now() - start >= playBeforeShot && seen.ballRow && *seen.ballRow > 200 &&
        *seen.ballRow < 380) {
      taken = SavePng(shot, out / "play.png");
      break;
    }
    KeySym want = NoSymbol;
    if (seen.ball && seen.bar) {
      const int gap = *seen.ball - *seen.bar;
      want = gap > kSteerSlack ? XK_Right : gap < -kSteerSlack ? XK_Left : NoSymbol;
    }
    if (want != held) {
      if (held != NoSymbol) {
        x11::SetKey(display, held, false);
      }
      if (want != NoSymbol) {
        x11::SetKey(display, want, true);
      }
      held = want;
    }
    std::this_thread::sleep_for(kSteerEvery);
  }
  if (held != NoSymbol) {
    x11::SetKey(display, held, false);
  }
  Check(seenField, "Enter starts the game: the field's two white lines show");
  Check(taken, "play.png written");

  x11::CloseWindow(display, window);
  const std::optional<int> closed = game.FinishWithin(x11::kPatience).exitCode;
  Check(closed == 0, "closing the window ends the program with exit code 0 (got " +
                         (closed ? std::to_string(*closed) : std::string("none")) + ")");
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int playSeconds = kPlaySeconds;
  if (args.size() >= 2 && args[0] == "--play") {
    playSeconds = std::atoi(args[1].c_str());
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 3 && args.size() != 4) {
    std::fprintf(stderr,
                 "usage: %s [--play SECONDS] <program> <working folder> <output folder> "
                 "[<path of Xvfb>]\n",
                 argv[0]);
    return 2;
  }
  std::optional<x11::VirtualServer> server;
  if (args.size() == 4) {
    server.emplace(args[3], kScreen);
    if (server->Name().empty()) {
      std::fprintf(stderr, "%s did not start\n", args[3].c_str());
      return 2;
    }
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  const x11::Connection connection(nullptr);
  if (!connection.Usable()) {
    return 2;
  }
  std::error_code ignored;
  std::filesystem::create_directories(args[2], ignored);
  TakeShots(connection.Get(), std::filesystem::absolute(args[0]).string(),
            std::filesystem::absolute(args[1]).string(), args[2], seconds(playSeconds));
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
