#include "window/run_korrandel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "window/command_line.h"
#include "window/form1.h"
#include "window/pictures.h"
#include "window/standard_error.h"

namespace korrandel {

namespace {

// The maps folder of the installed game, found from the program's own place:
// prefix/bin/korrandel beside prefix/share/korrandel/maps. Empty when there is
// none, as for the game run from its build folder.
QString InstalledMapsFolder() {
  const QFileInfo folder(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral(KORRANDEL_MAPS_FROM_BINARY)));
  return folder.isDir() ? folder.canonicalFilePath() : QString();
}

// Whether the player's settings file, ~/.config/korrandel/korrandel.conf, turns
// the run-ahead off (run-ahead=false under [window]). Only read: the game
// writes nothing.
bool RunAheadSetting() {
  const QSettings settings(QStringLiteral("korrandel"), QStringLiteral("korrandel"));
  return settings.value(QStringLiteral("window/run-ahead"), true).toBool();
}

}  // namespace

void ChooseQtSettings() {
  // Read by the xcb plugin when it connects; any value turns MIT-SHM off.
  qputenv("QT_XCB_NO_MITSHM", "1");
}

int RunKorrandel(int& argc, char* argv[], const std::function<void(Form1&)>& whenShown) {
  StartOptions start;
  if (const std::optional<int> answered = AnswerCommandLine(argc, argv, &start)) {
    return *answered;
  }
  ChooseQtSettings();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Korrandel"));
  // The installed launcher's name, by which a desktop matches the window to
  // its launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(KORRANDEL_APP_ID));

  QString missing;
  const Pictures pictures = BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    const QString message = QStringLiteral("Built-in pictures are missing: %1").arg(missing);
    PrintFatalMessage(message);
    QMessageBox::critical(nullptr, QStringLiteral("Korrandel"), message);
    return 1;
  }
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(pictures.icon)));

  Form1 form(pictures, Form1::Options{.runAhead = start.runAhead && RunAheadSetting()});
  form.TheGame().SetInstalledMapsFolder(InstalledMapsFolder().toStdString());
  QObject::connect(&form, &Form1::programEnded, &app,
                   [](int exitCode) { QCoreApplication::exit(exitCode); });
  if (form.Ending()) {
    return form.ExitCode();
  }
  form.show();
  if (whenShown) {
    whenShown(form);
  }
  const int exitCode = QApplication::exec();
  return form.Ending() ? form.ExitCode() : exitCode;
}

}  // namespace korrandel
