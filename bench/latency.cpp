// korrandel_latency: how long a key press, or a move of the pointer, takes to
// reach the screen. In a virtual X server of its own (Xvfb), side by side and
// in turns, it runs
//  - a bare Xlib window (korrandel_bare_xlib), the limit of the X server: it
//    moves its bar and draws the moment a key press or a pointer move
//    arrives;
//  - a bare Qt Widgets loop (korrandel_bare_loop), the floor of a program
//    that steps on a timer: a 16 ms timer reads the keys and the pointer,
//    moves a bar and repaints at once;
//  - the real program (korrandel_keyed, the program with the ball speed box
//    at 0, so that only the bar moves) with its run-ahead on, and with it off;
// presses Left or Right through XTest at random moments, then moves the
// pointer so, and times each from the moment it is sent to the first X damage
// on the bar's rows (the X Damage extension). It prints p50, p90 and p99 of
// each round and of all rounds together, and each program's figures against
// the floor's. Then it counts the real program's wake-ups per second at the
// title, in play and behind a message box.
//
// Usage: korrandel_latency <korrandel_keyed> <korrandel_bare_loop> <korrandel_bare_xlib> <Xvfb>
//                          [<rounds> [<presses>]]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "harness/child_process.h"
#include "harness/virtual_server.h"
#include "harness/x11_screen.h"

namespace korrandel::bench {

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kDefaultRounds = 3;
constexpr int kDefaultPresses = 80;                              // per program and round
constexpr int kFieldSize = 512;                                  // pixels, the client area
constexpr int kBarTop = 480;                                     // in the client area, pixels
constexpr int kBarHeight = 16;                                   // pixels
constexpr auto kSettle = std::chrono::milliseconds(800);         // after the start, before presses
constexpr auto kHold = std::chrono::milliseconds(50);            // a press, longer than a frame
constexpr auto kGapLeast = std::chrono::milliseconds(120);       // between presses, at least
constexpr auto kGapMost = std::chrono::milliseconds(320);        // and at most
constexpr auto kNoDamageAfter = std::chrono::milliseconds(500);  // a press that never showed
constexpr auto kWakeUpSpan = std::chrono::seconds(3);            // each count of wake-ups
constexpr const char* kBallSpeedStill = "0";
// A slow ball for the wake-ups: it stays in play for the count in play and
// is lost soon after, for the count behind the "Game Over" box.
constexpr const char* kBallSpeedSlow = "2";
constexpr auto kGameOverPatience = std::chrono::seconds(60);
constexpr auto kDialogPatience = std::chrono::seconds(2);  // for the score table's dialogs

constexpr int kBarStartX = 300;   // the bar's left edge at first
constexpr int kPointerRow = 300;  // in the client area: above the bar, whose rows are watched
constexpr int kPointerStep = 16;  // pixels the pointer leads the bar by, 4 of its steps

struct Subject {
  const char* name;
  std::vector<std::string> arguments;
  const char* caption;
  bool isGame;
  int barMiddle;  // pixels from the bar's left edge to the place the pointer leads
};

// What moves the bar.
enum class Input { Keys, Pointer };

// Where the measured window's client area lies on the screen, and how its
// bar follows the pointer.
struct Field {
  int left = 0;
  int top = 0;
  int barMiddle = 0;
};

// An X connection with the Damage extension.
class DamageWatch {
 public:
  explicit DamageWatch(Display* open) : display(open) {
    int error = 0;
    usable = XDamageQueryExtension(display, &eventBase, &error) != 0;
  }

  bool Usable() const { return usable; }

  // Starts watching `window`, whose client area is its bottom 512 rows;
  // returns where that lies on the screen.
  Field Watch(Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    const int clientTop = attributes.height - kFieldSize;
    barTop = clientTop + kBarTop;
    Field field;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, clientTop, &field.left,
                          &field.top, &child);
    damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    return field;
  }
  void Unwatch() {
    XDamageDestroy(display, damage);
    XSync(display, False);
  }

  // Handles the events that come until `until`; true, with its moment, at
  // the first damage on the bar's rows when `stopAtBar`.
  std::optional<Clock::time_point> Wait(Clock::time_point until, bool stopAtBar) {
    for (;;) {
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != eventBase + XDamageNotify) {
          continue;
        }
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const int top = notify.area.y;
        const int bottom = notify.area.y + notify.area.height;
        if (stopAtBar && top < barTop + kBarHeight && bottom > barTop) {
          return Clock::now();
        }
      }
      const auto now = Clock::now();
      if (now >= until) {
        return std::nullopt;
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
      poll(&connection, 1, static_cast<int>(wait.count()));
    }
  }

 private:
  Display* display;
  bool usable = false;
  int eventBase = 0;
  Damage damage = 0;
  int barTop = 0;
};

Window WaitForWindow(Display* display, const char* caption) {
  Window found = 0;
  x11::WaitFor([&] {
    for (Window window : x11::TopLevelWindows(display, x11::Kind::Framed)) {
      if (x11::WindowName(display, window) == caption) {
        found = window;
        return true;
      }
    }
    return false;
  });
  return found;
}

// Presses, or pointer moves, at random moments: the time of each to the
// screen, in milliseconds; one that never showed within kNoDamageAfter is
// left out and counted.
std::vector<double> TimePresses(Display* display, DamageWatch& watch, Input input,
                                const Field& field, int presses, std::mt19937& random,
                                int& unseen) {
  std::uniform_int_distribution<int> gap(static_cast<int>(kGapLeast.count()),
                                         static_cast<int>(kGapMost.count()));
  // The pointer between the bar's place at first and kPointerStep to the
  // right of it, by turns; it leads the bar once it moves, so the first move
  // is to where the bar stands already.
  const auto pointTo = [&](int barX) {
    XTestFakeMotionEvent(display, -1, field.left + barX + field.barMiddle, field.top + kPointerRow,
                         0);
    XFlush(display);
  };
  if (input == Input::Pointer) {
    pointTo(kBarStartX);
    watch.Wait(Clock::now() + kGapMost, false);
  }
  std::vector<double> times;
  for (int press = 0; press < presses; ++press) {
    // Idle for a while, then Left and Right by turns, so that the bar stays
    // in the field.
    watch.Wait(Clock::now() + std::chrono::milliseconds(gap(random)), false);
    const bool right = press % 2 == 0;
    const KeyCode key = XKeysymToKeycode(display, right ? XK_Right : XK_Left);
    const auto sent = Clock::now();
    if (input == Input::Keys) {
      XTestFakeKeyEvent(display, key, True, 0);
      XFlush(display);
    } else {
      pointTo(right ? kBarStartX + kPointerStep : kBarStartX);
    }
    std::optional<Clock::time_point> seen = watch.Wait(sent + kHold, true);
    if (seen) {
      watch.Wait(sent + kHold, false);
    }
    if (input == Input::Keys) {
      XTestFakeKeyEvent(display, key, False, 0);
      XFlush(display);
    }
    if (!seen) {
      seen = watch.Wait(sent + kNoDamageAfter, true);
    }
    if (seen) {
      times.push_back(Milliseconds(*seen - sent).count());
    } else {
      ++unseen;
    }
  }
  return times;
}

struct Figures {
  double p50 = 0, p90 = 0, p99 = 0;
};

Figures Of(const std::vector<double>& times) {
  return {Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0.99)};
}

// One round of one program: started, its game started, pressed at, ended.
std::vector<double> Round(const Subject& subject, Input input, const std::filesystem::path& folder,
                          Display* display, DamageWatch& watch, int presses, std::mt19937& random,
                          int& unseen) {
  std::vector<std::string> arguments = subject.arguments;
  if (subject.isGame) {
    arguments.insert(arguments.begin() + 1, kBallSpeedStill);
  }
  ChildProcess program(arguments, x11::GameOnDisplay(folder));
  const Window window = WaitForWindow(display, subject.caption);
  if (window == 0) {
    std::fprintf(stderr, "%s: no window\n", subject.name);
    return {};
  }
  x11::Focus(display, window);
  if (subject.isGame) {
    x11::PressKey(display, XK_Return);
  }
  std::this_thread::sleep_for(kSettle);
  Field field = watch.Watch(window);
  field.barMiddle = subject.barMiddle;
  std::vector<double> times = TimePresses(display, watch, input, field, presses, random, unseen);
  watch.Unwatch();
  program.Stop(x11::kPatience);
  return times;
}

double PerSecond(std::uint64_t before, std::uint64_t after, std::chrono::seconds span) {
  return static_cast<double>(after - before) / static_cast<double>(span.count());
}

void PrintWakeUps(const char* where, pid_t pid) {
  const WakeUps before = ProcessWakeUps(pid);
  std::this_thread::sleep_for(kWakeUpSpan);
  const WakeUps after = ProcessWakeUps(pid);
  std::printf("  %-38s %6.1f a second (main thread %.1f)\n", where,
              PerSecond(before.all, after.all, kWakeUpSpan),
              PerSecond(before.main, after.main, kWakeUpSpan));
}

// The real program's wake-ups: at the title, in play with a slow ball, behind
// the "Game Over" box, and at the title again after it.
void CountWakeUps(const std::string& keyed, const std::filesystem::path& folder, Display* display) {
  ChildProcess program({keyed, kBallSpeedSlow}, x11::GameOnDisplay(folder));
  const Window window = WaitForWindow(display, x11::kGameCaption);
  if (window == 0) {
    std::fprintf(stderr, "the game showed no window\n");
    return;
  }
  std::printf(
      "Wake-ups of the real program (its threads' voluntary context switches), "
      "run-ahead on:\n");
  std::this_thread::sleep_for(kSettle);
  PrintWakeUps("at the title, before the first game", program.Pid());
  x11::PressKey(display, window, XK_Return);
  std::this_thread::sleep_for(kSettle);
  PrintWakeUps("in play", program.Pid());
  const auto giveUp = Clock::now() + kGameOverPatience;
  while (x11::TopLevelWindows(display, x11::Kind::Framed).size() < 2 && Clock::now() < giveUp) {
    std::this_thread::sleep_for(x11::kPollEvery);
  }
  if (x11::TopLevelWindows(display, x11::Kind::Framed).size() < 2) {
    std::fprintf(stderr, "no Game Over box came\n");
    return;
  }
  std::this_thread::sleep_for(kSettle);
  PrintWakeUps("behind the \"Game Over\" box", program.Pid());
  for (Window box : x11::TopLevelWindows(display, x11::Kind::Framed)) {
    if (box != window) {
      x11::PressKey(display, box, XK_space);
    }
  }
  // A game with points enters the score table, which asks a name and shows
  // itself: both sent away, so that the title is all there is.
  const auto dialogsGone = Clock::now() + kDialogPatience;
  while (Clock::now() < dialogsGone) {
    std::this_thread::sleep_for(kSettle / 4);
    for (Window dialog : x11::TopLevelWindows(display, x11::Kind::Framed)) {
      if (dialog != window) {
        x11::PressKey(display, dialog, XK_Escape);
      }
    }
  }
  std::this_thread::sleep_for(kSettle);
  PrintWakeUps("at the title after it, the loop behind", program.Pid());
  program.Stop(x11::kPatience);
}

}  // namespace

int Main(int argc, char* argv[]) {
  if (argc < 5 || argc > 7) {
    std::fprintf(stderr,
                 "usage: %s <korrandel_keyed> <korrandel_bare_loop> <korrandel_bare_xlib> <Xvfb> "
                 "[<rounds> [<presses>]]\n",
                 argv[0]);
    return 2;
  }
  const std::string keyed = std::filesystem::absolute(argv[1]).string();
  const std::string bare = std::filesystem::absolute(argv[2]).string();
  const std::string xlib = std::filesystem::absolute(argv[3]).string();
  const char* xvfb = argv[4];
  const int rounds = argc > 5 ? std::atoi(argv[5]) : kDefaultRounds;
  const int presses = argc > 6 ? std::atoi(argv[6]) : kDefaultPresses;

  x11::VirtualServer server(xvfb);
  if (server.Name().empty()) {
    std::fprintf(stderr, "%s did not start\n", xvfb);
    return 2;
  }
  setenv("DISPLAY", server.Name().c_str(), 1);
  x11::Connection connection(server.Name().c_str());
  if (!connection.Usable()) {
    return 2;
  }
  Display* display = connection.Get();
  DamageWatch watch(display);
  if (!watch.Usable()) {
    std::fprintf(stderr, "the X server lacks the DAMAGE extension\n");
    return 2;
  }
  // The game's maps, in a scratch folder of the harness's own.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("korrandel-latency-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    std::filesystem::copy_file(std::filesystem::path(KORRANDEL_MAPS) / name, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The game's bar is 68 pixels wide to the ball, the bare ones' 72.
  const std::vector<Subject> subjects = {
      {"bare Xlib (the limit)", {xlib}, "bare xlib", false, 36},
      {"bare Qt loop (the floor)", {bare}, "bare loop", false, 36},
      {"Korrandel, run-ahead on", {keyed}, x11::kGameCaption, true, 34},
      {"Korrandel, run-ahead off", {keyed, "--no-run-ahead"}, x11::kGameCaption, true, 34},
  };
  constexpr std::size_t kFloor = 1;
  std::mt19937 random(std::random_device{}());
  for (const Input input : {Input::Keys, Input::Pointer}) {
    const char* what = input == Input::Keys ? "Key" : "Pointer";
    std::vector<std::vector<double>> all(subjects.size());
    std::vector<std::vector<Figures>> byRound(subjects.size());
    std::vector<int> unseen(subjects.size(), 0);
    std::printf(
        "%s-to-screen latency on %s (Xvfb, no MIT-SHM), %d rounds of %d %s each, "
        "the programs in turns:\n",
        what, server.Name().c_str(), rounds, presses,
        input == Input::Keys ? "presses" : "pointer moves");
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t s = 0; s < subjects.size(); ++s) {
        const std::vector<double> times =
            Round(subjects[s], input, folder, display, watch, presses, random, unseen[s]);
        const Figures figures = Of(times);
        std::printf("  round %d  %-26s p50 %5.1f ms  p90 %5.1f ms  p99 %5.1f ms  (%zu)\n",
                    round + 1, subjects[s].name, figures.p50, figures.p90, figures.p99,
                    times.size());
        std::fflush(stdout);
        byRound[s].push_back(figures);
        all[s].insert(all[s].end(), times.begin(), times.end());
      }
    }

    std::printf("All rounds together (round p50 from lowest to highest in brackets):\n");
    const Figures floor = Of(all[kFloor]);
    for (std::size_t s = 0; s < subjects.size(); ++s) {
      const Figures figures = Of(all[s]);
      std::vector<double> p50s;
      for (const Figures& round : byRound[s]) {
        p50s.push_back(round.p50);
      }
      std::printf("  %-26s p50 %5.1f ms [%.1f-%.1f]  p90 %5.1f ms  p99 %5.1f ms", subjects[s].name,
                  figures.p50, Percentile(p50s, 0), Percentile(p50s, 1), figures.p90, figures.p99);
      if (s != kFloor) {
        std::printf("  = floor x%.2f / x%.2f / x%.2f, %+.1f / %+.1f / %+.1f ms",
                    figures.p50 / floor.p50, figures.p90 / floor.p90, figures.p99 / floor.p99,
                    figures.p50 - floor.p50, figures.p90 - floor.p90, figures.p99 - floor.p99);
      }
      if (unseen[s] > 0) {
        std::printf("  (%d never showed)", unseen[s]);
      }
      std::printf("\n");
    }
    std::fflush(stdout);
  }

  CountWakeUps(keyed, folder, display);
  std::filesystem::remove_all(folder);
  return 0;
}

}  // namespace korrandel::bench

int main(int argc, char* argv[]) {
  return korrandel::bench::Main(argc, argv);
}
