// wayland_player: the whole program, run exactly as main() runs it, with a
// player who starts a game and closes the window after some frames. It says
// on which of Qt's platforms it runs, the size of its window once the window
// is on screen, and the frames it played. A compositor may take the keyboard
// from the window (its shell's own surfaces come and go); the game pauses
// then, and the player plays on with P, as a player would.
//
// Usage: wayland_player <frames> [the program's own options]
// Output, one line each: "platform <name>", "shown <width>x<height>",
// "played <frames>"; "played on after a pause" when it had to.
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "window/form1.h"
#include "window/run_korrandel.h"

namespace {

constexpr int kPauseLookMs = 100;  // how often the player looks for a pause

void Print(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  std::fflush(stdout);
}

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
    if (!QTest::qWaitForWindowExposed(&form)) {
      Print(QStringLiteral("never shown"));
      form.close();
      return;
    }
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
}
