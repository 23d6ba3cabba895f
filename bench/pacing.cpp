// korrandel_pacing: how the real window keeps time. In a virtual X server of
// its own it
//  - starts the real program a few times and times each start, from exec to
//    the window mapped and to the title picture painted in it;
//  - plays the real window (Form1) in this process for ten seconds, the tests'
//    player at the arrow keys, notes the moment of every presented frame, and
//    prints frames per second, the median and 99th-percentile frame interval,
//    the CPU time used per second of play (this process, and the X server
//    apart), the operator new calls per frame and the peak resident memory;
//  - then pauses the game with P and measures the paused window's CPU and
//    wake-ups (voluntary context switches) per second, beside those of a bare
//    Qt program that shows nothing, measured first in this process.
//
// Usage: korrandel_pacing [--no-run-ahead] [--no-sound] <path of korrandel> <path of Xvfb>
//                         [<seconds of play>]
// The played window has its run-ahead on and its sound, as the program starts
// it, unless --no-run-ahead or --no-sound is given; the starts timed are with
// the sound, or with --no-sound too.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/start_probe.h"
#include "desktop/pictures.h"
#include "harness/allocation_count.h"
#include "harness/virtual_server.h"
#include "judge/player.h"
#include "sound/audio_out.h"
#include "window/form1.h"
#include "window/game_sound.h"
#include "window/run_korrandel.h"

namespace korrandel::bench {

using harness::AllocationCount;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kStartRuns = 5;                           // starts of the real program timed
constexpr auto kLastRunPlay = std::chrono::seconds(5);  // of play in the last start
constexpr int kTitleRow = 256;                     // row of the title picture looked for on screen
constexpr auto kWarmUp = std::chrono::seconds(1);  // of play before the measuring
constexpr int kDefaultSeconds = 10;                // of play measured
constexpr int kFramesPerSecondCap = 120;           // room noted for frame times, per second of play
constexpr int kKeyPulseMs = 150;    // how long Enter stays down, longer than a title tick
constexpr int kMessageLookMs = 20;  // between looks for a message box
constexpr int kIdleMs = 3000;       // of the paused game and of the bare program, measured

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double CpuSeconds(const rusage& usage) {
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// What this process used over a stretch of time.
struct IdleFigures {
  double seconds = 0;
  double cpuSeconds = 0;
  long wakeUps = 0;  // voluntary context switches: each a sleep that ended
};

class IdleMeter {
 public:
  IdleMeter() : start(Clock::now()) { getrusage(RUSAGE_SELF, &before); }
  IdleFigures Done() const {
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    return {std::chrono::duration<double>(Clock::now() - start).count(),
            CpuSeconds(after) - CpuSeconds(before), after.ru_nvcsw - before.ru_nvcsw};
  }

 private:
  Clock::time_point start;
  rusage before{};
};

void PrintIdle(const char* what, const IdleFigures& idle) {
  const double seconds = idle.seconds > 0 ? idle.seconds : 1;
  std::printf("  %-22s  %.3f %% of a core, %.1f wake-ups a second\n", what,
              100 * idle.cpuSeconds / seconds, static_cast<double>(idle.wakeUps) / seconds);
}

// A scratch folder holding the shipped maps; removed with the object.
class MapFolder {
 public:
  MapFolder() {
    char pattern[] = "/tmp/korrandel-pacing-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      path = pattern;
      for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
        std::filesystem::copy_file(std::filesystem::path(KORRANDEL_MAPS) / name, path / name);
      }
    }
  }
  ~MapFolder() {
    if (!path.empty()) {
      std::filesystem::remove_all(path);
    }
  }
  MapFolder(const MapFolder&) = delete;
  MapFolder& operator=(const MapFolder&) = delete;

  std::filesystem::path path;
};

// --- Play in this process ---------------------------------------------------

struct PlayFigures {
  int frames = 0;
  double seconds = 0;
  std::vector<double> intervalsMs;
  double cpuSeconds = 0;
  double serverCpuSeconds = 0;
  std::uint64_t allocations = 0;
  int messages = 0;
  int picturesAtOnce = 0;  // over the whole game, the warm-up too
  IdleFigures paused;
  int framesWhilePaused = 0;
};

void SendKey(Form1& form, QEvent::Type type, Qt::Key key) {
  QKeyEvent event(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &event);
}

PlayFigures Play(QApplication& app, Form1& form, pid_t server, std::chrono::seconds measured) {
  PlayFigures figures;
  const std::size_t room = static_cast<std::size_t>(measured.count()) * kFramesPerSecondCap;
  std::vector<Clock::time_point> presented;
  presented.reserve(room);

  enum class Phase { WarmingUp, Measuring, Done } phase = Phase::WarmingUp;
  std::optional<Clock::time_point> firstFrame;
  rusage usageBefore{};
  double serverBefore = 0;
  std::uint64_t allocationsBefore = 0;
  Qt::Key held = Qt::Key_unknown;
  judge::Player player;

  const auto pressEnter = [&form] {
    SendKey(form, QEvent::KeyPress, Qt::Key_Return);
    QTimer::singleShot(kKeyPulseMs, &form,
                       [&form] { SendKey(form, QEvent::KeyRelease, Qt::Key_Return); });
  };

  QTimer messageCloser;
  QTimer closedWatch;
  QObject::connect(&form, &Form1::framePresented, &form, [&] {
    const auto now = Clock::now();
    if (!firstFrame) {
      firstFrame = now;
    }
    if (phase == Phase::WarmingUp && now - *firstFrame >= kWarmUp) {
      phase = Phase::Measuring;
      getrusage(RUSAGE_SELF, &usageBefore);
      serverBefore = ProcessCpuSeconds(server);
      allocationsBefore = AllocationCount();
    }
    if (phase == Phase::Measuring) {
      if (presented.size() < room) {
        presented.push_back(now);
      }
      if (now - presented.front() >= measured) {
        phase = Phase::Done;
        rusage usageAfter{};
        getrusage(RUSAGE_SELF, &usageAfter);
        figures.cpuSeconds = CpuSeconds(usageAfter) - CpuSeconds(usageBefore);
        figures.serverCpuSeconds = ProcessCpuSeconds(server) - serverBefore;
        figures.allocations = AllocationCount() - allocationsBefore;
        // Between two frames: P pauses the game. This program's own timers
        // stop, so that only the paused window's wake-ups are counted.
        QTimer::singleShot(0, &form, [&] {
          messageCloser.stop();
          closedWatch.stop();
          SendKey(form, QEvent::KeyPress, Qt::Key_P);
          SendKey(form, QEvent::KeyRelease, Qt::Key_P);
          const int framesAtPause = form.FramesPresented();
          auto meter = std::make_shared<IdleMeter>();
          QTimer::singleShot(kIdleMs, &form, [&, meter, framesAtPause] {
            figures.paused = meter->Done();
            figures.framesWhilePaused = form.FramesPresented() - framesAtPause;
            closedWatch.start(kMessageLookMs);
            form.close();
          });
        });
      }
    }
    // The keys the player holds for the next frame's poll.
    const judge::PlayerKeys keys = player.Keys(form.TheGame().state);
    const Qt::Key wanted = keys.left ? Qt::Key_Left : keys.right ? Qt::Key_Right : Qt::Key_unknown;
    if (wanted != held) {
      if (held != Qt::Key_unknown) {
        SendKey(form, QEvent::KeyRelease, held);
      }
      if (wanted != Qt::Key_unknown) {
        SendKey(form, QEvent::KeyPress, wanted);
      }
      held = wanted;
    }
  });

  // Messages (a stage cleared, a lost ball) are answered at once; after a
  // Game Over, Enter starts the next game.
  QObject::connect(&messageCloser, &QTimer::timeout, &form, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++figures.messages;
      box->close();
      QTimer::singleShot(kKeyPulseMs, &form, pressEnter);
    }
  });
  messageCloser.start(kMessageLookMs);
  QObject::connect(&form, &Form1::programEnded, &app, [&app] { app.quit(); });

  form.show();
  QTimer::singleShot(kKeyPulseMs, &form, pressEnter);
  // The loop runs inside one tick of Timer1; once the window is closed it
  // ends and so does this event loop.
  QObject::connect(&form, &Form1::framePresented, &app, [&] {
    if (phase == Phase::Done && !form.isVisible()) {
      app.quit();
    }
  });
  QObject::connect(&closedWatch, &QTimer::timeout, &app, [&] {
    if (phase == Phase::Done && !form.isVisible() && form.HandlersRunning() == 0) {
      app.quit();
    }
  });
  closedWatch.start(kMessageLookMs);
  QApplication::exec();

  figures.frames = static_cast<int>(presented.size());
  figures.picturesAtOnce = form.PicturesAtOnce();
  if (presented.size() >= 2) {
    figures.seconds = std::chrono::duration<double>(presented.back() - presented.front()).count();
    for (std::size_t i = 1; i < presented.size(); ++i) {
      figures.intervalsMs.push_back(Milliseconds(presented[i] - presented[i - 1]).count());
    }
  }
  return figures;
}

}  // namespace

int Main(int argc, char* argv[]) {
  bool runAhead = true;
  bool sound = true;
  for (; argc > 1; --argc, ++argv) {
    const std::string option = argv[1];
    if (option == "--no-run-ahead") {
      runAhead = false;
    } else if (option == "--no-sound") {
      sound = false;
    } else {
      break;
    }
    argv[1] = argv[0];
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: %s [--no-run-ahead] [--no-sound] <path of korrandel> <path of Xvfb> "
                 "[<seconds of play>]\n",
                 argv[0]);
    return 2;
  }
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const std::chrono::seconds measured(argc == 4 ? std::atoi(argv[3]) : kDefaultSeconds);
  x11::VirtualServer server(argv[2]);
  if (server.Name().empty()) {
    std::fprintf(stderr, "%s did not start\n", argv[2]);
    return 2;
  }
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  MapFolder maps;
  if (maps.path.empty()) {
    std::fprintf(stderr, "no scratch folder for the maps\n");
    return 2;
  }
  // A game the player ends with points enters the score table: the scratch
  // folder's, never the user's own.
  setenv("XDG_DATA_HOME", (maps.path / ".local" / "share").c_str(), 1);

  QString missing;
  const Pictures pictures = BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    std::fprintf(stderr, "pictures missing: %s\n", missing.toUtf8().constData());
    return 2;
  }
  // Start-up of the real program, before this process opens any window.
  const QImage title = pictures.title.convertToFormat(QImage::Format_RGB32);
  std::vector<std::uint32_t> titleRow;
  for (int x = 0; x < title.width(); ++x) {
    titleRow.push_back(title.pixel(x, kTitleRow) & 0xFFFFFFu);
  }
  std::vector<double> mapped, painted;
  StartRun last;
  {
    StartProbe probe(titleRow, kTitleRow);
    if (!probe.Connected()) {
      std::fprintf(stderr, "cannot open %s\n", server.Name().c_str());
      return 2;
    }
    for (int run = 0; run < kStartRuns; ++run) {
      const bool lastRun = run + 1 == kStartRuns;
      last = probe.TimeOneStart(sound ? std::vector<std::string>{program}
                                      : std::vector<std::string>{program, "--no-sound"},
                                maps.path, lastRun ? kLastRunPlay : std::chrono::seconds(0));
      mapped.push_back(last.mappedMs);
      painted.push_back(last.paintedMs);
    }
  }

  // As the real program runs its window.
  ChooseQtSettings();
  QApplication app(argc, argv);
  // A bare Qt program at rest: no window, nothing to do.
  IdleFigures bare;
  {
    const IdleMeter meter;
    QTimer::singleShot(kIdleMs, &app, [&app] { app.quit(); });
    QApplication::exec();
    bare = meter.Done();
  }
  PlayFigures play;
  std::string heard = "off";
  {
    Form1 form(pictures,
               Form1::Options{.runAhead = runAhead, .sound = sound, .maps = {"", maps.path}});
    if (const AudioOut* out = form.Sound().Output()) {
      const AudioOut::Format& got = out->Got();
      char line[160];
      std::snprintf(line, sizeof line, "%s, %d Hz, %d channel(s), buffer %d frames (%.2f ms)",
                    got.driver.c_str(), got.rate, got.channels, got.bufferFrames, got.BufferMs());
      heard = line;
    } else if (sound) {
      heard = "none to be had";
    }
    play = Play(app, form, server.Pid(), measured);
  }
  rusage self{};
  getrusage(RUSAGE_SELF, &self);

  const double fps = play.seconds > 0 ? (play.frames - 1) / play.seconds : 0;
  std::printf("Korrandel pacing on %s (Xvfb), %lld s of play after %lld s warm-up, run-ahead %s\n",
              server.Name().c_str(), static_cast<long long>(measured.count()),
              static_cast<long long>(std::chrono::seconds(kWarmUp).count()),
              runAhead ? "on" : "off");
  std::printf("  sound                   %s\n", heard.c_str());
  std::printf("  frames presented        %d in %.3f s\n", play.frames, play.seconds);
  std::printf("  frames per second       %.2f\n", fps);
  std::printf("  pictures shown at once  %d (a key changed the bar's next move between frames)\n",
              play.picturesAtOnce);
  std::printf("  frame interval median   %.3f ms\n", Percentile(play.intervalsMs, 0.5));
  std::printf("  frame interval p99      %.3f ms\n", Percentile(play.intervalsMs, 0.99));
  std::printf("  frame interval max      %.3f ms\n", Percentile(play.intervalsMs, 1.0));
  std::printf("  CPU per second of play  %.2f %% of a core (the X server: %.2f %%)\n",
              play.seconds > 0 ? 100 * play.cpuSeconds / play.seconds : 0,
              play.seconds > 0 ? 100 * play.serverCpuSeconds / play.seconds : 0);
  std::printf("  operator new per frame  %.2f (the whole process, Qt's event handling too)\n",
              play.frames > 0 ? static_cast<double>(play.allocations) / play.frames : 0);
  std::printf("  messages answered       %d\n", play.messages);
  std::printf("  peak resident memory    %.1f MB (this process)\n",
              static_cast<double>(self.ru_maxrss) / 1024);
  std::printf("Paused with P, %.1f s, %d frames meanwhile:\n", play.paused.seconds,
              play.framesWhilePaused);
  PrintIdle("the paused game", play.paused);
  PrintIdle("a bare Qt program", bare);
  std::printf("The real program, %d starts:\n", kStartRuns);
  std::printf("  exec to window mapped   median %.1f ms (min %.1f, max %.1f)\n",
              Percentile(mapped, 0.5), Percentile(mapped, 0.0), Percentile(mapped, 1.0));
  std::printf("  exec to title painted   median %.1f ms (min %.1f, max %.1f)\n",
              Percentile(painted, 0.5), Percentile(painted, 0.0), Percentile(painted, 1.0));
  std::printf("  peak resident memory    %.1f MB (start, then 5 s of play)\n",
              static_cast<double>(last.peakKilobytes) / 1024);
  return 0;
}

}  // namespace korrandel::bench

int main(int argc, char* argv[]) {
  return korrandel::bench::Main(argc, argv);
}
