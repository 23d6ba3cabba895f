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

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kPatience = seconds(20);  // for each thing awaited
constexpr auto kPollEvery = milliseconds(50);
constexpr auto kSteerEvery = milliseconds(10);  // under a frame of the game's 60 a second
constexpr int kPlaySeconds = 20;  // before the play picture: long enough to break a few bricks
constexpr auto kPlayAtMost = seconds(60);

// Colours as 0xRRGGBB.
constexpr unsigned long kWhite = 0xFFFFFF;
constexpr unsigned long kBallFill = 0x970097;  // also the disc in the bar's middle
constexpr unsigned long kBarRed = 0xFF0000;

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

// A virtual X server of our own, on the display number it reports through a
// pipe once it is ready for connections.
class VirtualServer {
 public:
  explicit VirtualServer(const char* xvfb) {
    int ready[2];
    if (pipe(ready) != 0) {
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(ready[0]);
      const std::string fd = std::to_string(ready[1]);
      execl(xvfb, xvfb, "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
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
      display = ":" + number.substr(0, number.find('\n'));
    }
  }
  ~VirtualServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  VirtualServer(const VirtualServer&) = delete;
  VirtualServer& operator=(const VirtualServer&) = delete;

  // ":n", or empty when the server did not start.
  const std::string& Name() const { return display; }

 private:
  pid_t pid = -1;
  std::string display;
};

// The game, started in its working folder.
class Game {
 public:
  Game(const std::string& program, const std::string& folder) {
    pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) {
        _exit(127);
      }
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Game() {
    if (pid > 0 && !status) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // The exit code once the program has ended by itself, if it did in time.
  std::optional<int> ExitCode() {
    WaitFor([this] {
      int waitStatus = 0;
      if (waitpid(pid, &waitStatus, WNOHANG) == pid) {
        status = waitStatus;
      }
      return status.has_value();
    });
    if (!status || !WIFEXITED(*status)) {
      return std::nullopt;
    }
    return WEXITSTATUS(*status);
  }

 private:
  pid_t pid = -1;
  std::optional<int> status;
};

// Mapped top-level windows that a window manager would frame (menus and other
// pop-ups left out), in stacking order.
std::vector<Window> TopLevelWindows(Display* display) {
  std::vector<Window> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return found;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.override_redirect == False) {
      found.push_back(children[i]);
    }
  }
  XFree(children);
  return found;
}

std::string WindowName(Display* display, Window window) {
  char* name = nullptr;
  std::string text;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    text = name;
    XFree(name);
  }
  return text;
}

// A picture of a window as it is on screen.
class Shot {
 public:
  Shot(Display* display, Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
    image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), AllPlanes, ZPixmap);
  }
  ~Shot() {
    if (image != nullptr) {
      XDestroyImage(image);
    }
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  bool Valid() const {
    return image != nullptr && image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
           image->blue_mask == 0xFF;
  }
  int Width() const { return width; }
  int Height() const { return height; }
  unsigned long At(int x, int y) const {
    if (image == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
      return 0x1000000;  // no colour
    }
    return XGetPixel(image, x, y) & 0xFFFFFF;
  }
  bool Save(const std::filesystem::path& file) const {
    if (!Valid()) {
      return false;
    }
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        picture.setPixel(x, y, static_cast<QRgb>(0xFF000000u | At(x, y)));
      }
    }
    return picture.save(QString::fromStdString(file.string()), "PNG");
  }

 private:
  int width = 0;
  int height = 0;
  XImage* image = nullptr;
};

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

class Keyboard {
 public:
  explicit Keyboard(Display* d) : display(d) {}
  void Focus(Window window) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XFlush(display);
  }
  void Set(KeySym key, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, 0);
    XFlush(display);
  }
  // Down for longer than a tick of the title screen's 100 ms poll.
  void Press(KeySym key) {
    Set(key, true);
    std::this_thread::sleep_for(milliseconds(150));
    Set(key, false);
  }
  void Click(Window window, int x, int y) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
  }

 private:
  Display* display;
};

// The open menu: a mapped pop-up window.
std::optional<Window> PopUp(Display* display) {
  std::optional<Window> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return found;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && attributes.override_redirect == True) {
      found = children[i];
    }
  }
  XFree(children);
  return found;
}

// The dialog over the game's window, if one is up.
std::optional<Window> Dialog(Display* display, Window game) {
  for (const Window window : TopLevelWindows(display)) {
    if (window != game) {
      return window;
    }
  }
  return std::nullopt;
}

void TakeShots(Display* display, const std::string& program, const std::string& folder,
               const std::filesystem::path& out, seconds playBeforeShot) {
  Game game(program, folder);
  Keyboard keys(display);
  Window window = 0;
  Check(WaitFor([&] {
          for (const Window found : TopLevelWindows(display)) {
            if (WindowName(display, found) == "Korrandel") {
              window = found;
            }
          }
          return window != 0;
        }),
        "the window opens");
  if (window == 0) {
    return;
  }
  keys.Focus(window);
  std::this_thread::sleep_for(milliseconds(700));
  {
    const Shot title(display, window);
    Check(title.Valid(), "the window can be read as 24-bit colour");
    Check(!FieldTop(title), "the title picture covers the field before the start");
    Check(title.Save(out / "title.png"), "title.png written");
  }

  // メニュー → option: a click on the menu bar's title, one on the middle of
  // the three items.
  keys.Click(window, 20, 10);
  std::optional<Window> menu;
  Check(WaitFor([&] {
          menu = PopUp(display);
          return menu.has_value();
        }),
        "the menu opens");
  if (menu) {
    std::this_thread::sleep_for(milliseconds(300));
    XWindowAttributes attributes;
    XGetWindowAttributes(display, *menu, &attributes);
    keys.Click(*menu, attributes.width / 2, attributes.height / 2);
    std::this_thread::sleep_for(milliseconds(500));
    const Shot option(display, window);
    Check(option.Save(out / "option.png"), "option.png written");
  }

  // Enter starts the game; the bar follows the ball until the picture is
  // taken. A message box (a lost ball, a stage cleared) is answered with
  // Enter, and after a Game Over Enter starts again.
  keys.Focus(window);
  keys.Press(XK_Return);
  const auto start = Clock::now();
  bool taken = false;
  bool seenField = false;
  KeySym held = NoSymbol;
  while (!taken && Clock::now() - start < kPlayAtMost) {
    if (const std::optional<Window> box = Dialog(display, window)) {
      if (held != NoSymbol) {
        keys.Set(held, false);
        held = NoSymbol;
      }
      std::printf("a message box is up: answered with Enter\n");
      std::this_thread::sleep_for(milliseconds(200));
      keys.Focus(*box);
      keys.Press(XK_Return);
      std::this_thread::sleep_for(milliseconds(300));
      keys.Focus(window);
      continue;
    }
    const Shot shot(display, window);
    const std::optional<int> top = FieldTop(shot);
    if (!top) {
      if (seenField) {
        keys.Press(XK_Return);  // the title picture again after a Game Over
      }
      std::this_thread::sleep_for(kPollEvery);
      continue;
    }
    seenField = true;
    const Positions seen = Find(shot, *top);
    if (Clock::now() - start >= playBeforeShot && seen.ballRow && *seen.ballRow > 200 &&
        *seen.ballRow < 380) {
      taken = shot.Save(out / "play.png");
      break;
    }
    KeySym want = NoSymbol;
    if (seen.ball && seen.bar) {
      const int gap = *seen.ball - *seen.bar;
      want = gap > kSteerSlack ? XK_Right : gap < -kSteerSlack ? XK_Left : NoSymbol;
    }
    if (want != held) {
      if (held != NoSymbol) {
        keys.Set(held, false);
      }
      if (want != NoSymbol) {
        keys.Set(want, true);
      }
      held = want;
    }
    std::this_thread::sleep_for(kSteerEvery);
  }
  if (held != NoSymbol) {
    keys.Set(held, false);
  }
  Check(seenField, "Enter starts the game: the field's two white lines show");
  Check(taken, "play.png written");

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = window;
  close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &close);
  XFlush(display);
  const std::optional<int> closed = game.ExitCode();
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
  std::optional<VirtualServer> server;
  if (args.size() == 4) {
    server.emplace(args[3].c_str());
    if (server->Name().empty()) {
      std::fprintf(stderr, "%s did not start\n", args[3].c_str());
      return 2;
    }
    setenv("DISPLAY", server->Name().c_str(), 1);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no X display: give the path of Xvfb\n");
    return 2;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "the X server lacks the XTEST extension\n");
    return 2;
  }
  std::error_code ignored;
  std::filesystem::create_directories(args[2], ignored);
  TakeShots(display, std::filesystem::absolute(args[0]).string(),
            std::filesystem::absolute(args[1]).string(), args[2], seconds(playSeconds));
  XCloseDisplay(display);
  std::printf("%d failure(s)\n", failures);
  return failures == 0 ? 0 : 1;
}
