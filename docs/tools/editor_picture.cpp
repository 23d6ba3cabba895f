// korrandel_editor_picture: the README's picture of the stage editor, taken
// from its window under Qt's offscreen platform once its verdict on a set is
// whole: no display is needed, and the picture is the same on every run.
//
// Usage: korrandel_editor_picture <set folder> <stage 1 to 3> <output.png>
// Exit code 1 when the set cannot be opened or the picture not written.
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "editor/editor_start.h"
#include "editor/editor_window.h"

int main(int argc, char* argv[]) {
  const int stage = argc == 4 ? std::atoi(argv[2]) : 0;
  if (stage < 1 || stage > 3) {
    std::fprintf(stderr, "usage: korrandel_editor_picture <set folder> <stage 1 to 3> <out.png>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  korrandel::editor::ShowEditorLanguage(QLocale(QLocale::English));
  const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString output = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
  const QTemporaryDir scratch;
  korrandel::editor::EditorWindow window(scratch.path());
  window.resize(1000, 640);
  if (!scratch.isValid() || !window.Open(folder)) {
    std::fprintf(stderr, "korrandel_editor_picture: cannot open %s\n", argv[1]);
    return 1;
  }
  window.show();
  window.findChild<QTabBar*>()->setCurrentIndex(stage - 1);
  window.Verdict().WaitForVerdict();
  // The verdict's end fills its list and summary; the list's scroll bar
  // comes with the layout events that follow, over a few rounds. The status
  // line would show this machine's folder.
  for (int round = 0; round < 20; ++round) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  window.statusBar()->clearMessage();
  if (!window.grab().save(output)) {
    std::fprintf(stderr, "korrandel_editor_picture: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
