#include "bench/start_probe.h"

#include <X11/keysym.h>

#include <optional>
#include <thread>

#include "harness/virtual_server.h"
#include "harness/x11_screen.h"

namespace korrandel::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(10);         // for one start
constexpr auto kLookEvery = std::chrono::microseconds(500);  // between looks at the screen
constexpr int kClientSize = 512;                             // pixels, the client area
constexpr double kTitleMatch = 0.95;  // share of the row that must match the title

std::optional<Window> MappedGameWindow(Display* display) {
  const std::vector<Window> windows = x11::GameWindows(display);
  if (windows.empty()) {
    return std::nullopt;
  }
  return windows.front();
}

// A window that goes away or changes size while it is looked at makes Xlib
// report an error, which by default ends the program; here the look just
// fails and is tried again.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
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
  const x11::Shot row(display, window, 0, top + titleRow, kClientSize, 1);
  if (!row.Taken()) {
    return false;
  }
  int matches = 0;
  for (int x = 0; x < kClientSize; ++x) {
    matches += row.At(x, 0) == title[static_cast<std::size_t>(x)] ? 1 : 0;
  }
  return matches >= static_cast<int>(kTitleMatch * kClientSize);
}

StartRun StartProbe::TimeOneStart(const std::vector<std::string>& command,
                                  const std::filesystem::path& folder,
                                  std::chrono::seconds playFor) {
  StartRun run;
  const auto begin = Clock::now();
  ChildProcess game(command, x11::GameOnDisplay(folder));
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
    x11::PressKey(display, *window, XK_Return);
    std::this_thread::sleep_for(playFor);
  }
  const ChildResult ended = game.Stop(kPatience);
  run.peakKilobytes = ended.peakKilobytes;
  run.cpuSeconds = ended.cpuSeconds;
  return run;
}

}  // namespace korrandel::bench
