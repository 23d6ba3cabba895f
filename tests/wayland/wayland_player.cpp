// wayland_player: the whole program, run exactly as main() runs it, with a
// player who starts a game and closes the window after some frames. It says
// on which of Qt's platforms it runs, the size of its window once the window
// is on screen, and the frames it played. A compositor may take the keyboard
// from the window (its shell's own surfaces come and go); the game pauses
// then, and the player plays on with P, as a player would.
//
// The player begins when the window is first exposed, however long the
// compositor takes to show it (seconds, on a loaded machine): a wait with a
// limit of its own would give up and close the window before Qt's event loop
// runs, and a window closed then leaves the loop running with nothing to end
// it until the test's deadline. Everything the player does happens in the
// event loop, so the program ends as soon as the window closes.
//
// Usage: wayland_player <frames> [the program's own options]
// Output, one line each: "platform <name>", "shown <width>x<height>",
// "played <frames>"; "played on after a pause" when it had to.
#include <QEvent>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "window/form1.h"
#include "window/run_korrandel.h"

namespace {

constexpr int kPauseLookMs = 100;  // how often the player looks for a pause

void Print(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

// Runs `then` from the event loop once `window` is first exposed: at the
// first expose event that finds it so, or at once if it already is. The
// exposure may not last (Qt takes it back while a frame callback is late),
// so the event is waited for, not the state looked at now and then.
class OnFirstExposure : public QObject {
 public:
  OnFirstExposure(QWindow& window, std::function<void()> then)
      : QObject(&window), action(std::move(then)) {
    if (window.isExposed()) {
      Run();
    } else {
      window.installEventFilter(this);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      Run();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Run() {
    if (action) {
      QMetaObject::invokeMethod(this, std::exchange(action, {}), Qt::QueuedConnection);
    }
  }

  std::function<void()> action;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <frames> [options of the program]\n", argv[0]);
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  // The program's own command line: its name and the options after <frames>.
  std::vector<char*> program{argv[0]};
  for (int i = 2; i < argc; ++i) {
    program.push_back(argv[i]);
  }
  int programArgc = static_cast<int>(program.size());
  program.push_back(nullptr);

  return korrandel::RunKorrandel(programArgc, program.data(), [frames](korrandel::Form1& form) {
    Print(QStringLiteral("platform %1").arg(QGuiApplication::platformName()));
    new OnFirstExposure(*form.windowHandle(), [&form, frames] {
      Print(QStringLiteral("shown %1x%2").arg(form.width()).arg(form.height()));
      QObject::connect(&form, &korrandel::Form1::framePresented, &form, [&form, frames] {
        if (form.FramesPresented() == frames) {
          Print(QStringLiteral("played %1").arg(frames));
          form.close();
        }
      });
      auto* pauseLook = new QTimer(&form);
      QObject::connect(pauseLook, &QTimer::timeout, &form, [&form] {
        if (form.Paused()) {
          Print(QStringLiteral("played on after a pause"));
          QTest::keyClick(&form, Qt::Key_P);
        }
      });
      pauseLook->start(kPauseLookMs);
      // Enter on the title: the next title tick starts a game.
      QTest::keyClick(&form, Qt::Key_Return);
    });
  });
}
