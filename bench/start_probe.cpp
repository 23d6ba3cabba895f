#include "bench/start_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <thread>

namespace korrandel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(10);         // for one start
constexpr auto kLookEvery = std::chrono::microseconds(500);  // between looks at the screen
constexpr int kClientSize = 512;                             // pixels, the client area
constexpr double kTitleMatch = 0.95;  // share of the row that must match the title
constexpr auto kKeyPulse = std::chrono::milliseconds(150);  // Enter down, longer than a title tick

std::optional<Window> MappedGameWindow(Display* display) {
  std::optional<Window> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return found;
  }
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    char* name = nullptr;
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable && XFetchName(display, children[i], &name) != 0) {
      if (std::string(name) == "Korrandel") {
        found = children[i];
      }
      XFree(name);
    }
  }
  XFree(children);
  return found;
}

void PressKey(Display* display, Window window, KeySym key) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const KeyCode code = XKeysymToKeycode(display, key);
  XTestFakeKeyEvent(display, code, True, 0);
  XFlush(display);
  std::this_thread::sleep_for(kKeyPulse);
  XTestFakeKeyEvent(display, code, False, 0);
  XFlush(display);
}

// A window that goes away or changes size while it is looked at makes Xlib
// report an error, which by default ends the program; here the look just
// fails and is tried again.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

double CpuSeconds(const rusage& usage) {
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

StartProbe::StartProbe(std::vector<std::uint32_t> titleRowPixels, int row)
    : display(XOpenDisplay(nullptr)), title(std::move(titleRowPixels)), titleRow(row) {
  XSetErrorHandler(IgnoreError);
}

StartProbe::~StartProbe() {
  if (display != nullptr) {
    XCloseDisplay(display);
  }
}

bool StartProbe::ShowsTitle(unsigned long window) const {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.width < kClientSize ||
      attributes.height < kClientSize || title.size() < static_cast<std::size_t>(kClientSize)) {
    return false;
  }
  const int top = attributes.height - kClientSize;  // the menu bar lies above the client area
  XImage* row = XGetImage(display, window, 0, top + titleRow, kClientSize, 1, AllPlanes, ZPixmap);
  if (row == nullptr) {
    return false;
  }
  int matches = 0;
  for (int x = 0; x < kClientSize; ++x) {
    matches += (XGetPixel(row, x, 0) & 0xFFFFFF) == title[static_cast<std::size_t>(x)] ? 1 : 0;
  }
  XDestroyImage(row);
  return matches >= static_cast<int>(kTitleMatch * kClientSize);
}

StartRun StartProbe::TimeOneStart(const std::string& program, const std::filesystem::path& folder,
                                  std::chrono::seconds playFor) {
  StartRun run;
  const auto begin = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) {
      _exit(127);
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto since = [begin] {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  };
  std::optional<Window> window;
  while (Clock::now() - begin < kPatience) {
    if (!window) {
      window = MappedGameWindow(display);
      if (window) {
        run.mappedMs = since();
      }
    }
    if (window && ShowsTitle(*window)) {
      run.paintedMs = since();
      break;
    }
    std::this_thread::sleep_for(kLookEvery);
  }
  if (window && playFor.count() > 0) {
    PressKey(display, *window, XK_Return);
    std::this_thread::sleep_for(playFor);
  }
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.peakKilobytes = usage.ru_maxrss;
  run.cpuSeconds = CpuSeconds(usage);
  return run;
}

}  // namespace korrandel::bench
