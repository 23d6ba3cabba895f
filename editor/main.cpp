// korrandel-editor: the stage editor. With a folder on its command line it
// opens the set there; else it begins from the game's own maps when it finds
// them beside it, or from an empty set.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "editor/editor_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korrandel"));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QApplication::translate("main",
                              "Draw the stages of a Korrandel set and see at once "
                              "whether people can win them."));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("folder"),
                               QApplication::translate("main", "The set's folder of map files."));
  parser.process(app);
  // Named before the verdict makes its scratch folder the working folder.
  QString folder;
  if (!parser.positionalArguments().isEmpty()) {
    folder = QFileInfo(parser.positionalArguments().front()).absoluteFilePath();
  } else if (QFileInfo::exists(QStringLiteral("men1.map"))) {
    folder = QDir::currentPath();
  }
  const QTemporaryDir scratch;
  if (!scratch.isValid()) {
    return 1;
  }
  korrandel::editor::EditorWindow window(scratch.path());
  if (folder.isEmpty() || !window.Open(folder)) {
    window.Verdict().Judge(window.Set());
  }
  window.show();
  return QApplication::exec();
}
