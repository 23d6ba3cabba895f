// bad_input_player: the whole program, run exactly as main() runs it, with a
// player at the keyboard. It opens "option", types the two speeds into their
// boxes and presses Enter; it answers every message box with OK and writes
// what the box said to stdout; when a start was refused it types 4 into both
// boxes and presses Enter again; after each "Game Over" it presses Enter
// again while restarts are left; once the given number of frames is on
// screen it closes the window.
//
// Usage: bad_input_player <bar speed text> <ball speed text> <frames> <restarts>
//                         [<the program's own options>...]
// Output, one line each, fields split by tabs:
//   menu <title>                    the window's menu as shown, first
//   message <title> <text>          for every message box, in order
//   played <frames> <bar speed> <ball x step>   when it closes the window
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window/form1.h"
#include "window/run_korrandel.h"

namespace {

constexpr int kBoxCheckMs = 10;  // how often a message box is looked for

void Print(const QString& line) {
  QString flat = line;
  flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
  std::printf("%s\n", flat.toUtf8().constData());
  std::fflush(stdout);
}

void Type(korrandel::Form1& form, const char* box, const char* text) {
  auto* edit = form.findChild<QLineEdit*>(QString::fromUtf8(box));
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <bar speed> <ball speed> <frames> <restarts> [options]\n",
                 argv[0]);
    return 2;
  }
  const char* barText = argv[1];
  const char* ballText = argv[2];
  const int frames = std::atoi(argv[3]);
  int restarts = std::atoi(argv[4]);

  // The program's command line: its name, then the options after the player's.
  std::vector<char*> programArgv{argv[0]};
  programArgv.insert(programArgv.end(), argv + 5, argv + argc);
  programArgv.push_back(nullptr);
  int programArgc = argc - 4;
  return korrandel::RunKorrandel(programArgc, programArgv.data(), [&](korrandel::Form1& form) {
    // The language the window shows its texts in.
    Print(QStringLiteral("menu\t%1").arg(form.menuBar()->actions().value(0)->text()));
    // Message boxes are modal: this timer ticks inside their own event loop.
    auto* boxWatch = new QTimer(&form);
    QObject::connect(boxWatch, &QTimer::timeout, &form, [&form, &restarts] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) {
        return;
      }
      const QString text = box->text();
      Print(QStringLiteral("message\t%1\t%2").arg(box->windowTitle(), text));
      // A box titled "Korrandel" while the program goes on refused a start.
      const bool refused = box->windowTitle() == QStringLiteral("Korrandel") && !form.Ending();
      box->button(QMessageBox::Ok)->click();
      if (refused) {
        QTimer::singleShot(0, &form, [&form] {
          Type(form, "Text1", "4");
          Type(form, "Text2", "4");
          QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("Text2")), Qt::Key_Return);
        });
      }
      if (text == QStringLiteral("Game Over") && restarts > 0) {
        --restarts;
        QTimer::singleShot(0, &form, [&form] { QTest::keyClick(&form, Qt::Key_Return); });
      }
    });
    boxWatch->start(kBoxCheckMs);

    QObject::connect(&form, &korrandel::Form1::framePresented, &form, [&form, frames] {
      if (form.FramesPresented() == frames) {
        const korrandel::GameState& state = form.TheGame().state;
        Print(
            QStringLiteral("played\t%1\t%2\t%3").arg(frames).arg(state.barSpeed).arg(state.ballDX));
        QTimer::singleShot(0, &form, [&form] { form.close(); });
      }
    });

    QTimer::singleShot(0, &form, [&form, barText, ballText] {
      form.findChild<QAction*>(QStringLiteral("設定変更"))->trigger();
      Type(form, "Text1", barText);
      Type(form, "Text2", ballText);
      QTest::keyClick(form.findChild<QLineEdit*>(QStringLiteral("Text2")), Qt::Key_Return);
    });
  });
}
